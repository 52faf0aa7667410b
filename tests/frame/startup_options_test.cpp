// The start-up file kelpoyrk.cfg and the start-up questions, run in a
// temporary working directory on the headless platform.
#include "frame/startup_options.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "input/input.h"
#include "platform/headless/headless_platform.h"
#include "platform/key_script.h"
#include "video/console.h"
#include "video/video.h"
#include "world/play_state.h"
#include "world/session.h"

namespace yrk {
namespace {

namespace fs = std::filesystem;

// These are looked up on the screen character by character, so the spacing must match what the
// program prints.
constexpr const char* kNeuromotorQuestion = "  Neuromotor Assist:  Y)es N)o ?";
constexpr const char* kSoundQuestion = "  Sound Style:  S)ounds V)isual+Sounds ?";
constexpr const char* kKeysQuestion = "  Keys and Doors:  D)istinct  G)eneric ?";
constexpr const char* kControllerQuestion = "Game controller:";
constexpr const char* kVideoQuestion = "Video mode:";

// Gives each test an empty working folder, because the options are read from kelpoyrk.cfg in the
// current one. A test writes that file or leaves it out, calls Run with its keys, and then looks
// at Session, Play and the captured screen.
class StartupOptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_dir_ = fs::current_path();
    // The random seed and the test name go into the folder name, so two tests do not share a
    // folder. What an earlier run may have left there is removed first.
    dir_ = fs::temp_directory_path() /
           ("yrk_startup_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
  }
  void TearDown() override {
    // The fixture still owns the platform here. The global pointer is cleared before the platform
    // is destroyed along with the fixture.
    SetCurrentPlatform(nullptr);
    // The working folder is changed back before its removal, so the process is never left in a
    // folder that is gone.
    fs::current_path(old_dir_);
    fs::remove_all(dir_);
  }

  static void WriteFile(const std::string& name, const std::string& text) {
    // The stream is a temporary and closes at the end of the statement, so the file is complete on
    // return. Binary mode leaves the \r\n of the cases as they are.
    std::ofstream(name, std::ios::binary) << text;
  }

  // Runs the options screen with the key script; the screen as it was at
  // the last key wait is kept in seen_.
  void Run(std::string_view keys) {
    FrontendOptions frontend;
    std::string error;
    ASSERT_TRUE(ParseKeyScript(keys, &frontend.Keys, &error)) << error;
    platform_ = std::make_unique<HeadlessPlatform>(frontend);
    SetCurrentPlatform(platform_.get());
    SetModelledBiosMode(3);
    ScreenInit();
    ControlsStartup();
    // Run may be called many times in one test, so the globals that the options change are set
    // back each time. A tick speed of 4 and the name "FROMARGS" are what a test finds again when
    // the file changed nothing.
    Console = ConsoleState{};
    Session.QuitRequested = false;
    Session.StartupOptions = StartupOptionSet{};
    Play.TickSpeed = 4;
    Session.StartupWorldName = "FROMARGS";
    RunStartupOptions();
    ScreenPresent();
    seen_.clear();
    // The screen becomes one string, row by row, with a newline after each row so that no text
    // matches across two rows. A text higher on the screen therefore has a smaller offset, and the
    // order of the questions can be compared through Where.
    for (int y = 0; y < kScreenRows; ++y) {
      for (int x = 0; x < kScreenColumns; ++x)
        seen_ += static_cast<char>(platform_->LastFrame().Cells[y * kScreenColumns + x].Char);
      seen_ += '\n';
    }
  }

  bool Shown(std::string_view text) const { return seen_.find(text) != std::string::npos; }
  // A text that is not on the screen gives npos, which is greater than any real offset.
  std::size_t Where(std::string_view text) const { return seen_.find(text); }

