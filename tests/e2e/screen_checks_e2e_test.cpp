// Headless runs as a tool for testing worlds, through the command line: the
// screen written at the stop is the screen as it stands then (prompts and
// windows still open), DUMP: checkpoints in the middle of a run, expected
// screens that pass, fail with a printed diff or are rewritten, and expected
// files that are not dumps.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/board_fixture.h"
#include "support/headless_run.h"
#include "support/world_builder.h"
#include "world/element_defs.h"
#include "world/model.h"

namespace yrk::test {
namespace {

namespace fs = std::filesystem;
using Files = std::vector<std::pair<std::string, std::string>>;

// Many tests here pass this list as it stands; the others copy it and append their own files, so
// the shared constant stays unchanged.
const Files kSkipToTitle = {{"kelpoyrk.cfg", "\nACCESSIBLE\nSKIPTOTITLE\n"}};

std::string DemoWorld() {
  // The full path goes on the command line, so the world does not have to be listed among the
  // run's given files, as HERO.YRK is.
  return (fs::path(YRK_DEMO_DIR) / "DEFAULT.YRK").string();  // packed by the build
}

// A world whose player has no health left and a score of 50: the first
// move of play ends the game and asks for a name for the high scores.
Files DeadHeroFiles() {
  // Built on the first call and kept, since building it goes through the global TheWorld. Health
  // and Score are set before SavedWorldBytes so that the saved bytes carry them.
  static const std::string world = [] {
    testing::BeginWorld("HERO");
    testing::LoadBoardArt({"@"}, {{'@', {PLAYER, 0x1F}}});
    TheWorld.Info.Health = 0;
    TheWorld.Info.Score = 50;
    return testing::SavedWorldBytes("HERO", "yrk_screen_checks_");
  }();
  Files files = kSkipToTitle;
  files.emplace_back("HERO.YRK", world);
  return files;
}

bool ScreenShows(const HeadlessRun& run, const std::string& text) {
  // The text must lie within one row: a phrase broken across two rows is not found.
  for (int y = 0; y < kScreenRows; ++y)
    if (run.Row(y).find(text) != std::string::npos) return true;
  return false;
}

// Keeps what comes before the first empty line, which leaves out the attribute rows. Without an
// empty line find gives npos, and substr then keeps the whole text, so an unusual dump still shows
// up in a failure message.
std::string ScreenOf(const std::string& dump) { return dump.substr(0, dump.find("\n\n")); }

TEST(ScreenAtTheStopTest, APromptOrWindowOpenAtTheStopIsInTheDump) {
  struct Case {
    const char* What;
    std::vector<std::string> Arguments;
    Files Given;
    const char* Shown;
  };
  // The last key of each case opens something and nothing afterwards answers it, so it is still
  // open when the keys run out.
  const Case cases[] = {
      {"the quit question", {"--keys", "Q"}, kSkipToTitle, "Quit YRK? "},
      {"a text window",
       {DemoWorld(), "--keys", "P WAIT:50 DOWN WAIT:30 H WAIT:30"},
       kSkipToTitle,
       "Help for DEFAULT"},
      {"the save prompt",
       {DemoWorld(), "--keys", "P WAIT:50 DOWN WAIT:30 S WAIT:30"},
       kSkipToTitle,
       "Save game:"},
      {"the high-score name box",
       {"HERO", "--keys", "P WAIT:50 ESC WAIT:100"},
       DeadHeroFiles(),
       "Enter your name:"},
      {"the chooser", {"--keys", "W WAIT:30"}, kSkipToTitle, "YRK Worlds"},
  };
  for (const Case& c : cases) {
    // The case is const, so its arguments are copied before the options common to the cases are
    // added.
    std::vector<std::string> arguments = c.Arguments;
    arguments.insert(arguments.end(), {"--seed", "1", "--screenshot", "stop.png"});
    const HeadlessRun run = RunHeadless(arguments, c.Given);
    EXPECT_EQ(run.ExitStatus, 0) << c.What << ": " << run.Stderr;
    ASSERT_TRUE(run.Screen) << c.What << ": " << run.Stderr;
    EXPECT_TRUE(ScreenShows(run, c.Shown)) << c.What << " is not in the dump:\n" << ScreenOf(run.DumpText);
    EXPECT_TRUE(run.Files.count("stop.png")) << c.What << ": the screenshot was written";
  }
}

TEST(ScreenAtTheStopTest, ARunThatQuitsBeforeItsStopDumpsTheScreenAtExit) {
  // Q Y ends the program long before the stop: the dump is the last screen.
  const HeadlessRun run = RunHeadless({"--keys", "Q WAIT:20 Y WAIT:500"}, kSkipToTitle);
  EXPECT_EQ(run.ExitStatus, 0) << run.Stderr;
  ASSERT_TRUE(run.Screen) << run.Stderr;
  // The question was on screen after Q, so its absence shows that the dump was taken after the Y
  // and not left over from an earlier moment.
  EXPECT_FALSE(ScreenShows(run, "Quit YRK?"));
}

TEST(CheckpointTest, DumpsInTheMiddleOfARunShowTheScreenThenAndTheRunGoesOn) {
  // The first dump falls while the question is open, and ESC then answers it with no. If ESC had
  // ended the program, or a dump had stopped the run, the closing P would not bring up the play
  // sidebar checked at the end.
  const HeadlessRun run = RunHeadless(
      {"--seed", "1", "--keys", "Q WAIT:30 DUMP:asked.txt ESC WAIT:30 DUMP:answered.txt P WAIT:50"},
      kSkipToTitle);
  EXPECT_EQ(run.ExitStatus, 0) << run.Stderr;
  EXPECT_EQ(run.Stderr, "");
  // Both files are asserted first because at() throws on a missing name, which would hide the
  // error text.
  ASSERT_TRUE(run.Files.count("asked.txt") && run.Files.count("answered.txt")) << run.Stderr;
  const std::string asked = ScreenOf(run.Files.at("asked.txt"));
  const std::string answered = ScreenOf(run.Files.at("answered.txt"));
  EXPECT_NE(asked.find("Quit YRK? "), std::string::npos) << asked;
  EXPECT_EQ(answered.find("Quit YRK? "), std::string::npos) << answered;
  EXPECT_NE(answered.find("Pick a command:"), std::string::npos) << answered;
  // The P typed after the checkpoints started the game.
  ASSERT_TRUE(run.Screen);
  EXPECT_EQ(run.Row(7, 64, 8), " Health:");
}

TEST(CheckpointTest, ADumpThatCannotBeWrittenIsReportedWithStatus1) {
  const HeadlessRun run = RunHeadless({"--keys", "WAIT:20 DUMP:no_such_dir/x.txt"}, kSkipToTitle);
  EXPECT_EQ(run.ExitStatus, 1);
  // WAIT counts hundredths of a second, so WAIT:20 puts the checkpoint at 0.20 s. The folder is
  // not among the given files, so the dump cannot be created.
  EXPECT_NE(run.Stderr.find("DUMP:no_such_dir/x.txt at 0.20 s: cannot create no_such_dir/x.txt"),
            std::string::npos)
      << run.Stderr;
  EXPECT_TRUE(run.Screen) << "the stop's dump is still written";
}

// The title screen of the empty world and the same screen with the quit
// question open, as dumps written by the program.
struct TitleDumps {
  std::string Title, Asked;
};

// The program runs once, on the first call, and later tests share the result. A failed check
// inside the initialiser is therefore reported under whichever test called first.
const TitleDumps& Dumps() {
  static const TitleDumps dumps = [] {
    // Tests that compare against these dumps must use the same seed and the same waits, WAIT:20
    // before the title and Q WAIT:30 before the question, so that both screens are taken at the
    // same moment.
    const HeadlessRun run = RunHeadless(
        {"--seed", "1", "--keys", "WAIT:20 DUMP:title.txt Q WAIT:30 DUMP:asked.txt"}, kSkipToTitle);
    EXPECT_EQ(run.ExitStatus, 0) << run.Stderr;
    // A missing dump becomes an empty string instead of an exception. The program refuses an empty
    // expected file, so the tests that rely on it still fail.
    return TitleDumps{run.Files.count("title.txt") ? run.Files.at("title.txt") : "",
                      run.Files.count("asked.txt") ? run.Files.at("asked.txt") : ""};
  }();
  return dumps;
}

TEST(ExpectedScreenTest, AMatchingScreenPassesQuietly) {
  Files files = kSkipToTitle;
  files.emplace_back("title.txt", Dumps().Title);
  files.emplace_back("asked.txt", Dumps().Asked);
  // asked.txt is used twice, by the last checkpoint and again by the comparison at the stop.
  const HeadlessRun run =
      RunHeadless({"--seed", "1", "--keys", "WAIT:20 EXPECT:title.txt Q WAIT:30 EXPECT:asked.txt",
                   "--expect-screen", "asked.txt"},
                  files);
  EXPECT_EQ(run.ExitStatus, 0) << run.Stderr;
  EXPECT_EQ(run.Stderr, "");
}

TEST(ExpectedScreenTest, AScreenThatDiffersPrintsTheRowsAndExits4) {
  Files files = kSkipToTitle;
  files.emplace_back("title.txt", Dumps().Title);
  // The checkpoint before Q passes; the stop, with the question open, fails.
  const HeadlessRun run = RunHeadless(
      {"--seed", "1", "--keys", "WAIT:20 EXPECT:title.txt Q WAIT:30", "--expect-screen", "title.txt"}, files);
  EXPECT_EQ(run.ExitStatus, 4) << run.Stderr;
  // Row and columns count from 0. Border, 58 blanks, border and line fill columns 0 to 60, and a
  // blank fills 61, so "Pick a command:" covers 62 to 76: hence 62 blanks before the 15 carets.
  // The border characters are three bytes each in UTF-8 but one column wide, so byte offsets do
  // not match columns.
  const std::string want =
      "yrk: --expect-screen title.txt at the stop: the screen differs from title.txt in 1 row\n"
      "row 5:\n"
      "  expected  |\xE2\x96\x93" +
      std::string(58, ' ') +
      "\xE2\x96\x93\xE2\x94\x82 Pick a command:   |\n"
      "  actual    |\xE2\x96\x93" +
      std::string(58, ' ') +
      "\xE2\x96\x93\xE2\x94\x82  Quit YRK? _      |\n"
      "  attribute |" +
      std::string(62, ' ') + std::string(15, '^') + "\n";
  // Only the start is compared, because the list of attribute changes follows it.
  EXPECT_EQ(run.Stderr.substr(0, want.size()), want) << run.Stderr;
  // "Quit YRK? " with its closing blank is ten characters from column 63, which gives 63-72.
  EXPECT_NE(run.Stderr.find("  columns 63-72: attribute 1C expected, 1F actual\n"), std::string::npos)
      << run.Stderr;
  // The two comparisons are the checkpoint that passed and the stop that failed.
  EXPECT_NE(run.Stderr.find("yrk: 1 of 2 screen comparisons failed\n"), std::string::npos) << run.Stderr;
  EXPECT_EQ(run.Stderr.find("EXPECT:title.txt at"), std::string::npos) << "the checkpoint passed";
  EXPECT_EQ(run.DumpText, Dumps().Asked) << "the dump is the screen compared";
}

TEST(ExpectedScreenTest, ACheckpointTheRunNeverReachesFails) {
  Files files = kSkipToTitle;
  files.emplace_back("title.txt", Dumps().Title);
  // The run stops at 30 hundredths, before the checkpoint at 50. An unreached checkpoint must
  // count as a failure, or a run cut short would pass without comparing anything.
  const HeadlessRun run = RunHeadless({"--max-time", "30", "--keys", "WAIT:50 EXPECT:title.txt"}, files);
  EXPECT_EQ(run.ExitStatus, 4) << run.Stderr;
  EXPECT_NE(run.Stderr.find("EXPECT:title.txt at 0.50 s was not reached"), std::string::npos) << run.Stderr;
}

TEST(ExpectedScreenTest, UpdateExpectedRewritesTheFilesInsteadOfComparing) {
  Files files = kSkipToTitle;
  files.emplace_back("stop.txt", Dumps().Title);  // stale: the question is open at the stop
  files.emplace_back("title.txt", "not a dump");  // not even read when updating
  const HeadlessRun run = RunHeadless({"--seed", "1", "--keys", "WAIT:20 EXPECT:title.txt Q WAIT:30",
                                       "--expect-screen", "stop.txt", "--update-expected"},
                                      files);
  EXPECT_EQ(run.ExitStatus, 0) << run.Stderr;
  EXPECT_EQ(run.Stderr, "");
  // The file went in holding the title screen, so equality with the other dump proves that it was
  // rewritten.
  EXPECT_EQ(run.Files.at("stop.txt"), Dumps().Asked);
  EXPECT_EQ(run.Files.at("title.txt"), Dumps().Title);
}

TEST(ExpectedScreenTest, AnExpectedFileThatIsNotADumpRefusesTheRunInOneLine) {
  const std::string& good = Dumps().Title;
  std::string bad_hex = good;
  // The dump ends in a newline, so the byte before it is the last hex digit of the last attribute
  // row. 'g' is the first letter past the hex digits.
  bad_hex[bad_hex.size() - 2] = 'g';
  struct Case {
    const char* What;
    std::string Content;
    bool Missing;  // no file at all
    const char* Reason;
  };
  // Each reason is particular to its case, so a file refused on other grounds fails the test. The
  // large file is no dump either, yet its size is what must be reported.
  const Case cases[] = {
      {"missing", "", true, "cannot be read"},
      {"empty", "", false, "character row 0 is missing"},
      {"cut short", good.substr(0, good.size() / 2), false, "is not a screen dump"},
      {"a bad hex digit", bad_hex, false, "not a hex digit"},
      {"text after the end", good + "x\n", false, "text follows the last attribute row"},
      {"too large", std::string(100000, 'x'), false, "too large"},
  };
  for (const Case& c : cases) {
    // An expected file can be named by an option or by a key token, and both must be checked
    // before play starts.
    for (const bool as_token : {false, true}) {
      Files files = kSkipToTitle;
      // Missing and empty have the same Content, so the flag alone decides whether a file exists.
      if (!c.Missing) files.emplace_back("want.txt", c.Content);
      const std::vector<std::string> arguments =
          as_token ? std::vector<std::string>{"--keys", "WAIT:20 EXPECT:want.txt"}
                   : std::vector<std::string>{"--expect-screen", "want.txt"};
      const HeadlessRun run = RunHeadless(arguments, files);
      const std::string what = std::string(c.What) + (as_token ? " (EXPECT:)" : " (--expect-screen)");
      // Status 2 means the run was refused, as against 4 for a failed comparison and 1 for a dump
      // that could not be written.
      EXPECT_EQ(run.ExitStatus, 2) << what << ": " << run.Stderr;
      EXPECT_TRUE(run.Stderr.starts_with("yrk: the expected screen want.txt ")) << what << ": " << run.Stderr;
      EXPECT_NE(run.Stderr.find(c.Reason), std::string::npos) << what << ": " << run.Stderr;
      // The first newline must also be the last character, so there is exactly one line. Empty
      // output would satisfy this too, as both sides would be npos, but the starts_with check
      // rules that out.
      EXPECT_EQ(run.Stderr.find('\n'), run.Stderr.size() - 1) << what << ": one line: " << run.Stderr;
      EXPECT_FALSE(run.Screen) << what << ": the run was refused before it started";
    }
  }
}

}  // namespace
}  // namespace yrk::test
