// The debug prompt: the flag operation every command makes, then the command
// of the table that matches the text exactly.
#include "script/debug_prompt.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "board/draw.h"
#include "board/primitives.h"
#include "board/sidebar.h"
#include "script/flags.h"
#include "script/inspector.h"
#include "sound/sound.h"
#include "textwin/text_window.h"
#include "video/video.h"
#include "world/board_pack.h"
#include "world/board_vocabulary.h"
#include "world/element_defs.h"
#include "world/element_state.h"
#include "world/game_texts.h"
#include "world/model.h"
#include "world/play_state.h"
#include "world/session.h"
#include "world/world_params.h"

namespace yrk {
namespace {

// Takes a typed line from the sidebar, turns it into a flag change and, where the text names a
// table entry, a direct edit of the world, the board or the play settings. DebugPrompt only
// collects the text; RunDebugCommand does the work and restores the sidebar afterwards. The
// handlers take no arguments and act on shared globals such as TheWorld, Play and WorkBuffers.
// Listings are built as plain lines and shown through ShowLines, which leaves the window for its
// caller to free.
constexpr int kEntryColumn = 63;
constexpr int kEntryRow = 5;
constexpr int kEntryWidth = 11;

// Adds in unsigned arithmetic, so the result wraps at 16 bits: 32760 plus 50 gives -32726. A
// negative amount works the same way: 10 and -30 give -20.
std::int16_t Add16(std::int16_t value, int amount) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value) + static_cast<std::uint16_t>(amount));
}

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// The window is closed but not freed, so the caller can still read LinePos and LineCount; it must
// call TextWindowFree itself.
void ShowLines(const std::vector<std::string>& lines, std::string_view title, TextWindow& window) {
  TextWindowClear(window);
  for (const std::string& line : lines) TextWindowAppend(window, line);
  window.Title = title;
  TextWindowOpen(window);
  TextWindowSelect(window, kTextWindowNoLinks);
  TextWindowClose(window);
}

void Health() { TheWorld.Info.Health = Add16(TheWorld.Info.Health, 50); }
void Ammo() { TheWorld.Info.Ammo = Add16(TheWorld.Info.Ammo, 5); }
void Torches() { TheWorld.Info.Torches = Add16(TheWorld.Info.Torches, 3); }
void Gems() { TheWorld.Info.Gems = Add16(TheWorld.Info.Gems, 5); }
void Time() { TheWorld.Info.BoardTimeSec = Add16(TheWorld.Info.BoardTimeSec, -30); }
void Keys() {
  // Key slots count from 1. Each count is a byte, so 255 goes to 0.
  for (int k = 1; k <= 7; ++k) {
    std::uint8_t& count = TheWorld.Info.Keys[static_cast<std::size_t>(k)];
    count = static_cast<std::uint8_t>(count + 1);
  }
}
void NoDamage() { WorldSettings[kOuchDamage] = 0; }
void Inspect() { Elements.ObjectInspectArmed = true; }
void Stats() { BoardInspector(); }
void Free() { TheWorld.Board.Stats[0].P2 = 0; }
void NoZap() { TheWorld.Board.Info.ReenterWhenZapped = 0; }
void ToggleNoClip() {
  Play.NoClip = !Play.NoClip;
  Play.GamePaused = true;
}

// The route map on the board cells, in the player's table colour, until the
// cells are next drawn.
void Path() {
  if (WorkBuffers.PlayerPathMap.size() < kPlayerPathMapSize) return;
  const std::uint8_t colour = ElementDefs[PLAYER].colour;
  for (int y = 1; y <= kBoardHeight; ++y) {
    for (int x = 1; x <= kBoardWidth; ++x) {
      const std::uint8_t v =
          WorkBuffers.PlayerPathMap[static_cast<std::size_t>((y - 1) * kBoardWidth + (x - 1))];
      // Zero cells are skipped so the board stays visible there; any other value is itself the
      // character code drawn. Board cells count from 1, screen cells and the map from 0.
      if (v == 0) continue;
      ScreenWrite(static_cast<std::uint8_t>(x - 1), static_cast<std::uint8_t>(y - 1), colour,
                  std::string(1, static_cast<char>(v)));
    }
  }
}

void Speed() {
  SidebarSlider(true, 64, 4, "Game speed:;FS", Play.TickSpeed);
  // TickDuration is derived from TickSpeed and must follow each change of it: a speed of 4 gives
  // 8.
  Play.TickDuration = static_cast<std::uint8_t>(Play.TickSpeed * 2);
  SidebarBlankRow(6);
}

void Flags() {
  std::vector<std::string> lines;
  AppendFlagsListing(lines);
  TextWindow window;
  ShowLines(lines, "List of Flags", window);
  TextWindowFree(window);
}

void WarpList() {
  std::vector<std::string> lines;
  // BoardCount is the highest board number, not the number of boards, so the loop includes it; the
  // clamp keeps the index inside BoardNames.
  const int last = std::clamp<int>(TheWorld.BoardCount, 0, kMaxBoards - 1);
  for (int n = 0; n <= last; ++n) lines.push_back(TheWorld.BoardNames[static_cast<std::size_t>(n)].Str());
  lines.emplace_back("Cancel");
  TextWindow window;
  ShowLines(lines, "Warp To Board", window);
  const int chosen = window.LinePos - 1;
  const bool warp = !TextWindowRejected && window.LinePos < window.LineCount &&
                    chosen != TheWorld.Info.CurrentBoard;
  TextWindowFree(window);
  if (!warp) return;
  // The switch must come first, as the drawing and the entry work on the board then current.
  SwitchBoard(static_cast<std::int16_t>(chosen));
  DrawAllTiles();
  BoardEnter();
}

