// Feeds arbitrary bytes as an object's script through the reader, the
// directions, values, tile kinds, conditions and counter commands.
// Byte 0: the ARRAY value and the object's cell; byte 1: the flag length.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "elements/element_table.h"
#include "platform/frontends.h"
#include "platform/platform.h"
#include "script/conditions.h"
#include "script/counters.h"
#include "script/kinds.h"
#include "script/reader.h"
#include "world/game_texts.h"
#include "world/model.h"
#include "world/play_state.h"
#include "world/world_params.h"

using namespace yrk;

namespace {

// Rebuilds the counters, tiles and both stats for each input, since the commands under test can
// change them: stat 0 is the player, stat 1 the object that owns the script.
void Prepare(const std::uint8_t* data, std::string& script) {
  // A platform as in the program: #SET KEYSPEED sets the key repeat through
  // it. Installed on every input, as other entries of a test binary install theirs.
  static const std::unique_ptr<Platform> platform = MakeHeadlessPlatform(FrontendOptions{});
  SetCurrentPlatform(platform.get());
  static const bool ready = [] {
    InitElementDefs();
    ResetGameTexts();
    ResetWorldParameters();
    return true;
  }();
  (void)ready;
  TheWorld.Info = WorldInfo{};
  TheWorld.Info.Flags.fill(' ');
  TheWorld.Board.StatCount = 1;
  WorldSettings[kFlagLength] = static_cast<std::int16_t>(data[1] % 24);
  // The loops run from 0 to one past the width and height, so the edge cells are filled too.
  // Element numbers stay within 0 to 59.
  for (int x = 0; x <= kBoardWidth + 1; ++x) {
    for (int y = 0; y <= kBoardHeight + 1; ++y) {
      TheWorld.Board.Tiles[x][y] =
          Tile{static_cast<ElementId>((x * 7 + y * 3) % 60), static_cast<std::uint8_t>(x + y)};
    }
  }
  Stat& player = TheWorld.Board.Stats[0];
  player = Stat{};
  player.X = 30;
  player.Y = 12;
  Stat& own = TheWorld.Board.Stats[1];
  own = Stat{};
  // X falls in 0 to 61 and Y in 0 to 26, so the object may also stand on the edge. Byte 200 gives
  // X 14 and Y 11.
  own.X = static_cast<std::uint8_t>(data[0] % 62);
  own.Y = static_cast<std::uint8_t>(data[0] % 27);
  own.ScriptFlags = data[0];
  own.Script = ScriptText::Copy(script);
  own.ScriptLen = static_cast<std::int16_t>(script.size());
}

// Runs one reader on stat 1 at the cursor, picked by the remainder of choice by 9. In case 1 the
// quotient also picks the counter operation: 19 leaves remainder 1 and quotient 2, so operation 2.
void Step(std::uint8_t choice, std::int16_t& cursor) {
  std::int16_t dx = 0;
  std::int16_t dy = 0;
  TileKind kind;
  switch (choice % 9) {
    case 0:
      ScriptReadWord(1, cursor);
      EvaluateCondition(1, cursor);
      break;
    case 1:
      CounterCommand(static_cast<CounterOp>(choice / 9 % 4), 1, cursor);
      break;
    case 2:
      ReadDirection(1, cursor, dx, dy);
      break;
    case 3: {
      const std::string peeked = ScriptPeekWord(1, cursor);
      ReadTargetStep(1, cursor, dx, dy, 5, 5, peeked);
      break;
    }
    case 4:
      if (ReadTileKind(1, cursor, kind)) {
        int x = 0;
        int y = 1;
        // The search itself advances x and y from the start set above, so the body is empty and
        // the loop ends when no further tile matches.
        while (FindNextTile(x, y, kind)) {
        }
      }
      break;
    case 5:
      ScriptReadText(1, cursor);
      break;
    case 6:
      ScriptReadValue(1, cursor);
      break;
    case 7:
      ScriptSkipLine(1, cursor);
      break;
    default:
      ScriptReadWord(1, cursor);
      ParseDirection(1, cursor, dx, dy);
      break;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first two bytes are settings, not script. The cap of 32000 keeps the length and the cursor
  // within 16 signed bits.
  std::string script(reinterpret_cast<const char*>(data) + 2,
                     std::min<std::size_t>(size - 2, 32000));
  Prepare(data, script);
  std::int16_t cursor = 0;
  for (int i = 0; i < 4000 && cursor >= 0 && cursor < static_cast<std::int16_t>(script.size());
       ++i) {
    const std::int16_t before = cursor;
    ScriptReadChar(1, cursor);
    // The character just read chooses the reader, so the script's own bytes decide both the order
    // of calls and what each call parses.
    Step(ScriptRun.CurrentChar, cursor);
    // A reader may leave the cursor at or before its start; moving to the next byte then stops the
    // same position from using up the 4000 steps.
    if (cursor <= before) cursor = static_cast<std::int16_t>(before + 1);  // always make progress
  }
  return 0;
}
