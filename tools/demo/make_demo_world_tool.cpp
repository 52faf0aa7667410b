// Builds the bundled demo world, DEFAULT.YRK, with the engine's own board
// code and saves it with SaveWorld. The output depends on nothing but this
// file: a fixed seed, no clock, an empty directory for the companion files
// that NewWorld looks for, so every run writes the same bytes.
//
//   make_demo_world_tool OUTPUT.YRK
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "elements/element_table.h"
#include "platform/frontends.h"
#include "platform/platform.h"
#include "store/store.h"
#include "video/video.h"
#include "world/board_pack.h"
#include "world/file_places.h"
#include "world/model.h"
#include "world/primitives.h"
#include "world/random.h"
#include "world/world_file.h"
#include "world/world_load.h"

namespace yrk {
namespace {

constexpr std::string_view kWorldName = "DEFAULT";
constexpr std::uint32_t kSeed = 1;

// One kind of cell: a plain tile, or an element that carries a stat with
// the given fields (cycle -1: the element table's cycle).
struct Piece {
  ElementId element = EMPTY;
  std::uint8_t colour = 0;
  std::uint8_t p1 = 0, p2 = 0, p3 = 0;
  std::int16_t step_x = 0, step_y = 0;
  std::int16_t cycle = -1;
  std::string_view script;  // lines end with '\n'; stored with '\r'
};

using Legend = std::map<char, Piece>;

Piece Plain(ElementId element, std::uint8_t colour) {
  Piece piece;
  piece.element = element;
  piece.colour = colour;
  return piece;
}

// A creature with its first two parameters (intelligence and the like).
Piece Creature(ElementId element, std::uint8_t colour, std::uint8_t p1, std::uint8_t p2 = 0) {
  Piece piece = Plain(element, colour);
  piece.p1 = p1;
  piece.p2 = p2;
  return piece;
}

Piece Passage(std::uint8_t colour, std::uint8_t board) {
  Piece piece = Plain(PASSAGE, colour);
  piece.p3 = board;
  return piece;
}

Piece Transporter(std::int16_t step_x, std::int16_t step_y) {
  Piece piece = Plain(TRANSPORTER, 0x0F);
  piece.step_x = step_x;
  piece.step_y = step_y;
  return piece;
}

// An object drawn as glyph, or (glyph 0) a scroll.
Piece Scripted(ElementId element, std::uint8_t colour, std::uint8_t glyph, std::int16_t cycle,
               std::string_view script) {
  Piece piece = Plain(element, colour);
  piece.p1 = glyph;
  piece.cycle = cycle;
  piece.script = script;
  return piece;
}

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "make_demo_world_tool: %s\n", what.c_str());
  std::exit(1);
}

Board& Live() { return TheWorld.Board; }

void GiveScript(Stat& stat, std::string_view text) {
  stat.ScriptLen = static_cast<std::int16_t>(text.size());
  stat.Script = new char[text.size()];
  for (std::size_t i = 0; i < text.size(); ++i) stat.Script[i] = text[i] == '\n' ? '\r' : text[i];
  stat.ScriptPos = 0;
}

// Puts a piece on a cell, replacing what is there. A piece whose element
// carries a stat gets one; it keeps what it stands on as its under-tile
// when a stat may stand on that (a shark in water), else floor.
void Put(int x, int y, const Piece& piece) {
  if (x < 1 || x > kBoardWidth || y < 1 || y > kBoardHeight) Fail("cell off the board");
  if (StatAt(x, y) >= 0) Fail("two stats on one cell");
  const ElementDef& def = ElementDefs[piece.element];
  Tile& cell = Live().Tiles[x][y];
  if (def.cycle < 0) {
    cell = Tile{piece.element, piece.colour};
    return;
  }
  if (!ElementDefs[cell.Element].placeableOnTop) cell = Tile{EMPTY, 0};
  Stat templ = DefaultStatTemplate();
  templ.Cycle = 0;  // not the marker 255: P1..P3 come from the piece
  templ.P1 = piece.p1;
  templ.P2 = piece.p2;
  templ.P3 = piece.p3;
  templ.StepX = piece.step_x;
  templ.StepY = piece.step_y;
  const int before = Live().StatCount;
  AddStat(x, y, piece.element, piece.colour, piece.cycle >= 0 ? piece.cycle : def.cycle, templ);
  if (Live().StatCount == before) Fail("board full");
  if (!piece.script.empty()) GiveScript(Live().Stats[Live().StatCount], piece.script);
}