  fs::path old_dir_, dir_;
  std::unique_ptr<HeadlessPlatform> platform_;
  std::string seen_;
};

TEST_F(StartupOptionsTest, WithoutAFileOnlyTheMachineQuestionsAreAsked) {
  // K answers the controller question and C the video question.
  Run("K C");
  EXPECT_FALSE(Session.QuitRequested);
  EXPECT_FALSE(Shown("Neuromotor"));
  EXPECT_TRUE(Shown(kControllerQuestion));
  EXPECT_TRUE(Shown(kVideoQuestion));
  EXPECT_LT(Where(kControllerQuestion), Where(kVideoQuestion));
  EXPECT_EQ(Play.TickSpeed, 4);
  EXPECT_FALSE(Session.StartupOptions.NeuromotorAssist || Session.StartupOptions.VisualSound ||
               Session.StartupOptions.KeyShapes || Session.StartupOptions.SkipToTitle);
  EXPECT_EQ(Session.StartupWorldName.Str(), "FROMARGS");
  EXPECT_EQ(Console.WindowTop, 0) << "the console window is the whole screen again";
  EXPECT_EQ(Console.WindowBottom, kScreenRows - 1);
}

// Small letters count as answers too, and keys that do not fit are passed over. In "x y z s q d"
// the answers are y, s and d: assist on, plain sounds, and distinct keys.
TEST_F(StartupOptionsTest, AccessibleWithAnEmptyThirdLineAsksThreeQuestions) {
  struct Case {
    const char* keys;
    bool assist, visual, shapes;
  };
  const Case cases[] = {
      {"Y V D K C", true, true, true},
      {"n s g K C", false, false, false},
      {"x y z s q d K C", true, false, true},  // other keys are not answers
      {"ESC ESC ESC K C", false, false, false},  // Esc is a no, not an abort
  };
  for (const Case& c : cases) {
    // The first line is empty and names no world. The empty third line is what brings up the
    // questions, and SKIPTOTITLE in the fourth is then ignored.
    WriteFile("kelpoyrk.cfg", "\r\nACCESSIBLE\r\n\r\nSKIPTOTITLE\r\n");
    Run(c.keys);
    EXPECT_FALSE(Session.QuitRequested) << c.keys;
    EXPECT_EQ(Session.StartupOptions.NeuromotorAssist, c.assist) << c.keys;
    EXPECT_EQ(Session.StartupOptions.VisualSound, c.visual) << c.keys;
    EXPECT_EQ(Session.StartupOptions.KeyShapes, c.shapes) << c.keys;
    EXPECT_FALSE(Session.StartupOptions.SkipToTitle) << c.keys << ": the later lines are not read";
    EXPECT_EQ(Play.TickSpeed, 4) << c.keys;
    ASSERT_TRUE(Shown(kNeuromotorQuestion)) << seen_;
    EXPECT_LT(Where(kNeuromotorQuestion), Where(kSoundQuestion));
    EXPECT_LT(Where(kSoundQuestion), Where(kKeysQuestion));
    EXPECT_LT(Where(kKeysQuestion), Where(kControllerQuestion));
    EXPECT_LT(Where(kControllerQuestion), Where(kVideoQuestion));
  }
}

TEST_F(StartupOptionsTest, OptionWordsOfLinesThreeToSix) {
  struct Case {
    const char* file;
    int speed;
    bool assist, visual, shapes, skip;
  };
  const Case cases[] = {
      {"\nACCESSIBLE\nSKIPTOTITLE\nSPEED 9\n", 8, false, false, false, true},
      {"\nACCESSIBLE\nNEUROMOTORASSIST\nVISUALSOUND\nKEYSHAPES\nSKIPTOTITLE", 4, true, true, true, true},
      {"\nACCESSIBLE\nSKIPTOTITLE\nSPEED 1\n", 0, false, false, false, true},
      {"\nACCESSIBLE\nSKIPTOTITLE\nspeed 1\n", 4, false, false, false, true},
      {"\nACCESSIBLE\nSKIPTOTITLE\nSPEED 0\n", 4, false, false, false, true},
      {"\nACCESSIBLE\nSKIPTOTITLE\n SPEED 3\nvisualsound\n", 4, false, false, false, true},
      {"\nACCESSIBLE\nSKIPTOTITLE\n\n\n\nKEYSHAPES\n", 4, false, false, false, true},  // line 7
      {"\naccessible\nSKIPTOTITLE\nSPEED 2\n", 4, false, false, false, false},
  };
  for (const Case& c : cases) {
    WriteFile("kelpoyrk.cfg", c.file);
    const bool skip = c.skip;
    // With SKIPTOTITLE no keys are supplied at all. A wait for a key would then end as a quit, so
    // the check on QuitRequested also shows that nothing was asked.
    Run(skip ? "" : "K C");
    EXPECT_FALSE(Session.QuitRequested) << c.file;
    EXPECT_EQ(Play.TickSpeed, c.speed) << c.file;
    EXPECT_EQ(Session.StartupOptions.NeuromotorAssist, c.assist) << c.file;
    EXPECT_EQ(Session.StartupOptions.VisualSound, c.visual) << c.file;
    EXPECT_EQ(Session.StartupOptions.KeyShapes, c.shapes) << c.file;
    EXPECT_EQ(Session.StartupOptions.SkipToTitle, c.skip) << c.file;
    EXPECT_FALSE(Shown("Neuromotor")) << c.file;
    EXPECT_EQ(Shown(kControllerQuestion) || Shown(kVideoQuestion), !c.skip)
        << c.file << ": SKIPTOTITLE reaches the title without a key";
  }
}

// An empty first line leaves the name from the command line in place. The name is taken as
// written, with its ending and without the line end.
TEST_F(StartupOptionsTest, FirstLineReplacesTheWorldOfTheCommandLine) {
  struct Case {
    const char* file;
    const char* world;
  };
  const Case cases[] = {
      {"TOWN\n", "TOWN"},
      {"\nACCESSIBLE\nSKIPTOTITLE\n", "FROMARGS"},
      {"cave.yrk\r\n", "cave.yrk"},
  };
  for (const Case& c : cases) {
    WriteFile("kelpoyrk.cfg", c.file);
    Run("K C");
    EXPECT_EQ(Session.StartupWorldName.Str(), c.world) << c.file;
  }
  WriteFile("kelpoyrk.cfg", std::string(80, 'w') + "\n");
  Run("K C");
  EXPECT_EQ(Session.StartupWorldName.Str(), std::string(50, 'w')) << "lines are read up to 50 characters";
}

// The file is written in capitals here, although the other tests use small letters. SPEED 3 gives
// a tick speed of 2, which proves that the contents were read too.
TEST_F(StartupOptionsTest, FileNameIsFoundWhateverItsCase) {
  WriteFile("KELPOYRK.CFG", "\nACCESSIBLE\nSKIPTOTITLE\nSPEED 3\n");
  Run("");
  EXPECT_TRUE(Session.StartupOptions.SkipToTitle);
  EXPECT_EQ(Play.TickSpeed, 2);
}

TEST_F(StartupOptionsTest, EscAtTheMachineQuestionsEndsTheProgram) {
  struct Case {
    const char* keys;
    bool video_asked;
  };
  // "K ESC" gets past the controller question, so the video question is on the screen as well. A
  // script without keys ends at the first question, just like Esc.
  const Case cases[] = {{"ESC", false}, {"K ESC", true}, {"", false}};
  for (const Case& c : cases) {
    Run(c.keys);
    EXPECT_TRUE(Session.QuitRequested) << c.keys;
    EXPECT_EQ(Shown(kVideoQuestion), c.video_asked) << c.keys;
    EXPECT_EQ(Console.WindowTop, 0) << c.keys << ": the shutdown clears the whole screen";
  }
}

TEST(StartupFileTest, LinesAreCutAndMissingLinesAreEmpty) {
  // The fourth line has 60 characters and keeps 50. The ten that are cut off do not become a line
  // of their own, or "f" would not be the sixth line.
  const StartupFileLines lines = StartupLinesFromText("a\r\n\nccc\n" + std::string(60, 'd') + "\ne\nf\ng\n");
  EXPECT_EQ(lines[0], "a");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "ccc");
  EXPECT_EQ(lines[3], std::string(50, 'd'));
  EXPECT_EQ(lines[5], "f");
  // A last line without a newline counts as well, and the lines after it are empty.
  const StartupFileLines short_file = StartupLinesFromText("only");
  EXPECT_EQ(short_file[0], "only");
  for (int i = 1; i < kStartupFileLines; ++i) EXPECT_EQ(short_file[static_cast<std::size_t>(i)], "");
  // A file that cannot be found reads like an empty one, so the caller needs no case of its own
  // for it.
  const StartupFileLines missing = ReadStartupFile("/nonexistent/kelpoyrk.cfg");
  for (const std::string& line : missing) EXPECT_EQ(line, "");
}

}  // namespace
}  // namespace yrk
