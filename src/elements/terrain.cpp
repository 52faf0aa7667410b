// Passages, the board edge and lines.
#include <string>

#include "board/cells.h"
#include "board/draw.h"
#include "board/primitives.h"
#include "elements/items.h"
#include "input/input.h"
#include "script/interpreter.h"
#include "world/board_pack.h"
#include "world/element_defs.h"
#include "world/model.h"
#include "world/world_params.h"

namespace yrk {

namespace {

// True while an edge crossing runs the touch of its arrival cell.
bool edge_crossing = false;

struct EdgeExit {
  int exit = 3;
  int arrival_x = 0;
  int arrival_y = 0;
};

EdgeExit ExitFor(std::int16_t step_x, std::int16_t step_y) {
  const Stat& player = TheWorld.Board.Stats[0];
  EdgeExit out{3, player.X, player.Y};
  if (step_y == -1) {
    out.exit = 0;
    out.arrival_y = kBoardHeight;
  } else if (step_y == 1) {
    out.exit = 1;
    out.arrival_y = 1;
  } else if (step_x == -1) {
    out.exit = 2;
    out.arrival_x = kBoardWidth;
  } else {
    out.exit = 3;
    out.arrival_x = 1;
  }
  return out;
}

bool HoldsPlayer(int x, int y) { return cells::ElementAt(x, y) == PLAYER; }

}  // namespace

void SendEnterLabel() {
  std::string label = "ALL:";
  label += IniNames.BuiltinNames[kNameEnter].View();
  SendLabel(0, label, false);
}

void TouchPassage(int x, int y, int, std::int16_t& step_x, std::int16_t& step_y) {
  PassageTravel(x, y);
  step_x = 0;
  step_y = 0;
  SendEnterLabel();
}

void TouchEdge(int, int, int source_stat_id, std::int16_t& step_x, std::int16_t& step_y) {
  // An EDGE cell met as the arrival cell of a crossing blocks: crossing on
  // from there could chain boards without end, as a faithful copy's recursion does.
  if (edge_crossing) return;
  const EdgeExit edge = ExitFor(step_x, step_y);
  const int target = TheWorld.Board.Info.Exits[static_cast<std::size_t>(edge.exit)];
  // An exit naming a board the world does not have blocks like no exit;
  // a faithful copy would switch to it anyway.
  if (target == 0 || target > TheWorld.BoardCount) return;
  const int ax = edge.arrival_x;
  const int ay = edge.arrival_y;
  if (!cells::OnPlayfield(ax, ay)) return;

  const std::int16_t from_board = TheWorld.Info.CurrentBoard;
  SwitchBoard(static_cast<std::int16_t>(target));
  if (!HoldsPlayer(ax, ay)) {
    edge_crossing = true;
    cells::DefAt(ax, ay).touchProc(ax, ay, source_stat_id, Controls.Input.MoveDX, Controls.Input.MoveDY);
    edge_crossing = false;
  }
  if (cells::WalkableAt(ax, ay) || HoldsPlayer(ax, ay)) {
    if (!HoldsPlayer(ax, ay)) MoveStat(0, ax, ay);
    EnterBoardTransition();
    step_x = 0;
    step_y = 0;
    BoardEnter();
    SendEnterLabel();
  } else {
    SwitchBoard(from_board);
  }
}

void DrawLine(int x, int y, std::uint8_t& glyph) {
  static constexpr std::uint8_t kPieces[16] = {249, 208, 210, 186, 181, 188, 187, 185,
                                               198, 200, 201, 204, 205, 202, 203, 206};
  const auto joins = [](int nx, int ny) {
    const ElementId e = cells::ElementAt(nx, ny);
    return e == LINE || e == EDGE;
  };
  int v = 0;
  if (joins(x, y - 1)) v |= 1;
  if (joins(x, y + 1)) v |= 2;
  if (joins(x - 1, y)) v |= 4;
  if (joins(x + 1, y)) v |= 8;
  glyph = kPieces[v];
}

}  // namespace yrk