void Dark() {
  std::uint8_t& dark = TheWorld.Board.Info.IsDark;
  dark = static_cast<std::uint8_t>(1 - dark);
  DrawAllTiles();
}

void Zap() {
  constexpr std::array<std::array<int, 2>, 4> kAround{{{0, -1}, {0, 1}, {-1, 0}, {1, 0}}};
  for (const auto& [dx, dy] : kAround) {
    const Stat& player = TheWorld.Board.Stats[0];
    const int x = player.X + dx;
    const int y = player.Y + dy;
    // A faithful copy also empties the edge ring beside a player on the border,
    // opening a way off the board; the ring is left as it is.
    if (!OnPlayfield(x, y)) continue;
    DamageAt(x, y);
    // Whatever DamageAt leaves in the cell is emptied too, so walls go as well.
    TheWorld.Board.Tiles[x][y].Element = EMPTY;
    DrawTile(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
  }
}

struct DebugCommand {
  std::string_view name;
  void (*run)();
};

// The size must equal the number of rows: a spare entry would have an empty name and a null
// function, and an empty command would match it.
constexpr std::array<DebugCommand, 20> kCommands{{
    {"HEALTH", Health}, {"AMMO", Ammo},       {"KEYS", Keys},         {"TORCHES", Torches},
    {"TIME", Time},     {"GEMS", Gems},       {"NODMG", NoDamage},    {"IDDQD", NoDamage},
    {"INSPECT", Inspect}, {"STATS", Stats},   {"FREE", Free},         {"NOZAP", NoZap},
    {"NOCLIP", ToggleNoClip}, {"CLIP", ToggleNoClip}, {"PATH", Path}, {"SPEED", Speed},
    {"FLAGS", Flags},   {"BOARD", WarpList},  {"DARK", Dark},         {"ZAP", Zap},
}};

}  // namespace

void AppendFlagsListing(std::vector<std::string>& lines) {
  lines.emplace_back("$** Flags **");
  for (int slot = 1; slot <= FlagSlotCount(); ++slot) {
    std::string name = FlagSlotName(slot);
    if (!name.empty()) lines.push_back(std::move(name));
  }
  lines.emplace_back("$** Keys **");
  for (int k = 1; k <= 7; ++k) {
    const int count = TheWorld.Info.Keys[static_cast<std::size_t>(k)];
    if (count <= 0) continue;
    std::string line = IniNames.BuiltinNames[static_cast<std::size_t>(kNameBlueKey + k - 1)].Str();
    // A single key shows its name alone, three show the name and ": 3".
    if (count >= 2) line += ": " + std::to_string(count);
    lines.push_back(std::move(line));
  }
  lines.emplace_back("$** Custom World Parameters **");
  for (int i = 1; i <= kWorldParamCount; ++i) {
    const int value = TheWorld.Info.WorldParams[static_cast<std::size_t>(i)];
    if (value == 0) continue;
    std::string line = IniNames.WorldParamNames[static_cast<std::size_t>(i)].Str();
    if (value != 1) line += ": " + std::to_string(value);
    lines.push_back(std::move(line));
  }
}

void RunDebugCommand(std::string_view typed) {
  std::string command = UpperCase(typed);
  if (!command.empty() && (command[0] == '-' || command[0] == '+')) {
    const bool clear = command[0] == '-';
    // The sign is dropped before the table is searched, so "-dark" clears the flag DARK and still
    // runs Dark. A sign alone leaves an empty command, which touches no flag and matches no entry.
    command.erase(0, 1);
    if (!command.empty()) {
      if (clear) {
        ClearFlag(command);
      } else {
        SetFlag(command);
      }
    }
  } else if (!command.empty()) {
    SetFlag(command);
  }
  // Refreshed after the flag operation, since the command may just have set or cleared DEBUG
  // itself.
  Session.DebugFlagCache = FindFlag("DEBUG") >= 0;

  for (const DebugCommand& c : kCommands) {
    if (c.name == command) {
      c.run();
      break;
    }
  }

  SoundPlayPattern(10, NotationToPattern(GameText(GameTextId::CheatSnd)));
  // Clears the typed text and what a command such as SPEED drew on these rows, before the sidebar
  // is drawn again.
  SidebarBlankRow(4);
  SidebarBlankRow(5);
  SidebarRefresh();
  SidebarDrawBindings();
}

void DebugPrompt() {
  SidebarBlankRow(4);
  SidebarBlankRow(5);
  PString<kLineEditCapacity> text;
  LineEdit(kEntryColumn, kEntryRow, SidebarColour(ThemeText2(), ThemeSidebarBg()),
           SidebarColour(ThemeText1(), 0), kEntryWidth, kLineEditAny, text);
  RunDebugCommand(text.View());
}

}  // namespace yrk