void Fill(int x1, int y1, int x2, int y2, const Piece& piece) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) Put(x, y, piece);
  }
}

void Frame(int x1, int y1, int x2, int y2, const Piece& piece) {
  Fill(x1, y1, x2, y1, piece);
  Fill(x1, y2, x2, y2, piece);
  Fill(x1, y1, x1, y2, piece);
  Fill(x2, y1, x2, y2, piece);
}

// Art rows placed from (x0, y0); a space leaves the cell as it is.
void Art(int x0, int y0, const std::vector<std::string_view>& rows, const Legend& legend) {
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      const char ch = rows[r][c];
      if (ch == ' ') continue;
      const auto found = legend.find(ch);
      if (found == legend.end()) Fail(std::string("no legend entry for '") + ch + "'");
      Put(x0 + static_cast<int>(c), y0 + static_cast<int>(r), found->second);
    }
  }
}

// Text elements: the colour byte is the character shown.
void Text(int x, int y, ElementId element, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    Put(x + static_cast<int>(i), y, Plain(element, static_cast<std::uint8_t>(text[i])));
  }
}

void TextCentred(int y, ElementId element, std::string_view text) {
  Text(1 + (kBoardWidth - static_cast<int>(text.size())) / 2, y, element, text);
}

// A fresh board: floor everywhere, no stats but the player, who stands at
// (x, y) on floor.
void StartBoard(std::string_view name, int x, int y) {
  ClearBoard();
  Live().Name = name;
  for (int cx = 1; cx <= kBoardWidth; ++cx) {
    for (int cy = 1; cy <= kBoardHeight; ++cy) Live().Tiles[cx][cy] = Tile{EMPTY, 0};
  }
  Stat& player = Live().Stats[0];
  player.X = static_cast<std::uint8_t>(x);
  player.Y = static_cast<std::uint8_t>(y);
  Live().Tiles[x][y] = Tile{PLAYER, ElementDefs[PLAYER].colour};
}

// ---------------------------------------------------------------- scripts

constexpr std::string_view kSpinnerScript =
    "@spinner\n"
    ":spin\n"
    "#char 47\n/i\n#char 45\n/i\n#char 92\n/i\n#char 124\n/i\n"
    "#spin\n";

constexpr std::string_view kGuideScript =
    "@Guide\n"
    "Welcome! Arrow keys walk, H shows help.\n"
    "#end\n"
    ":touch\n"
    "Hello again! A few tips for the courtyard:\n"
    "\n"
    "Gems give you health and points.\n"
    "Take the ammo and the torches as well:\n"
    "the cellar below is very dark.\n"
    "Push the boulders to get through the\n"
    "wall, then find the blue key.\n"
    "#end\n";

constexpr std::string_view kNoteScript =
    "@A note on the wall\n"
    "Whoever reads this: the cellar is dark.\n"
    "Press T to light a torch. It burns for\n"
    "a while and shows what is near you.\n"
    "\n"
    "The lions bite and the ruffians dart\n"
    "about. Shift and an arrow key shoots.\n"
    "\n"
    "Someone lives in the east room.\n";

constexpr std::string_view kHermitScript =
    "@Hermit\n"
    "#end\n"
    ":touch\n"
    "#if helped again\n"
    "Oh! A visitor, down here in the dark.\n"
    "What brings you to my cellar?\n"
    "\n"
    "!gift;Could you spare something?\n"
    "!way;How do I get out of here?\n"
    "!bye;Nothing. Sorry to disturb you.\n"
    "#end\n"
    ":again\n"
    "Back so soon? What else do you need?\n"
    "\n"
    "!gift;Could you spare something?\n"
    "!way;How do I get out of here?\n"
    "!bye;Nothing, thank you.\n"
    "#end\n"
    ":gift\n"
    "#if gavegift nomore\n"
    "#set gavegift\n"
    "#set helped\n"
    "#give ammo 10\n"
    "#give torches 2\n"
    "#give health 20\n"
    "Here: some ammunition, two torches\n"
    "and a little something for your health.\n"
    "#end\n"
    ":nomore\n"
    "I gave you all I can spare, friend.\n"
    "#end\n"
    ":way\n"
    "#if gavekey knowway\n"
    "#set gavekey\n"
    "#set helped\n"
    "#give greenkey\n"
    "Through the green door in the east wall.\n"
    "Take my key; I hardly go out anyway.\n"
    "#end\n"
    ":knowway\n"
    "The green door, east of here. I gave\n"
    "you my key already.\n"
    "#end\n"
    ":bye\n"
    "Mind the lions on your way.\n"
    "#end\n";

