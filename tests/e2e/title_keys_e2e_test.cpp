// The title screen's W, R and H keys and the high-score entry at the end of a
// game lost, through the whole program run headless on worlds built here; and
// the chooser window compared with a golden dump.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "board/world_save.h"
#include "game/high_scores.h"
#include "game/world_chooser.h"
#include "game/world_load.h"
#include "platform/screen_dump.h"
#include "sound/sound.h"
#include "store/store.h"
#include "support/board_fixture.h"
#include "support/golden_screen.h"
#include "support/headless_run.h"
#include "support/world_builder.h"
#include "textwin/temp_dir.h"
#include "textwin/textwin_fixture.h"
#include "video/video.h"
#include "world/board_pack.h"
#include "world/element_defs.h"
#include "world/model.h"
#include "world/session.h"
#include "world/world_file.h"

namespace yrk::test {
namespace {

namespace fs = std::filesystem;
using Files = std::vector<std::pair<std::string, std::string>>;

const char* const kGoldenPath = YRK_GOLDEN_DIR "/chooser.txt";
const Files kSkipToTitle = {{"kelpoyrk.cfg", "\nACCESSIBLE\nSKIPTOTITLE\n"}};

const testing::ArtLegend kLegend{{'@', {PLAYER, 0x1F}}, {'*', {GEM, 0x0A}}, {'#', {NORMAL, 0x0E}}};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The bytes of a world (or saved game) named name, built by `build` from
// the empty world and written by the engine.
std::string WorldFileBytes(const std::string& name, const std::string& extension,
                           const std::function<void()>& build) {
  testing::BeginWorld(name);
  build();
  const fs::path dir = fs::temp_directory_path() / ("yrk_title_keys_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  EXPECT_TRUE(SaveWorld((dir / name).string(), extension));
  const std::string bytes = ReadFile(dir / (name + extension));
  fs::remove_all(dir);
  testing::CloseWorldStore();
  return bytes;
}

// A one-board world whose board shows `art` around the player.
std::string SimpleWorld(const std::string& name, const std::vector<std::string_view>& art = {"@"}) {
  return WorldFileBytes(name, ".YRK", [&] { testing::LoadBoardArt(art, kLegend); });
}

std::string WorldName(const HeadlessRun& run) {
  std::string name = run.Row(8, 69, 11);
  name.erase(name.find_last_not_of(' ') + 1);
  return name;
}

bool OnPlaySidebar(const HeadlessRun& run) { return run.Row(7, 64, 8) == " Health:"; }

// Runs the program in a directory that also holds the subdirectory GAMES:
// a file named "GAMES__X" is moved there as X before the program starts.
HeadlessRun RunWithGamesDirectory(const std::vector<std::string>& arguments, Files files) {
  const fs::path wrapper =
      fs::temp_directory_path() / ("yrk_title_keys_run_" + std::to_string(::getpid()) + ".sh");
  {
    std::ofstream out(wrapper);
    out << "#!/bin/sh\nmkdir GAMES || exit 9\n"
           "for f in GAMES__*; do [ -e \"$f\" ] && mv \"$f\" \"GAMES/${f#GAMES__}\"; done\n"
           "exec '" YRK_BINARY "' \"$@\"\n";
  }
  fs::permissions(wrapper, fs::perms::owner_all);
  files.insert(files.begin(), kSkipToTitle.begin(), kSkipToTitle.end());
  HeadlessRun run = RunBinaryHeadless(wrapper.string(), arguments, files);
  fs::remove(wrapper);
  return run;
}

// Whether a recording holds any sound (16-bit samples after the 44-byte header).
bool WavHasSound(const std::string& wav) {
  for (std::size_t i = 44; i + 1 < wav.size(); i += 2) {
    const auto sample = static_cast<std::int16_t>(static_cast<std::uint8_t>(wav[i]) |
                                                  (static_cast<std::uint8_t>(wav[i + 1]) << 8));
    if (sample > 1000 || sample < -1000) return true;
  }
  return false;
}

TEST(TitleWorldKeyTest, ChoosesAWorldFromTheListAndFromASubdirectory) {
  // The list: [..], [GAMES], CAVE, TOWN, Exit; the first use starts on line 1.
  const Files worlds = {{"CAVE.YRK", SimpleWorld("CAVE")},
                        {"town.yrk", SimpleWorld("TOWN", {"*@*"})},
                        {"GAMES__DEEP.YRK", SimpleWorld("DEEP")}};
  struct Case {
    const char* keys;
    const char* world_after;
  };
  const Case cases[] = {
      {"W WAIT:50 DOWN DOWN DOWN ENTER WAIT:100", "TOWN"},  // found whatever its letter case
      {"W WAIT:50 DOWN ENTER WAIT:50 DOWN ENTER WAIT:100", "DEEP"},  // into GAMES: [..], DEEP
      {"W WAIT:50 ESC WAIT:100", "CAVE"},
      {"W WAIT:50 DOWN DOWN DOWN DOWN ENTER WAIT:100", "CAVE"},  // Exit
      {"W WAIT:50 DOWN ENTER WAIT:50 DOWN DOWN ENTER WAIT:100", "CAVE"},  // Exit in GAMES
  };
  for (const Case& c : cases) {
    const HeadlessRun run = RunWithGamesDirectory({"CAVE", "--keys", c.keys}, worlds);
    ASSERT_EQ(run.ExitStatus, 0) << c.keys << ": " << run.Stderr;
    ASSERT_TRUE(run.Screen) << c.keys;
    EXPECT_EQ(WorldName(run), c.world_after) << c.keys;
  }
  // The chosen world is on screen: TOWN's gems beside the monitor's cell.
  const HeadlessRun town = RunWithGamesDirectory({"CAVE", "--keys", cases[0].keys}, worlds);
  ASSERT_TRUE(town.Screen);
  EXPECT_EQ(town.At(0, 0), (Cell{0x04, 0x0A}));
  EXPECT_EQ(town.At(2, 0), (Cell{0x04, 0x0A}));
}

TEST(TitleWorldKeyTest, ADamagedWorldSoundsTheErrorAndLeavesTheEmptyWorld) {
  // A header that claims 300 boards.
  std::string bad(600, '\0');
  bad[0] = '\xFF';
  bad[1] = '\xFF';
  bad[2] = static_cast<char>(300 & 0xFF);
  bad[3] = static_cast<char>(300 >> 8);
  Files files = kSkipToTitle;
  files.emplace_back("CAVE.YRK", SimpleWorld("CAVE"));
  files.emplace_back("BAD.YRK", bad);
  // The list: [..], BAD, CAVE, Exit.
  const HeadlessRun damaged =
      RunHeadless({"CAVE", "--record-audio", "a.wav", "--keys", "W WAIT:50 DOWN ENTER WAIT:300"}, files);
  ASSERT_EQ(damaged.ExitStatus, 0) << damaged.Stderr;
  ASSERT_TRUE(damaged.Screen);
  EXPECT_EQ(WorldName(damaged), "Untitled");
  ASSERT_TRUE(damaged.Files.count("a.wav"));
  EXPECT_TRUE(WavHasSound(damaged.Files.at("a.wav")));

  const HeadlessRun left =
      RunHeadless({"CAVE", "--record-audio", "a.wav", "--keys", "W WAIT:50 ESC WAIT:300"}, files);
  ASSERT_TRUE(left.Screen) << left.Stderr;
  EXPECT_EQ(WorldName(left), "CAVE");
  ASSERT_TRUE(left.Files.count("a.wav"));
  EXPECT_FALSE(WavHasSound(left.Files.at("a.wav")));
}

// After a file that does not load, the board area shows the empty world's
// title board as at start, not the red blocks of the chooser's transition.
TEST(TitleWorldKeyTest, AFileThatDoesNotLoadShowsTheEmptyWorldsTitleBoard) {
  std::string bad(600, '\0');  // a header that claims 300 boards
  bad[0] = '\xFF';
  bad[1] = '\xFF';
  bad[2] = static_cast<char>(300 & 0xFF);
  bad[3] = static_cast<char>(300 >> 8);
  Files files = kSkipToTitle;
  files.emplace_back("BAD.YRK", bad);
  files.emplace_back("BAD.SAV", bad);
  const HeadlessRun start = RunHeadless({"--keys", "WAIT:300"}, files);
  ASSERT_TRUE(start.Screen) << start.Stderr;
  // The lists: [..], BAD, Exit.
  for (const char* keys : {"W WAIT:50 DOWN ENTER WAIT:300", "R WAIT:50 DOWN ENTER WAIT:300"}) {
    SCOPED_TRACE(keys);
    const HeadlessRun run = RunHeadless({"--keys", keys}, files);
    ASSERT_EQ(run.ExitStatus, 0) << run.Stderr;
    ASSERT_TRUE(run.Screen);
    EXPECT_EQ(WorldName(run), "Untitled");
    int differing = 0;
    for (int y = 0; y < kScreenRows; ++y) {
      for (int x = 0; x < 60; ++x) {
        if (!(run.At(x, y) == start.At(x, y))) ++differing;
      }
    }
    EXPECT_EQ(differing, 0) << "board cells unlike the title board at start";
    EXPECT_EQ(run.At(30, 12), start.At(30, 12));
  }
}

TEST(TitleRestoreKeyTest, RestoresASavedGameAtItsBoard) {
  const std::string save = WorldFileBytes("CAVE", ".SAV", [] {
    testing::LoadBoardArt({"@"}, kLegend);
    TheWorld.BoardCount = 1;
    SwitchBoard(1);
    testing::LoadBoardArt({"#*#", "*@*", "#*#"}, kLegend);
    TheWorld.Info.IsSave = 1;
    TheWorld.Info.Gems = 42;
  });
  Files files = kSkipToTitle;
  files.emplace_back("SLOT1.SAV", save);
  // The list: [..], SLOT1, Exit.
  const HeadlessRun run = RunHeadless({"--keys", "R WAIT:50 DOWN ENTER WAIT:100"}, files);
  ASSERT_EQ(run.ExitStatus, 0) << run.Stderr;
  ASSERT_TRUE(run.Screen);
  EXPECT_TRUE(OnPlaySidebar(run));
  EXPECT_EQ(run.At(0, 0), (Cell{0xB2, 0x0E})) << "board 1's wall";
  EXPECT_EQ(run.At(1, 0), (Cell{0x04, 0x0A})) << "board 1's gem";
  EXPECT_EQ(run.At(2, 2), (Cell{0xB2, 0x0E}));
}

// A world whose player starts dead with a score of 50, and its list.
Files DeadHeroFiles(bool with_list) {
  Files files = kSkipToTitle;
  files.emplace_back("HERO.YRK", WorldFileBytes("HERO", ".YRK", [] {
                       testing::LoadBoardArt({"@"}, kLegend);
                       TheWorld.Info.Health = 0;
                       TheWorld.Info.Score = 50;
                     }));
  if (with_list) {
    HighScoreList list;
    ClearHighScores(list);
    const std::pair<int, const char*> entries[] = {{100, "Ada"}, {50, "Bo"}, {20, "Cy"}};
    for (int i = 0; i < 3; ++i) {
      list[i + 1].Score = static_cast<std::int16_t>(entries[i].first);
      list[i + 1].Name = entries[i].second;
    }
    const auto bytes = EncodeHighScores(list);
    files.emplace_back("HERO.HI", std::string(bytes.begin(), bytes.end()));
  }
  return files;
}

TEST(HighScoreEntryTest, AGameLostWithAScoreEntersTheListBeforeEqualScores) {
  const HeadlessRun run =
      RunHeadless({"HERO", "--keys", "P WAIT:50 ESC WAIT:100 \"Ann\" ENTER WAIT:100"}, DeadHeroFiles(true));
  ASSERT_EQ(run.ExitStatus, 0) << run.Stderr;
  ASSERT_TRUE(run.Files.count("HERO.HI"));
  const std::string& bytes = run.Files.at("HERO.HI");
  ASSERT_EQ(bytes.size(), kHighScoreFileBytes);
  HighScoreList list;
  DecodeHighScores(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), list);
  const std::vector<std::pair<std::string, int>> want{{"Ada", 100}, {"Ann", 50}, {"Bo", 50}, {"Cy", 20}};
  for (std::size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(list[i + 1].Name.View(), want[i].first) << i + 1;
    EXPECT_EQ(list[i + 1].Score, want[i].second) << i + 1;
  }
  EXPECT_EQ(list[5].Score, -1);
  ASSERT_TRUE(run.Screen);
  EXPECT_FALSE(OnPlaySidebar(run)) << "back on the title screen";
}

TEST(HighScoreKeyTest, HShowsTheListOnlyWhenItHasEntries) {
  // The list window takes the P typed after H; without entries P starts a game.
  const std::string keys = "H WAIT:50 P WAIT:100";
  const HeadlessRun listed = RunHeadless({"HERO", "--keys", keys}, DeadHeroFiles(true));
  ASSERT_TRUE(listed.Screen) << listed.Stderr;
  EXPECT_FALSE(OnPlaySidebar(listed));

  const HeadlessRun empty = RunHeadless({"HERO", "--keys", keys}, DeadHeroFiles(false));
  ASSERT_TRUE(empty.Screen) << empty.Stderr;
  EXPECT_TRUE(OnPlaySidebar(empty));
}

// The chooser window in this process, in a directory whose shown name does
// not depend on where the temporary directory is.
class ChooserWindowTest : public testing::TextWindowTest {
 protected:
  void SetUp() override {
    TextWindowTest::SetUp();
    dir_.MakeDir("chooser_golden_directory/GAMES");
    dir_.Write("chooser_golden_directory/TOWN.YRK", "");
    dir_.Write("chooser_golden_directory/cave.yrk", "");
    dir_.Write("chooser_golden_directory/SLOT.SAV", "");
    fs::current_path(dir_.Path() / "chooser_golden_directory");
    IoBufferSize = kIoBufferStartSize;
    AllocateIoBuffer();
    Session.WorldsChooserPosition = 0;
    Session.SavesChooserPosition = 0;
  }
  void TearDown() override {
    ReleaseIoBuffer();
    TextWindowTest::TearDown();
  }
  testing::CurrentTempDir dir_;
};

TEST_F(ChooserWindowTest, TheWorldListMatchesTheGoldenDump) {
  Type({kKeyEscape});
  EXPECT_FALSE(WorldChooser(".YRK"));
  ASSERT_EQ(keys_.seen.size(), 1u);
  const ScreenFrame& shown = keys_.seen[0];
  EXPECT_EQ(Inner(shown, 4), "YRK Worlds: ...chooser_golden_directory");
  EXPECT_EQ(Session.WorldsChooserPosition, 0) << "leaving keeps the position";
  EXPECT_NE(IoBuffer, nullptr) << "the staging buffer is back";
  EXPECT_EQ(CheckGoldenScreen(shown, kGoldenPath), "");
}

TEST_F(ChooserWindowTest, AFileThatDoesNotLoadLeavesTheEmptyWorldAndItsOwnList) {
  SetBlockStoreConfig({});
  BlockStoreInit(true, true);
  TheWorld.BoardCount = 0;
  TheWorld.BoardLen = {};
  NewWorld();
  TheWorld.Info.Name = "Old";
  HighScores[1].Name = "Stale";
  HighScores[1].Score = 900;
  Session.SavesChooserPosition = 2;
  SoundQueue.SoundOn = true;
  // [..], [GAMES], cave (an empty file), TOWN, Exit.
  Type({kKeyDown, kKeyDown, kKeyEnter});
  EXPECT_FALSE(WorldChooser(".YRK"));
  EXPECT_EQ(TheWorld.Info.Name.View(), "Template");
  EXPECT_EQ(TheWorld.BoardCount, 0);
  EXPECT_EQ(HighScores[1].Score, -1) << "the old world's list is gone";
  EXPECT_EQ(Session.WorldsChooserPosition, 3);
  EXPECT_EQ(Session.SavesChooserPosition, 2) << "the positions are kept apart";
  EXPECT_EQ(SoundQueue.PatternBuffer, NotationToPattern("s004x114x9"));
  // The red fill over the board.
  EXPECT_EQ(ScreenCells().Cells[0], (Cell{219, 0x44}));
  FreeBoardSlots();
  TheWorld.BoardCount = 0;
  BlockStoreShutdown();
}

TEST_F(ChooserWindowTest, SavedGamesHaveTheirOwnTitleAndPosition) {
  Session.WorldsChooserPosition = 3;
  Session.SavesChooserPosition = 9;  // beyond the list: brought to its last line
  Type({kKeyEscape});
  EXPECT_FALSE(WorldChooser(".SAV"));
  ASSERT_EQ(keys_.seen.size(), 1u);
  EXPECT_EQ(Inner(keys_.seen[0], 4), "Saved Games: ...chooser_golden_directory");
  EXPECT_EQ(Inner(keys_.seen[0], 13).substr(0, 1), "\xAF");
  EXPECT_NE(Inner(keys_.seen[0], 13).find("Exit"), std::string::npos);
  EXPECT_EQ(Session.WorldsChooserPosition, 3);
  ResetChooserPositions();
  EXPECT_EQ(Session.WorldsChooserPosition, 1);
  EXPECT_EQ(Session.SavesChooserPosition, 1);
}

}  // namespace
}  // namespace yrk::test
