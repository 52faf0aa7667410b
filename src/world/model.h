#pragma once
// The shared game state: world, boards, tiles and stats, and the world settings.
// Field names follow the behaviour tables. The stored layouts of Stat (33 bytes),
// BoardInfo (86) and WorldInfo (440) are written field by field by world/layout.h;
// these in-memory records are never copied over file bytes.
#include <array>
#include <cstdint>
#include <string_view>

#include "store/store.h"
#include "world/pstring.h"
#include "world/script_text.h"

namespace yrk {

constexpr int kBoardWidth = 60;
constexpr int kBoardHeight = 25;
constexpr int kMaxStats = 256;    // indices 0..255
constexpr int kMaxBoards = 251;   // board numbers 0..250
constexpr int kMaxBoardLen = 65500;
constexpr int kBoardTickWrap = 420;  // a board tick in play runs 1..420

using ElementId = std::uint8_t;

// The 54 elements, by the names the element table gives them.
enum ElementIdName : ElementId {
  EMPTY = 0, EDGE = 1, DARKNESS = 2, MONITOR = 3, PLAYER = 4, AMMO = 5, TORCH = 6,
  GEM = 7, KEY = 8, DOOR = 9, SCROLL = 10, PASSAGE = 11, DUPLICATOR = 12, BOMB = 13,
  ENERGIZER = 14, STAR = 15, CLOCKWISE = 16, COUNTER = 17, BULLET = 18, WATER = 19,
  FOREST = 20, SOLID = 21, NORMAL = 22, BREAKABLE = 23, BOULDER = 24, SLIDERNS = 25,
  SLIDEREW = 26, FAKE = 27, INVISIBLE = 28, BLINKWALL = 29, TRANSPORTER = 30, LINE = 31,
  RICOCHET = 32, BLINKEW = 33, BEAR = 34, RUFFIAN = 35, OBJECT = 36, SLIME = 37,
  SHARK = 38, SPINNINGGUN = 39, PUSHER = 40, LION = 41, TIGER = 42, BLINKNS = 43,
  HEAD = 44, SEGMENT = 45, CUSTOMTEXT = 46, BLUETEXT = 47, GREENTEXT = 48,
  CYANTEXT = 49, REDTEXT = 50, PURPLETEXT = 51, YELLOWTEXT = 52, WHITETEXT = 53,
};

constexpr int kElementCount = 54;
constexpr ElementId kFirstTextElement = CUSTOMTEXT;  // 46..53: colour byte is the character
constexpr ElementId kLastTextElement = WHITETEXT;

constexpr bool IsTextElement(int element) {
  return element >= kFirstTextElement && element <= kLastTextElement;
}

struct Tile {
  std::uint8_t Element = 0;
  std::uint8_t Colour = 0;
  bool operator==(const Tile&) const = default;
};

struct Stat {
  std::uint8_t X = 0;
  std::uint8_t Y = 0;
  std::int16_t StepX = 0;
  std::int16_t StepY = 0;
  std::int16_t Cycle = 0;
  std::uint8_t P1 = 0;
  std::uint8_t P2 = 0;
  std::uint8_t P3 = 0;
  std::int16_t Follower = -1;
  std::int16_t Leader = -1;
  Tile UnderTile{};
  std::uint8_t ObjCounter7 = 0;
  std::uint8_t ObjCounter8 = 0;
  std::uint8_t ObjCounter9 = 0;
  std::uint8_t ScriptFlags = 0;
  std::int16_t ScriptPos = 0;
  std::int16_t ScriptLen = 0;
  std::int16_t ObjCounter1 = 0;
  std::int16_t ObjCounter2 = 0;
  std::int16_t ObjCounter3 = 0;
  std::int16_t ObjCounter4 = 0;
  // Not stored: the script text, ScriptLen bytes, shared by bound objects.
  ScriptText Script;
};

struct BoardInfo {
  std::uint8_t MaxShots = 255;
  std::uint8_t IsDark = 0;
  std::array<std::uint8_t, 4> Exits{};  // north, south, west, east
  std::uint8_t ReenterWhenZapped = 0;
  PString<58> Message;
  std::uint8_t StartX = 0;
  std::uint8_t StartY = 0;
  std::int16_t TimeLimit = 0;
  std::int16_t BoardTick = 0;
  std::array<std::int16_t, 8> LocalCounters{};  // [1..7]; [0] unused
};

struct Board {
  PString<50> Name;
  Tile Tiles[kBoardWidth + 2][kBoardHeight + 2]{};  // [x][y], ring at 0 and 61 / 0 and 26
  std::int16_t StatCount = 0;
  std::array<Stat, kMaxStats> Stats{};
  BoardInfo Info;
};

struct PaletteEntry {
  std::uint8_t R = 0, G = 0, B = 0;
};

constexpr int kFlagBytes = 210;

struct WorldInfo {
  std::int16_t Ammo = 0;
  std::int16_t Gems = 0;
  std::array<std::uint8_t, 8> Keys{};  // [1..7]; [0] unused
  std::int16_t Health = 100;
  std::int16_t CurrentBoard = 0;
  std::int16_t Torches = 0;
  std::int16_t TorchTicks = 0;
  std::int16_t EnergizerTicks = 0;
  std::int16_t GraceTicks = 0;
  std::int16_t Score = 0;
  PString<20> Name;
  std::array<std::uint8_t, kFlagBytes> Flags{};
  std::int16_t BoardTimeSec = 0;
  std::int16_t BoardTimeHsec = 0;
  std::uint8_t IsSave = 0;
  std::array<std::int16_t, 65> WorldParams{};  // [1..64]; [0] unused
  std::uint8_t PlayerColour = 0;
  std::uint8_t PlayerGlyph = 0;
  std::array<PaletteEntry, 16> Palette{};
  std::int8_t KeySpeed = 0;
};

struct World {
  WorldInfo Info;
  std::int16_t BoardCount = 0;
  // Slots must stay at fixed addresses while they hold an extended block.
  std::array<BoardSlot, kMaxBoards> BoardSlots{};
  std::array<std::uint16_t, kMaxBoards> BoardLen{};
  std::array<PString<50>, kMaxBoards> BoardNames{};
  yrk::Board Board;
};

// The one world in memory.
extern World TheWorld;

// Settings indices 1..70; defaults in world/settings.cpp.
enum SettingIndex : int {
  kAltChar = 1, kOuchDamage = 2, kTorchRatioX = 3, kTorchRatioY = 4, kTorchSize = 5,
  kBombRatioX = 6, kBombRatioY = 7, kBombSize = 8, kMaxStatsSetting = 9, kMaxOopLines = 10,
  kGracePeriod = 11, kFriendlyFire = 12, kThemeBgSidebar = 13, kThemeFgText1 = 14,
  kThemeFgText2 = 15, kThemeFgAlt = 16, kThemeBgAlt1 = 17, kThemeBgAlt2 = 18,
  kThemeFgSpecial = 19, kThemeBlinking = 20, kStartBoard = 21, kFlagLength = 22,
  kPaletteBase = 23,  // 23 + 3c + k: component k (0 red, 1 green, 2 blue) of colour c
};
constexpr int kSettingCount = 70;
extern std::array<std::int16_t, kSettingCount + 1> WorldSettings;  // [1..70]
void ResetWorldSettings();

// The default stat template: all 0 but Cycle 255 and no leader or follower.
Stat DefaultStatTemplate();

constexpr std::string_view kTemplateWorldName = "Template";

// Puts EDGE with colour 0 into every ring cell (x 0 or 61, y 0 or 26).
void FillBoardRing(Board& board);
// Makes board the empty board: walled just inside its EDGE ring, the player
// at (30, 12) in player_colour. StartX, StartY, the local counters and the
// fields of stat 0 other than its place, cycle, under tile and script keep
// their values. (ClearBoard() of game/world_load.h clears the live board.)
void ClearBoard(Board& board, std::uint8_t player_colour);
// The model's part of NewWorld (game/world_load.h), once the old world is
// released and the new one's settings are read: one cleared board 0 stored
// in its slot and live as "Title screen", the player's state and the flags
// and world parameters reset.
void BuildEmptyWorld(std::uint8_t player_colour);
// Releases what a world in play holds: the live board's scripts and the slot
// of every board 0..BoardCount. Each release empties what it freed, so a
// second call (or a call when nothing is held) frees nothing. NewWorld calls
// it first; the program calls it before the block store shuts down.
void ReleaseWorld();

}  // namespace yrk