constexpr std::string_view kWayOutScript =
    "@The way out\n"
    "#end\n"
    ":touch\n"
    "$Well done!\n"
    "\n"
    "You have seen the whole tour: items,\n"
    "keys and doors, pushing, the dark\n"
    "cellar and its hermit, creatures,\n"
    "water, conveyors and a transporter.\n"
    "\n"
    "!finish;End the tour here\n"
    "!stay;Look around a little longer\n"
    "#end\n"
    ":finish\n"
    "#give score 100\n"
    "#endgame\n"
    "#end\n"
    ":stay\n"
    "Come back whenever you are ready.\n"
    "#end\n";

// ---------------------------------------------------------------- boards

constexpr std::uint8_t kPassageColour = 0x5F;  // the pair board 1 <-> board 2

void BuildTitle() {
  StartBoard("Title screen", 1, 1);  // stat 0 shows as the monitor: out of the way
  Frame(2, 2, 59, 24, Plain(LINE, 0x09));
  const Piece y_block = Plain(SOLID, 0x0E), r_block = Plain(SOLID, 0x0C), k_block = Plain(SOLID, 0x0B);
  Art(12, 4, {"##      ##", "  ##  ##", "    ##", "    ##", "    ##"}, {{'#', y_block}});
  Art(25, 4, {"########", "##      ##", "########", "##    ##", "##      ##"}, {{'#', r_block}});
  Art(38, 4, {"##      ##", "##    ##", "######", "##    ##", "##      ##"}, {{'#', k_block}});
  TextCentred(10, BLUETEXT, "  a tiny world that shows what the engine can do  ");
  TextCentred(12, WHITETEXT, "Four boards, a few minutes of play:");
  TextCentred(13, WHITETEXT, "gems, keys, doors and boulders,");
  TextCentred(14, WHITETEXT, "a dark cellar with a talkative hermit,");
  TextCentred(15, WHITETEXT, "water, machines and the way out.");
  const Piece water = Plain(WATER, 0x19), forest = Plain(FOREST, 0x20);
  Fill(4, 12, 10, 16, water);
  Put(6, 13, Plain(SHARK, 0x1F));
  Put(9, 15, Plain(SHARK, 0x1F));
  Fill(51, 12, 57, 16, forest);
  Art(51, 12, {" a   b", "   c", " b   a", "  a c", "    b"},
      {{'a', Plain(GEM, 0x0D)}, {'b', Plain(GEM, 0x0B)}, {'c', Plain(GEM, 0x0E)}});
  const Piece spinner = Scripted(OBJECT, 0x0F, '|', 2, kSpinnerScript);
  Put(15, 18, spinner);
  Put(46, 18, spinner);
  TextCentred(18, YELLOWTEXT, " Press P to start the tour ");
  TextCentred(20, WHITETEXT, "Arrows walk, Shift+arrows shoot, H shows help");
  const std::uint8_t gem_colours[] = {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F};
  for (int i = 0; i < 9; ++i) Put(22 + 2 * i, 22, Plain(GEM, gem_colours[i % 7]));
  Text(45, 23, WHITETEXT, "made with yrk");
}

