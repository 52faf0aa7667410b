// Loading and saving whole worlds: round trips, the header forms and their
// refusals, saved games, where files go, and the save prompt.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "board/world_save.h"
#include "support/headless_run.h"
#include "world/atomic_file.h"
#include "world/session.h"
#include "world/world_file_fixture.h"

namespace yrk::testing {
namespace {

namespace fs = std::filesystem;

// Reads the stored slots, not the live TheWorld.Board, so an edit to the live board shows up here
// only once it has been stored. BoardCount is the index of the last board, hence the inclusive
// loop: a count of 2 gives three entries.
std::vector<Bytes> AllSlots() {
  std::vector<Bytes> slots;
  for (int i = 0; i <= TheWorld.BoardCount; ++i) slots.push_back(SlotBytes(i));
  return slots;
}

// Starts at stat 1 because stat 0 is the player. An object is recognised by the tile under the
// stat, so the stat's X and Y must agree with Tiles. Gives -1 on a board without objects, which
// callers must check before using the result as an index.
int FirstObject() {
  for (int i = 1; i <= TheWorld.Board.StatCount; ++i) {
    const Stat& stat = TheWorld.Board.Stats[i];
    if (TheWorld.Board.Tiles[stat.X][stat.Y].Element == OBJECT) return i;
  }
  return -1;
}

TEST_F(WorldFileTest, SavedWorldLoadsBackTheSameBytesOfEveryBoardAndTheWorldInfo) {
  BuildWorld(2);
  // Leaves a board other than 0 current, so the CurrentBoard check after loading cannot pass
  // merely because a new world starts on board 0.
  SwitchBoard(1);
  // Bytes behind a string's length are part of the stored record too.
  TheWorld.Info.Name.Chars[18] = 'Z';
  // "Board 1" fills 7 characters and "Castle" 6, so positions 40 and 18 lie well behind the text.
  // A save that wrote only the used part of each string would lose these two letters and fail the
  // byte comparisons.
  TheWorld.Board.Name.Chars[40] = 'Q';
  ASSERT_TRUE(SaveWorld(Path("CASTLE"), ".YRK"));
  const std::vector<Bytes> slots = AllSlots();
  const Bytes info = WorldInfoBytes();

  const Bytes file = ReadBytes(Path("CASTLE.YRK"));
  ASSERT_GE(file.size(), kWorldHeaderSize);
  // A first word of -1 is the world type, and the board count then follows at offset 2. The count
  // is the last board's index, so 2 stands for three boards.
  EXPECT_EQ(GetInt16(file.data()), -1);
  EXPECT_EQ(GetInt16(file.data() + 2), 2);
  // WorldInfo takes 440 bytes behind the two header words, offsets 4 to 443. The 68 bytes from 444
  // to 511 are zero padding, which puts the first board at 512.
  EXPECT_EQ(Bytes(file.begin() + 4, file.begin() + 444), info);
  EXPECT_EQ(Bytes(file.begin() + 444, file.begin() + 512), Bytes(68, 0));
  std::size_t expected_size = kWorldHeaderSize;
  // Each board costs its content plus the 2-byte length in front of it. Comparing the total shows
  // that nothing follows the last board.
  for (const Bytes& slot : slots) expected_size += 2 + slot.size();
  EXPECT_EQ(file.size(), expected_size);

  // Clears the world first, so that what is compared below can only have come from the file.
  FreshWorld();
  ASSERT_TRUE(LoadWorld(Path("CASTLE"), ".YRK"));
  EXPECT_EQ(AllSlots(), slots);
  EXPECT_EQ(WorldInfoBytes(), info);
  EXPECT_EQ(TheWorld.Info.CurrentBoard, 1);
  EXPECT_EQ(TheWorld.Board.Name.View(), "Board 1");
  for (int i = 0; i <= 2; ++i) EXPECT_EQ(TheWorld.BoardNames[i].View(), "Board " + std::to_string(i));
  EXPECT_EQ(LoadedWorldName().View(), Path("CASTLE"));
  EXPECT_EQ(WorldDirectory(), dir_);
  // SetUp fills the screen with Cell{}, whose character is 0. Finding spaces here therefore means
  // that the note's cells were written and then blanked, not that they were left alone.
  EXPECT_EQ(ScreenText(62, 5, 12), std::string(12, ' ')) << "the loading note is wiped";

  // Board 1 has one object: board 0's two objects share one script block.
  SwitchBoard(0);
  // The check below takes owner + 1 as the second object, so it relies on board 0's two objects
  // being neighbours in the stat list. A change to the first entry of kWorldArt must keep them so.
  const int owner = FirstObject();
  ASSERT_GT(owner, 0);
  // In the file a sharing stat holds no text, just a negative length: minus the index of the stat
  // that owns the script. Loading has to turn that back into a reference to the owner's block.
  EXPECT_EQ(TheWorld.Board.Stats[owner + 1].Script, TheWorld.Board.Stats[owner].Script);
  EXPECT_EQ(std::string(TheWorld.Board.Stats[owner].Script.get(),
                        static_cast<std::size_t>(TheWorld.Board.Stats[owner].ScriptLen)),
            "@guard\r:touch\r#send all:go\r#end\r");
}

TEST_F(WorldFileTest, AllZeroPaletteComesBackAsTheDefaultColours) {
  BuildWorld(0);
  // BuildWorld gives the world a palette of its own, so it has to be cleared before saving to
  // reach the case under test.
  TheWorld.Info.Palette.fill(PaletteEntry{});
  ASSERT_TRUE(SaveWorld(Path("PLAIN"), ".YRK"));
  FreshWorld();
  ASSERT_TRUE(LoadWorld(Path("PLAIN"), ".YRK"));
  const PaletteEntry blue = TheWorld.Info.Palette[1];
  const PaletteEntry brown = TheWorld.Info.Palette[6];
  // Colour parts run from 0 to 63, so 42 is two thirds of full strength. Brown has its green at
  // 21, half its red; an unadjusted dark yellow would have 42 in both.
  EXPECT_EQ((std::vector<int>{blue.R, blue.G, blue.B}), (std::vector<int>{0, 0, 42}));
  EXPECT_EQ((std::vector<int>{brown.R, brown.G, brown.B}), (std::vector<int>{42, 21, 0}));
}

TEST_F(WorldFileTest, OlderHeaderWithoutWorldTypeTakesTheBoardCountFromTheFirstWord) {
  BuildWorld(3);
  ASSERT_TRUE(SaveWorld(Path("OLD"), ".YRK"));
  const std::vector<Bytes> slots = AllSlots();
  const Bytes info = WorldInfoBytes();
  Bytes file = ReadBytes(Path("OLD.YRK"));
  // Old form: BoardCount at 0, WorldInfo at 2, boards still at 512.
  Bytes old(file.size(), 0);
  // A first word that is not negative is itself the board count; here 3 means boards 0 to 3.
  PutInt16(old.data(), 3);
  // The same 440 bytes of WorldInfo start two bytes earlier, as there is no world type word, and
  // end at 441. The bytes from 442 to 511 stay zero from the vector's construction.
  std::copy(file.begin() + 4, file.begin() + 444, old.begin() + 2);
  std::copy(file.begin() + 512, file.end(), old.begin() + 512);
  WriteBytes(Path("OLD.YRK"), old);

  FreshWorld();
  ASSERT_TRUE(LoadWorld(Path("OLD"), ".YRK"));
  EXPECT_EQ(TheWorld.BoardCount, 3);
  EXPECT_EQ(AllSlots(), slots);
  EXPECT_EQ(WorldInfoBytes(), info);
}

TEST_F(WorldFileTest, RefusedHeadersShowTheirNoteAndLeaveTheEmptyWorld) {
  struct Case {
    // The two words are written at offsets 0 and 2 of an otherwise good file, so the header alone
    // decides the outcome.
    const char* what;
    std::int16_t first, second;
    int column, row;
    const char* text;
    const char* second_line;  // on the row below, or null
  };
  // With -1 first, the second word is the count: 251 would mean 252 boards, one more than
  // kMaxBoards, and -1 is out of range below. In the last case the first word is not negative, so
  // it is read as an old header's count and the second word is no longer a count. Types below -1
  // get the two-line note.
  const Case cases[] = {
      {"world type -2", -2, 0, 63, 5, "You need a newer", " version of YRK!"},
      {"world type -32768", -32768, 3, 63, 5, "You need a newer", " version of YRK!"},
      {"252 boards", -1, 251, 62, 5, "Too many boards!", nullptr},
      {"negative board count", -1, -1, 62, 5, "Too many boards!", nullptr},
      {"252 boards, old header", 251, 0, 62, 5, "Too many boards!", nullptr},
  };
  BuildWorld(1);
  ASSERT_TRUE(SaveWorld(Path("GOOD"), ".YRK"));
  const Bytes good = ReadBytes(Path("GOOD.YRK"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts a two-board world in play again for each case. Without it, the empty world left by the
    // previous refusal would satisfy ExpectEmptyWorld even if this load did nothing.
    BuildWorld(1);
    // Wipes the note of the previous case, since several cases expect the same text in the same
    // place.
    ScreenCells().Cells.fill(Cell{});
    Bytes file = good;
    PutInt16(file.data(), c.first);
    PutInt16(file.data() + 2, c.second);
    WriteBytes(Path("BAD.YRK"), file);
    EXPECT_FALSE(LoadWorld(Path("BAD"), ".YRK"));
    ExpectEmptyWorld();
    // Each expected line is exactly 16 characters long, counting the leading space of the second
    // one. A changed wording needs a changed count here.
    EXPECT_EQ(ScreenText(c.column, c.row, 16), c.text);
    // Attribute 0x1E is yellow (E) on blue (1). It is checked on the note's first cell.
    EXPECT_EQ(ScreenAttr(c.column, c.row), 0x1E);
    if (c.second_line != nullptr) {
      EXPECT_EQ(ScreenText(c.column, c.row + 1, 16), c.second_line);
    }
  }
}

TEST_F(WorldFileTest, WorldOf251BoardsLoads) {
  // kMaxBoards counts boards while BuildWorld takes the last index, so 250 builds boards 0 to 250,
  // the largest world a file may hold. The three pieces of art repeat, but each board differs
  // through its number in the name and info.
  BuildWorld(kMaxBoards - 1);
  ASSERT_TRUE(SaveWorld(Path("BIG"), ".YRK"));
  const std::vector<Bytes> slots = AllSlots();
  FreshWorld();
  ASSERT_TRUE(LoadWorld(Path("BIG"), ".YRK"));
  EXPECT_EQ(TheWorld.BoardCount, 250);
  EXPECT_EQ(TheWorld.BoardNames[250].View(), "Board 250");
  EXPECT_EQ(AllSlots(), slots);
}

// A file read into the store's scratch is stored by moving its boards down
// within the pool; the store, the boards and the refusals must end exactly as
// when the file is read into memory of its own.
TEST_F(WorldFileTest, LoadFromTheStoresScratchEndsAsTheLoadFromAFileBuffer) {
  // Everything two loads must agree on: the outcome, how full each part of the store is, and the
  // content of the world. The usage figures would reveal a block left behind even when all the
  // boards match.
  struct State {
    WorldLoadOutcome Outcome;
    std::uint32_t Used, Free;
    std::uint16_t Pages;
    std::vector<Bytes> Slots;
    std::vector<std::string> Names;
    bool operator==(const State&) const = default;
  };
  // PackBoard has to come first: it puts the live board into its slot, which can change both the
  // slot bytes and the usage figures read next. The names are taken from the whole BoardNames
  // array, not just up to BoardCount, so a name left over from the old world counts as a
  // difference.
  auto state = [](const WorldLoadResult& result) {
    PackBoard();
    State s{result.Outcome, ExtendedUsedBytes(), ExtendedFreeBytes(), ExpandedFreePages(), AllSlots(), {}};
    for (const auto& name : TheWorld.BoardNames) s.Names.emplace_back(name.View());
    return s;
  };
  // Enough boards after the live one that moving them down covers where the
  // live board's bytes were read.
  BuildWorld(kMaxBoards - 1);
  // Board 3 becomes the recorded current board, with boards 4 to 250 behind it.
  SwitchBoard(3);
  ASSERT_TRUE(SaveWorld(Path("GOOD"), ".YRK"));
  const Bytes good = ReadBytes(Path("GOOD.YRK"));
  struct Case {
    const char* what;
    std::size_t cut;  // bytes cut from the end
    bool loads;
  };
  // Cutting 9 bytes leaves the last board shorter than its length word says, so the load fails
  // only after the boards before it could be read. The refusal must leave the same state on both
  // routes too.
  const Case cases[] = {{"sound", 0, true}, {"last board cut short", 9, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(Path("LOAD.YRK"), Bytes(good.begin(), good.end() - static_cast<std::ptrdiff_t>(c.cut)));
    // An old world in play whose live board has changed since it was stored.
    BuildWorld(2);
    SwitchBoard(1);
    // Changes the live board without storing it: its slot still holds "Hello 1". The load thus has
    // to replace a world whose live board and slot differ.
    TheWorld.Board.Info.Message = "changed since";
    std::span<const std::uint8_t> scratch;
    // Confirms that the file fits the scratch with this old world in play. If it did not, the
    // comparison below would say nothing about the scratch route. LoadWorld then reads the file
    // again for itself.
    ASSERT_TRUE(ReadWorldFileToScratch(Path("LOAD.YRK"), scratch));
    const WorldLoadResult fast = LoadWorld(Path("LOAD"), ".YRK");
    EXPECT_EQ(fast.Loaded(), c.loads);
    const State through_scratch = state(fast);

    // Repeats the same old world, current board and unsaved change, so that both loads start from
    // equal states and any difference comes from the route taken.
    BuildWorld(2);
    SwitchBoard(1);
    TheWorld.Board.Info.Message = "changed since";
    FileBytes bytes;
    ASSERT_TRUE(ReadWorldFileBytes(Path("LOAD.YRK"), bytes));
    // LoadWorldBytes gets no path, so the directory the world came from is passed separately.
    const State through_buffer = state(LoadWorldBytes(bytes.View(), DirectoryOfPath(Path("LOAD.YRK"))));
    // EXPECT_TRUE reports only that the states differ; to find out where, compare the members of
    // State one by one.
    EXPECT_TRUE(through_scratch == through_buffer);
  }
}

// A file the store's free space cannot take whole is read into memory of
// its own, and its boards are stored wherever the store has room: the
// extended pool, then expanded pages, then the heap.
TEST_F(WorldFileTest, AFileTooBigForTheStoresFreeSpaceLoadsThroughABufferOfItsOwn) {
  BuildWorld(40);
  SwitchBoard(0);
  ASSERT_TRUE(SaveWorld(Path("WIDE"), ".YRK"));
  const std::vector<Bytes> slots = AllSlots();
  // The destructor also runs when an ASSERT leaves the test early, so the small store sizes set
  // below cannot carry over into the store that the next test's SetUp opens.
  struct DefaultStoreAfter {
    ~DefaultStoreAfter() { SetBlockStoreConfig({}); }
  } restore;
  // The expected slots were copied out above, before the store that holds them is closed.
  CloseWorldStore();
  OpenBoardStore(true, true, {.ExtendedFreeKb = 4, .ExpandedFreePages = 2});
  NewWorld();
  std::span<const std::uint8_t> scratch;
  // Proves that the small store really rules out the scratch; otherwise the load below could
  // succeed without taking the route under test.
  ASSERT_FALSE(ReadWorldFileToScratch(Path("WIDE.YRK"), scratch));
  ASSERT_TRUE(LoadWorld(Path("WIDE"), ".YRK").Loaded());
  EXPECT_EQ(TheWorld.BoardCount, 40);
  EXPECT_EQ(AllSlots(), slots);
  std::set<SlotKind> kinds;
  for (int i = 0; i <= TheWorld.BoardCount; ++i) kinds.insert(TheWorld.BoardSlots[i].Kind);
  // Finding all three kinds shows that the boards went past the extended pool and past the
  // expanded pages into the heap. Larger boards or other store sizes can upset this without any
  // error in loading.
  EXPECT_EQ(kinds, (std::set<SlotKind>{SlotKind::Extended, SlotKind::Expanded, SlotKind::Heap}));
}

// The scratch is only used for a regular file that fits it whole.
TEST_F(WorldFileTest, ReadingIntoTheStoresScratchTakesOnlyAWholeFileThatFits) {
  // 196613 bytes: three full 65536-byte stretches and 5 more, so a reader working in such steps
  // must also handle a short last one.
  const Bytes file(3 * 65536 + 5, 0x5A);
  WriteBytes(Path("READ.YRK"), file);
  std::span<const std::uint8_t> read;
  ASSERT_TRUE(ReadWorldFileToScratch(Path("READ.YRK"), read));
  EXPECT_TRUE(Bytes(read.begin(), read.end()) == file);
  // This file reports no length in advance, so it cannot be known to fit. ReadWorldFileBytes does
  // accept it, as the next test shows.
  EXPECT_FALSE(ReadWorldFileToScratch("/proc/self/cmdline", read));
  EXPECT_FALSE(ReadWorldFileToScratch(Path("NOPE.YRK"), read));
  WriteBytes(Path("EMPTY.YRK"), {});
  EXPECT_FALSE(ReadWorldFileToScratch(Path("EMPTY.YRK"), read));
  // The header plus kMaxBoards boards of the greatest length, each with its 2-byte length word. A
  // file one byte longer is turned down as a whole here, not cut to size.
  constexpr std::size_t kLongest = kWorldHeaderSize + kMaxBoards * (2 + std::size_t{kMaxBoardLen});
  WriteBytes(Path("LONG.YRK"), Bytes(kLongest + 1));
  EXPECT_FALSE(ReadWorldFileToScratch(Path("LONG.YRK"), read));
}

// The file is read whole, whatever its length against the reader's steps,
// up to the longest file a loader can use; a file that reports no length
// (as those under /proc do) is read to its end all the same.
TEST_F(WorldFileTest, ReadingAFileTakesItsBytesUpToTheLongestUsableFile) {
  constexpr std::size_t kLongest = kWorldHeaderSize + kMaxBoards * (2 + std::size_t{kMaxBoardLen});
  // The sizes sit on, just below and just above a 65536-byte step, then at the limit and 70000
  // bytes past it, which is more than one further step.
  const std::size_t sizes[] = {0, 1, 65535, 65536, 65537, 3 * 65536 + 5, kLongest, kLongest + 70000};
  for (const std::size_t size : sizes) {
    SCOPED_TRACE(size);
    Bytes file(size);
    // The i / 251 term keeps the pattern from repeating every 256 bytes. Moving on by 65536 raises
    // it by 261 or 262, so the byte changes by 5 or 6 and a step read twice or put in the wrong
    // place is noticed.
    for (std::size_t i = 0; i < size; ++i) file[i] = static_cast<std::uint8_t>(i * 31 + i / 251);
    WriteBytes(Path("READ.YRK"), file);
    FileBytes read;
    ASSERT_TRUE(ReadWorldFileBytes(Path("READ.YRK"), read));
    // For the size past the limit the reader still succeeds but hands back just the first kLongest
    // bytes, so the expected content is cut likewise. Shorter files keep their full size.
    file.resize(std::min(size, kLongest));
    EXPECT_TRUE(Bytes(read.View().begin(), read.View().end()) == file);
  }
  FileBytes read;
  ASSERT_TRUE(ReadWorldFileBytes("/proc/self/cmdline", read));
  EXPECT_GT(read.Size, 0u);
  EXPECT_FALSE(ReadWorldFileBytes(Path("NOPE.YRK"), read));
  fs::create_directory(Path("FOLDER.YRK"));
  // The path exists but is a folder, so finding something under the name is not enough for
  // success.
  EXPECT_FALSE(ReadWorldFileBytes(Path("FOLDER.YRK"), read));
}

TEST_F(WorldFileTest, MissingOrUnreadableFileLeavesTheWorldAsItWas) {
  BuildWorld(1);
  SwitchBoard(1);
  fs::create_directory(Path("FOLDER.YRK"));
  // Unlike a file with bad content, which leaves the empty world, a file that cannot be read must
  // not disturb the game in play. The checks run after each name, so one failed load cannot hide
  // behind another.
  for (const std::string& name : {Path("NOPE"), Path("FOLDER"), std::string("")}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(LoadWorld(name, ".YRK"));
    EXPECT_EQ(TheWorld.Info.Name.View(), "Castle");
    EXPECT_EQ(TheWorld.BoardCount, 1);
    EXPECT_EQ(TheWorld.Info.CurrentBoard, 1);
    EXPECT_EQ(TheWorld.Board.Name.View(), "Board 1");
  }
  // The cells still hold the character 0 from SetUp. Spaces would mean that a loading note had
  // been shown and wiped.
  EXPECT_EQ(ScreenText(62, 5, 12), std::string(12, '\0')) << "nothing was written";
}

TEST_F(WorldFileTest, SavedGameRestoresTheRecordedBoardWithThePlayerWhereHeStood) {
  BuildWorld(2);
  SwitchBoard(2);
  Board& board = TheWorld.Board;
  Stat& player = board.Stats[0];
  // Moving the player by hand takes three steps that must agree: clear the old tile, change stat
  // 0's position, set the new tile. The old tile has to be cleared while X and Y still name it.
  board.Tiles[player.X][player.Y] = Tile{EMPTY, 0};
  player.X = 20;
  player.Y = 9;
  board.Tiles[20][9] = Tile{PLAYER, 0x1F};
  TheWorld.Info.IsSave = 1;
  TheWorld.Info.Health = 42;
  ASSERT_TRUE(SaveWorld("game", ".SAV"));
  EXPECT_TRUE(fs::exists(Path("game.SAV"))) << "a bare name goes to the world's directory";

  FreshWorld();
  // Found next to the world, letter case ignored.
  ASSERT_TRUE(LoadWorld("GAME", ".SAV"));
  // The new world started on board 0, so both the board number and the position (20, 9) must come
  // from the saved file.
  EXPECT_EQ(TheWorld.Info.CurrentBoard, 2);
  EXPECT_EQ(TheWorld.Board.Name.View(), "Board 2");
  EXPECT_EQ(TheWorld.Board.Stats[0].X, 20);
  EXPECT_EQ(TheWorld.Board.Stats[0].Y, 9);
  EXPECT_EQ(TheWorld.Board.Tiles[20][9], (Tile{PLAYER, 0x1F}));
  EXPECT_EQ(TheWorld.Info.Health, 42);
  EXPECT_EQ(TheWorld.Info.IsSave, 1);
}

TEST_F(WorldFileTest, StartBoardOfTheWorldsCustomisationAppliesToWorldFilesOnly) {
  // The world lives in its own directory with its .CFG: loading it from
  // elsewhere must still find the .CFG next to it.
  const std::string world_dir = Path("worlds");
  fs::create_directory(world_dir);
  // The name is in lower case while the world is saved as CASTLE, so finding it also depends on
  // ignoring letter case. The bytes spell OTHER.STARTBOARD=2.
  WriteBytes(world_dir + "/castle.cfg", Bytes{'O', 'T', 'H', 'E', 'R', '.', 'S', 'T', 'A', 'R', 'T', 'B', 'O',
                                              'A', 'R', 'D', '=', '2', '\n'});
  // BuildWorld ends on board 0, so the .YRK file records 0 and a start on board 2 can only come
  // from the .CFG. The saved game below records board 1, which tells it apart from both.
  BuildWorld(2);
  ASSERT_TRUE(SaveWorld(world_dir + "/CASTLE", ".YRK"));
  TheWorld.Info.IsSave = 1;
  SwitchBoard(1);
  ASSERT_TRUE(SaveWorld(world_dir + "/CASTLE", ".SAV"));

  // Points the world directory away from the files again, so that the load has to take the
  // directory from the path it is given.
  SetWorldDirectory(dir_);
  FreshWorld();
  ASSERT_TRUE(LoadWorld(world_dir + "/CASTLE", ".YRK"));
  EXPECT_EQ(WorldDirectory(), world_dir);
  EXPECT_EQ(TheWorld.Info.CurrentBoard, 2) << "world file starts on OTHER.STARTBOARD";
  ASSERT_TRUE(LoadWorld(world_dir + "/CASTLE", ".SAV"));
  EXPECT_EQ(TheWorld.Info.CurrentBoard, 1) << "saved game keeps its board";
}

TEST_F(WorldFileTest, SaveGoesToTheUserDataDirectoryWhenTheWorldsCannotBeWritten) {
  BuildWorld(1);
  const std::string gone = Path("gone");
  SetWorldDirectory(gone);
  ASSERT_TRUE(SaveWorld("SLOT1", ".SAV"));
  // SetUp sets data_home_ as a path without creating it, so the save has to make the folders on
  // the way as well.
  EXPECT_TRUE(fs::exists(data_home_ + "/yrk/SLOT1.SAV"));
  EXPECT_FALSE(fs::exists(gone));

  FreshWorld();
  ASSERT_TRUE(LoadWorld("SLOT1", ".SAV")) << "loaders also look in the user data directory";
  EXPECT_EQ(TheWorld.Info.Name.View(), "Castle");
  EXPECT_EQ(WorldDirectory(), gone) << "the world's own files stay where they were";
}

TEST_F(WorldFileTest, SaveWithNowhereToWriteKeepsTheGameGoing) {
  BuildWorld(1);
  SwitchBoard(1);
  // Closes off every place a save could go: the world's directory does not exist, a relative
  // XDG_DATA_HOME is not used, and without HOME there is no default to fall back on.
  SetWorldDirectory(Path("gone"));
  ::setenv("XDG_DATA_HOME", "relative/path", 1);
  const char* home = std::getenv("HOME");
  // Copies the value before unsetenv, as the pointer from getenv need not stay valid once the
  // environment changes.
  const std::string saved_home = home != nullptr ? home : "";
  ::unsetenv("HOME");
  EXPECT_FALSE(SaveWorld("SLOT1", ".SAV"));
  EXPECT_FALSE(SaveWorld("", ".SAV"));
  // HOME is put back before the remaining checks; XDG_DATA_HOME is left to TearDown.
  if (!saved_home.empty()) ::setenv("HOME", saved_home.c_str(), 1);
  EXPECT_EQ(TheWorld.Info.CurrentBoard, 1);
  EXPECT_EQ(TheWorld.Board.Name.View(), "Board 1") << "the board is live again";
}

// The message line after a save, as the player sees it.
std::string MessageShown() {
  const std::string message = TheWorld.Board.Info.Message.Str();
  if (message.empty()) return "";
  // The message is centred on the 60 columns of the board with one blank on each side. "Could not
  // save SAVED.SAV: the disk is read-only" has 47 characters, so it starts with its blank at
  // column (60 - 47) / 2 = 6, and the 49 cells from 6 to 54 are read. Row 24 is the bottom screen
  // row.
  const int column = (60 - static_cast<int>(message.size())) / 2;
  std::string shown;
  for (int x = column; x < column + static_cast<int>(message.size()) + 2; ++x) {
    shown += static_cast<char>(ScreenCells().Cells[24 * kScreenColumns + x].Char);
  }
  return shown;
}

// A save that fails says so with the system's reason, for the save key's
// prompt as for a save by name, and the old saved game stays as it was.
TEST_F(WorldFileTest, AFailedSaveTellsThePlayerWhyAndKeepsTheOldSave) {
  BuildWorld(1);
  // FillBoard leaves "Hello 0" as the message; clearing it means that any text found later was put
  // there by a save.
  TheWorld.Board.Info.Message = "";
  ASSERT_TRUE(SaveWorld("SAVED", ".SAV"));
  EXPECT_EQ(TheWorld.Board.Info.Message.View(), "") << "a save next to the world says nothing";
  const Bytes old = ReadBytes(Path("SAVED.SAV"));
  // The score in the old file is 3210. Changing it now makes sure that a save which wrongly
  // replaced the file would alter its bytes.
  TheWorld.Info.Score = 777;
  // The wording follows the system error, not the step that failed: ENOSPC and EDQUOT both strike
  // while writing, yet give different texts. The faults cover opening, writing, syncing and
  // renaming in turn.
  const struct { AtomicFault fault; std::size_t after; int error; const char* text; } cases[] = {
      {AtomicFault::kFailWrite, 100, ENOSPC, "Could not save SAVED.SAV: no space left on the disk"},
      {AtomicFault::kFailWrite, 0, EDQUOT, "Could not save SAVED.SAV: the disk quota is used up"},
      {AtomicFault::kFailOpen, 0, EACCES, "Could not save SAVED.SAV: not allowed to write there"},
      {AtomicFault::kFailSync, 0, EIO, "Could not save SAVED.SAV: the disk reported an error"},
      {AtomicFault::kFailRename, 0, EROFS, "Could not save SAVED.SAV: the disk is read-only"},
  };
  for (const auto& c : cases) {
    for (const bool prompt : {true, false}) {
      SCOPED_TRACE(std::string(c.text) + (prompt ? ", save key" : ", by name"));
      TheWorld.Board.Info.Message = "";
      ScreenCells().Cells.fill(Cell{});
      // The fault is set right before the save and cleared right after it, so that no other file
      // written by the test runs into it.
      SetAtomicFault(c.fault, c.after, c.error);
      if (prompt) {
        PString<50> default_name("SAVED");
        // The keys must be in place before the prompt opens. ENTER alone accepts the default name,
        // so both ways of saving aim at SAVED.SAV.
        UseKeys("WAIT:10 ENTER");
        SaveWorldPrompt("Save game:", default_name, ".SAV");
      } else {
        EXPECT_FALSE(SaveWorld("SAVED", ".SAV"));
      }
      SetAtomicFault(AtomicFault::kNone);
      EXPECT_EQ(TheWorld.Board.Info.Message.View(), c.text);
      EXPECT_EQ(MessageShown(), " " + std::string(c.text) + " ") << "flashed on the message line";
      EXPECT_EQ(ReadBytes(Path("SAVED.SAV")), old);
      EXPECT_EQ(TheWorld.Info.Score, 777) << "the game goes on";
    }
  }
}

TEST_F(WorldFileTest, ASaveOutsideTheWorldsFolderSaysWhereItWent) {
  BuildWorld(1);
  SetWorldDirectory(Path("gone"));
  ASSERT_TRUE(SaveWorld("SLOT1", ".SAV"));
  // The save succeeded, but the player would not find the file next to the world, so the message
  // names the folder. The scratch path has 26 characters, making the message 19 + 35 = 54 long,
  // which still fits the 60 columns with its blanks. A longer scratch path could break this check.
  EXPECT_EQ(TheWorld.Board.Info.Message.Str(), "Saved SLOT1.SAV in " + data_home_ + "/yrk");
  EXPECT_EQ(MessageShown(), " Saved SLOT1.SAV in " + data_home_ + "/yrk ");

  // Nowhere at all to write.
  TheWorld.Board.Info.Message = "";
  ::setenv("XDG_DATA_HOME", "relative/path", 1);
  const char* home = std::getenv("HOME");
  const std::string saved_home = home != nullptr ? home : "";
  ::unsetenv("HOME");
  EXPECT_FALSE(SaveWorld("SLOT1", ".SAV"));
  if (!saved_home.empty()) ::setenv("HOME", saved_home.c_str(), 1);
  EXPECT_EQ(TheWorld.Board.Info.Message.View(), "Could not save SLOT1.SAV: no folder can be written");
}

TEST_F(WorldFileTest, SavePromptSavesUnderTheAnswerAndRemembersIt) {
  struct Case {
    const char* keys;
    const char* extension;
    const char* file;         // written, or null for nothing
    const char* default_name; // afterwards
    const char* quick_name;   // Session.QuickSaveName afterwards
    const char* world_name;   // world Name afterwards
  };
  // Typing replaces the suggested name and comes out in capitals. A .SAV answer becomes the quick
  // save name and leaves the world's name alone; a .YRK answer does the reverse. ESC drops what
  // was typed, and five BACKSPACEs empty the five letters of SAVED; in both cases nothing is
  // written and the default stays.
  const Case cases[] = {
      {"WAIT:10 g a m e 2 WAIT:10 ENTER", ".SAV", "GAME2.SAV", "GAME2", "GAME2", "Castle"},
      {"WAIT:10 ENTER", ".SAV", "SAVED.SAV", "SAVED", "SAVED", "Castle"},
      {"WAIT:10 t o w n WAIT:10 ENTER", ".YRK", "TOWN.YRK", "TOWN", "", "TOWN"},
      {"WAIT:10 x y ESC", ".SAV", nullptr, "SAVED", "", "Castle"},
      {"WAIT:10 BACKSPACE BACKSPACE BACKSPACE BACKSPACE BACKSPACE ENTER", ".SAV", nullptr, "SAVED", "", "Castle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // Sets the world's name back to "Castle", which the .YRK case changes.
    BuildWorld(0);
    // Empties the directory so that the listing below shows just what this prompt wrote.
    for (const auto& entry : fs::directory_iterator(dir_)) fs::remove_all(entry.path());
    PString<50> default_name("SAVED");
    Session.QuickSaveName = "";
    UseKeys(c.keys);
    SaveWorldPrompt("Save game:", default_name, c.extension);
    EXPECT_EQ(default_name.View(), c.default_name);
    EXPECT_EQ(Session.QuickSaveName.View(), c.quick_name);
    EXPECT_EQ(TheWorld.Info.Name.View(), c.world_name);
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(dir_)) files.push_back(entry.path().filename().string());
    // Comparing the full listing also catches a temporary file left beside the save. With one file
    // at most, the order of the listing does not matter.
    EXPECT_EQ(files, c.file != nullptr ? std::vector<std::string>{c.file} : std::vector<std::string>{});
  }
  // Session outlives the test, so the name is cleared for the tests that follow.
  Session.QuickSaveName = "";
}

TEST_F(WorldFileTest, WholeProgramSavesAGameInPlayThatRestoresWhereThePlayerStood) {
  BuildWorld(1);
  TheWorld.Info.Name = "CASTLE";
  ASSERT_TRUE(SaveWorld(Path("CASTLE"), ".YRK"));
  const Bytes world = ReadBytes(Path("CASTLE.YRK"));
  // Board 0 has the player at (2, 2): one step right, then the save key.
  const test::HeadlessRun run = test::RunHeadless(
      {"CASTLE", "--keys", "P WAIT:50 RIGHT WAIT:30 S WAIT:20 \"slot\" WAIT:10 ENTER WAIT:30"},
      {{"kelpoyrk.cfg", "\nACCESSIBLE\nSKIPTOTITLE\n"},
       {"CASTLE.YRK", std::string(world.begin(), world.end())}});
  EXPECT_EQ(run.ExitStatus, 0) << run.Stderr;
  // Ends the test here if the file is missing, since Files.at below would throw.
  ASSERT_EQ(run.Files.count("SLOT.SAV"), 1u) << "saved next to the world";

  FreshWorld();
  const std::string& saved = run.Files.at("SLOT.SAV");
  WriteBytes(Path("SLOT.SAV"), Bytes(saved.begin(), saved.end()));
  ASSERT_TRUE(LoadWorld(Path("SLOT"), ".SAV"));
  EXPECT_EQ(TheWorld.Info.Name.View(), "CASTLE");
  EXPECT_EQ(TheWorld.Info.IsSave, 1);
  EXPECT_EQ(TheWorld.Info.CurrentBoard, 0);
  // The player started at (2, 2), so one step right gives (3, 2). The stat and both tiles are
  // checked, because a save could hold a moved stat with the tiles left behind.
  EXPECT_EQ(TheWorld.Board.Stats[0].X, 3);
  EXPECT_EQ(TheWorld.Board.Stats[0].Y, 2);
  EXPECT_EQ(TheWorld.Board.Tiles[3][2].Element, PLAYER);
  EXPECT_EQ(TheWorld.Board.Tiles[2][2].Element, EMPTY);
}

// A world with its own palette: a game saved in play stores that palette,
// and a game restored and saved again stores it still.
TEST_F(WorldFileTest, WholeProgramSavesAndRestoresAWorldsOwnPalette) {
  BuildWorld(1);
  TheWorld.Info.Name = "CASTLE";
  // Gives each of the 16 colours its own values, all within 0 to 63: colour 15 becomes 15, 31, 48.
  // The palette must not be all zero, as loading would then put the default colours in its place.
  for (int c = 0; c < 16; ++c) {
    TheWorld.Info.Palette[static_cast<std::size_t>(c)] =
        PaletteEntry{static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(2 * c + 1),
                     static_cast<std::uint8_t>(63 - c)};
  }
  ASSERT_TRUE(SaveWorld(Path("CASTLE"), ".YRK"));
  const Bytes world = ReadBytes(Path("CASTLE.YRK"));
  // The palette starts at 4 + 391 = 395 and takes 16 colours of 3 bytes, 48 in all, so it ends at
  // 442, just inside WorldInfo.
  const std::size_t palette_at = 4 + 391;  // header words, then WorldInfo's Palette
  const Bytes own(world.begin() + palette_at, world.begin() + palette_at + 48);
  // The runs hand back files as strings; copying into Bytes makes them comparable with own. The
  // file must reach at least offset 443, as the range is not checked here.
  const auto palette_of = [&](const std::string& file) {
    return Bytes(file.begin() + palette_at, file.begin() + palette_at + 48);
  };
  const std::pair<std::string, std::string> setup{"kelpoyrk.cfg", "\nACCESSIBLE\nSKIPTOTITLE\n"};
  const std::pair<std::string, std::string> castle{"CASTLE.YRK", std::string(world.begin(), world.end())};

  const test::HeadlessRun played = test::RunHeadless(
      {"CASTLE", "--keys", "P WAIT:50 RIGHT WAIT:30 S WAIT:20 \"slot\" WAIT:10 ENTER WAIT:30"},
      {setup, castle});
  EXPECT_EQ(played.ExitStatus, 0) << played.Stderr;
  // The second run is started from this file, so there is no point in going on without it.
  ASSERT_EQ(played.Files.count("SLOT.SAV"), 1u);
  EXPECT_EQ(palette_of(played.Files.at("SLOT.SAV")), own) << "saved during the first game";

  // The saved games list: [..], SLOT, Exit.
  const test::HeadlessRun restored = test::RunHeadless(
      {"CASTLE", "--keys",
       "R WAIT:50 DOWN ENTER WAIT:100 RIGHT WAIT:30 S WAIT:20 \"again\" WAIT:10 ENTER WAIT:30"},
      {setup, castle, {"SLOT.SAV", played.Files.at("SLOT.SAV")}});
  EXPECT_EQ(restored.ExitStatus, 0) << restored.Stderr;
  ASSERT_EQ(restored.Files.count("AGAIN.SAV"), 1u);
  EXPECT_EQ(palette_of(restored.Files.at("AGAIN.SAV")), own) << "saved after a restore";
}

// The last slash divides the path and belongs to neither part, except that a slash at the very
// start is kept as the directory "/". Without a slash the directory is ".", never an empty string.
TEST(FilePlacesTest, DirectoryAndFileNameOfAPath) {
  const struct {
    const char* path;
    const char* directory;
    const char* file;
  } cases[] = {
      {"CAVE.YRK", ".", "CAVE.YRK"},
      {"worlds/CAVE.YRK", "worlds", "CAVE.YRK"},
      {"/CAVE.YRK", "/", "CAVE.YRK"},
      {"/a/b/CAVE", "/a/b", "CAVE"},
      {"", ".", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DirectoryOfPath(c.path), c.directory) << c.path;
    EXPECT_EQ(FileNameOfPath(c.path), c.file) << c.path;
  }
}

TEST(FilePlacesTest, UserDataDirectoryFollowsXdgDataHomeThenHome) {
  const char* home = std::getenv("HOME");
  const std::string saved_home = home != nullptr ? home : "";
  const char* xdg_at_start = std::getenv("XDG_DATA_HOME");
  const bool had_xdg = xdg_at_start != nullptr;
  const std::string saved_xdg = had_xdg ? xdg_at_start : "";
  // A null unsets the variable, which is not the same as setting it to "". XDG_DATA_HOME counts
  // only as an absolute path; otherwise .local/share under HOME is used. If HOME is missing or
  // relative too, the result is empty, meaning that there is no such directory.
  const struct {
    const char* xdg;   // null: unset
    const char* home;  // null: unset
    const char* expected;
  } cases[] = {
      {"/x/share", "/home/u", "/x/share/yrk"},
      {nullptr, "/home/u", "/home/u/.local/share/yrk"},
      {"relative", "/home/u", "/home/u/.local/share/yrk"},
      {"", "/home/u", "/home/u/.local/share/yrk"},
      {nullptr, nullptr, ""},
      {nullptr, "relative", ""},
  };
  for (const auto& c : cases) {
    c.xdg != nullptr ? ::setenv("XDG_DATA_HOME", c.xdg, 1) : ::unsetenv("XDG_DATA_HOME");
    c.home != nullptr ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
    EXPECT_EQ(UserDataDirectory(), c.expected) << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
  }
  // This test runs without the WorldFileTest fixture, so no TearDown restores the variable. The
  // checks above are EXPECTs, which do not leave the test early, so this point is reached even
  // when a case fails.
  had_xdg ? ::setenv("XDG_DATA_HOME", saved_xdg.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
  if (!saved_home.empty()) ::setenv("HOME", saved_home.c_str(), 1);
}

}  // namespace
}  // namespace yrk::testing