void BuildCourtyard() {
  StartBoard("The courtyard", 5, 13);
  const Piece wall = Plain(NORMAL, 0x06);
  Frame(1, 1, 60, 25, wall);
  Fill(22, 2, 22, 24, wall);
  Put(22, 13, Plain(EMPTY, 0));
  Fill(19, 13, 21, 13, Plain(BOULDER, 0x07));
  Put(8, 10, Scripted(OBJECT, 0x0E, 1, 3, kGuideScript));
  Text(3, 3, YELLOWTEXT, " The courtyard ");
  Text(9, 11, WHITETEXT, "push to pass");
  const std::uint8_t gem_colours[] = {0x0B, 0x0D, 0x0A, 0x0E, 0x0C, 0x09, 0x0F};
  for (int i = 0; i < 7; ++i) Put(10 + i, 6, Plain(GEM, gem_colours[i]));
  Fill(4, 19, 6, 19, Plain(AMMO, 0x03));
  for (int x : {10, 12, 14}) Put(x, 20, Plain(TORCH, 0x06));
  Text(6, 22, WHITETEXT, "stock up here");

  // East of the wall: the key, the sliders, the locked room with the passage.
  Put(38, 4, Plain(KEY, 0x09));
  Fill(40, 20, 42, 20, Plain(GEM, 0x0A));
  Put(30, 18, Plain(SLIDERNS, 0x0F));
  Put(32, 18, Plain(SLIDERNS, 0x0F));
  Put(34, 18, Plain(SLIDEREW, 0x0F));
  Put(36, 18, Plain(SLIDEREW, 0x0F));
  Text(27, 21, WHITETEXT, "sliders move one way only");
  Frame(45, 8, 57, 18, Plain(NORMAL, 0x07));
  Put(45, 13, Plain(DOOR, 0x1F));
  Put(51, 13, Passage(kPassageColour, 2));
  Text(45, 7, GREENTEXT, "to the cellar");

  // A closet behind a fake wall in the north-east corner.
  Fill(54, 2, 54, 5, wall);
  Fill(54, 5, 59, 5, wall);
  Put(56, 5, Plain(FAKE, 0x06));
  Fill(56, 3, 58, 3, Plain(GEM, 0x0D));
  Put(55, 2, Plain(AMMO, 0x03));
}

void BuildCellar() {
  StartBoard("The dark cellar", 5, 13);  // arrivals land on the passage
  Live().Info.IsDark = 1;
  Live().Info.Exits[3] = 3;  // east: the water garden
  const Piece wall = Plain(NORMAL, 0x08);
  Frame(1, 1, 60, 25, wall);
  Put(60, 12, Plain(EMPTY, 0));

  // West room: the way back, a note, supplies.
  Fill(19, 2, 19, 24, wall);
  Put(19, 5, Plain(EMPTY, 0));
  Put(19, 20, Plain(EMPTY, 0));
  Put(4, 13, Passage(kPassageColour, 1));
  Put(8, 10, Scripted(SCROLL, 0x0F, 0, -1, kNoteScript));
  Put(6, 17, Plain(TORCH, 0x06));
  Fill(12, 18, 13, 18, Plain(AMMO, 0x03));

  // Middle hall: the creatures.
  Fill(41, 2, 41, 24, wall);
  Put(41, 6, Plain(EMPTY, 0));
  Put(41, 19, Plain(EMPTY, 0));
  Fill(26, 9, 28, 9, Plain(BREAKABLE, 0x06));
  Fill(32, 15, 34, 15, Plain(BREAKABLE, 0x06));
  Fill(30, 12, 31, 12, Plain(GEM, 0x0B));
  Put(28, 6, Creature(LION, 0x0C, 3));
  Put(33, 19, Creature(LION, 0x0C, 3));
  Put(25, 14, Creature(RUFFIAN, 0x0D, 3, 5));
  Put(36, 10, Creature(RUFFIAN, 0x0D, 3, 5));

  // East room: the hermit; behind the green door the way east.
  Fill(55, 2, 55, 24, wall);
  Put(55, 12, Plain(DOOR, 0x2F));
  Put(48, 12, Scripted(OBJECT, 0x0D, 1, 3, kHermitScript));
  Put(48, 20, Plain(TORCH, 0x06));
  Text(42, 3, YELLOWTEXT, "hermit's room");
  Text(56, 10, WHITETEXT, "exit");
}

void BuildGarden() {
  // The player arrives from the cellar's east edge at (1, 12).
  StartBoard("The water garden", 3, 12);
  Live().Info.Exits[2] = 2;  // west: back to the cellar
  const Piece hedge = Plain(NORMAL, 0x02), water = Plain(WATER, 0x19);
  Frame(1, 1, 60, 25, hedge);
  Put(1, 12, Plain(EMPTY, 0));

  // West bank: the shark pond, two conveyors, the transporter over the channel.
  Fill(6, 3, 16, 8, water);
  Put(9, 5, Creature(SHARK, 0x1F, 2));
  Put(13, 6, Creature(SHARK, 0x1F, 2));
  Text(6, 2, CYANTEXT, "the shark pond");
  Put(8, 18, Plain(CLOCKWISE, 0x0E));
  Fill(7, 17, 9, 17, Plain(BOULDER, 0x07));
  Put(18, 18, Plain(COUNTER, 0x0B));
  Put(17, 17, Plain(GEM, 0x0A));
  Put(19, 19, Plain(GEM, 0x0C));
  Text(5, 22, WHITETEXT, "turning machines");
  Fill(30, 2, 33, 24, water);
  Put(29, 12, Transporter(1, 0));
  Put(34, 12, Transporter(-1, 0));
  Text(16, 14, GREENTEXT, "take the ride");

  // East bank: forest, a bomb by a breakable box, creatures, the way out.
  Fill(36, 2, 40, 8, Plain(FOREST, 0x20));
  Put(38, 5, Plain(GEM, 0x0E));
  Text(36, 10, WHITETEXT, "light the bomb and run!");
  Put(47, 13, Plain(BOMB, 0x0F));
  Frame(44, 17, 50, 21, Plain(BREAKABLE, 0x0E));
  Fill(45, 18, 49, 18, Plain(AMMO, 0x03));
  Fill(45, 19, 49, 20, Plain(GEM, 0x09));
  Put(40, 20, Plain(ENERGIZER, 0x05));
  Put(50, 3, Creature(LION, 0x0C, 2));
  Put(52, 23, Creature(BEAR, 0x06, 5));
  const Piece shrine = Plain(NORMAL, 0x0D);
  Fill(54, 9, 59, 9, shrine);
  Fill(54, 15, 59, 15, shrine);
  Fill(54, 9, 54, 15, shrine);
  Put(54, 12, Plain(EMPTY, 0));
  Put(57, 12, Scripted(OBJECT, 0x0F, 15, 2, kWayOutScript));
  Text(49, 8, PURPLETEXT, "the way out");
}

// ---------------------------------------------------------------- frame

void BuildWorld() {
  const std::vector<void (*)()> boards = {BuildTitle, BuildCourtyard, BuildCellar, BuildGarden};
  TheWorld.BoardCount = 0;
  NewWorld();
  TheWorld.Info.Name = kWorldName;
  for (std::size_t n = 0; n < boards.size(); ++n) {
    if (n > 0) {
      // The new board's slot is still empty; StartBoard clears what the
      // switch leaves live into a proper board.
      TheWorld.BoardCount = static_cast<std::int16_t>(n);
      SwitchBoard(static_cast<std::int16_t>(n));
    }
    boards[n]();
  }
  // Play starts on the courtyard; the title screen shows board 0 anyway.
  SwitchBoard(1);
}

int Run(const std::string& output) {
  const std::unique_ptr<Platform> platform = MakeHeadlessPlatform(FrontendOptions{});
  SetCurrentPlatform(platform.get());
  std::string empty_dir = (std::filesystem::temp_directory_path() / "yrk_demo_XXXXXX").string();
  if (::mkdtemp(empty_dir.data()) == nullptr) Fail("cannot make a temporary directory");
  SetWorldDirectory(empty_dir);  // no Template.CFG or .INI can change the build
  ScreenSelectWriter(ScreenWriterKind::kColourDirect);
  SetBlockStoreConfig({});
  BlockStoreInit(true, true);
  IoBufferSize = kIoBufferStartSize;
  AllocateIoBuffer();
  RandomSeed(kSeed);

  BuildWorld();
  const std::string path = std::filesystem::absolute(output).string();
  const bool saved = SaveWorld(path, "");

  FreeBoardSlots();
  ReleaseIoBuffer();
  BlockStoreShutdown();
  SetCurrentPlatform(nullptr);
  std::error_code ec;
  std::filesystem::remove_all(empty_dir, ec);
  if (!saved) Fail("cannot write " + path);
  return 0;
}

}  // namespace
}  // namespace yrk

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo_world_tool OUTPUT.YRK\n");
    return 2;
  }
  return yrk::Run(argv[1]);
}
