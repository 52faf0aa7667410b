/*
 * Runs the file chooser on a small known directory tree with keys queued beforehand, then checks
 * the chosen name, the line position and the current directory. Lines count from 1: directories
 * first, then files, then Exit. The fixture records one screen frame for each key the chooser
 * reads, so keys_.seen[n] shows the window just before key n takes effect. The chooser changes the
 * process's current directory, which is why the tests compare it with here_.
 */
#include "textwin/chooser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "temp_dir.h"
#include "textwin_fixture.h"

namespace yrk::testing {
namespace {

namespace fs = std::filesystem;

TEST(Chooser, TitleShowsTheEndOfALongDirectory) {
  EXPECT_EQ(ChooserTitle("YRK Worlds", "/home/games"), "YRK Worlds: /home/games");
  const std::string thirty = "/abcdefghijklmnopqrstuvwxyz123";
  ASSERT_EQ(thirty.size(), 30u);
  // The 30-character path loses its first 6 and shows the last 24 behind the dots; the path of
  // exactly 24 below stays whole.
  EXPECT_EQ(ChooserTitle("Saved Games", thirty), "Saved Games: ...fghijklmnopqrstuvwxyz123");
  EXPECT_EQ(ChooserTitle(std::string(40, 't'), thirty).size(), kTextWindowTitleLen);
  EXPECT_EQ(ChooserTitle("T", std::string(24, 'd')), "T: " + std::string(24, 'd'));
}

class ChooserTest : public TextWindowTest {
 protected:
  void SetUp() override {
    TextWindowTest::SetUp();
    // Taken after the temporary directory has become current, in the form current_path gives, so
    // later comparisons match as text.
    here_ = fs::current_path().string();
    dir_.MakeDir("GAMES");
    dir_.MakeDir("archive");
    dir_.MakeDir("ship.yrk");  // a directory, listed as one
    dir_.MakeDir(".hidden");
    dir_.Write("town.YRK", "");
    // This name and the next differ only in case, so the tests need a file system that tells them
    // apart.
    dir_.Write("CAVE.YRK", "");
    dir_.Write("cave.yrk", "");
    dir_.Write("Bay.Yrk", "");
    dir_.Write("notes.txt", "");
    dir_.Write(".secret.yrk", "");
    dir_.Write("save.SAV", "");
    dir_.Write("GAMES/deep.yrk", "");
  }
  // The text of window rows first_row.. from column 9, without the blanks
  // around it.
  std::vector<std::string> ShownLines(const ScreenFrame& frame, int first_row, int count) {
    std::vector<std::string> out;
    for (int row = first_row; row < first_row + count; ++row) {
      std::string text = Text(frame, 9, row, 42);
      // On a blank row the search gives npos, and npos + 1 wraps to 0, so the whole text is erased
      // and the row yields an empty string.
      text.erase(text.find_last_not_of(' ') + 1);
      text.erase(0, text.find_first_not_of(' '));
      out.push_back(text);
    }
    return out;
  }

  CurrentTempDir dir_;
  std::string here_;
};

TEST_F(ChooserTest, ListsDirectoriesThenFilesSortedIgnoringCase) {
  // The extension matches in any case and is cut from the names. Names that start with a dot are
  // left out, apart from the way up, and ship.yrk counts as a directory despite its ending.
  const ChooserListing listing = ListChooserDirectory(".", ".YRK");
  EXPECT_EQ(listing.Directories, (std::vector<std::string>{"..", "archive", "GAMES", "ship.yrk"}));
  EXPECT_EQ(listing.Files, (std::vector<std::string>{"Bay", "CAVE", "cave", "town"}));
  EXPECT_EQ(ListChooserDirectory(".", ".sav").Files, (std::vector<std::string>{"save"}));
  // A directory that cannot be read gives an empty list and no exception.
  EXPECT_TRUE(ListChooserDirectory("missing-dir", ".YRK").Files.empty());
  // At the root no way up is offered.
  const ChooserListing root = ListChooserDirectory("/", ".YRK");
  ASSERT_FALSE(root.Directories.empty());
  EXPECT_NE(root.Directories.front(), "..");
}

TEST_F(ChooserTest, WindowShowsLinksFilesAndExitAndEscRestoresTheDirectory) {
  // The old text shows that Esc clears the result and does not just leave it alone.
  std::string result = "stale";
  std::int16_t position = 0;
  // Keys are queued first because ChooseFile does not return until the window closes.
  Type({kKeyEscape});
  ChooseFile(result, "YRK Worlds", ".YRK", position);
  EXPECT_EQ(result, "");
  EXPECT_EQ(position, 0);
  ASSERT_EQ(keys_.seen.size(), 1u);
  const ScreenFrame& shown = keys_.seen[0];
  EXPECT_EQ(Inner(shown, 4), ChooserTitle("YRK Worlds", here_));
  // Position 0 is brought to line 1 (row 13).
  EXPECT_EQ(ShownLines(shown, 13, 8),
            (std::vector<std::string>{"\x10  [..]", "\x10  [archive]", "\x10  [GAMES]",
                                      "\x10  [ship.yrk]", "Bay", "CAVE", "cave", "town"}));
  EXPECT_EQ(fs::current_path().string(), here_);
}

TEST_F(ChooserTest, ChoosingAFileGivesItsNameAndLine) {
  std::string result;
  std::int16_t position = 3;
  int resets = 0;
  // The callback captures nothing, so it reaches the local count through a static pointer.
  static int* counter = nullptr;
  counter = &resets;
  // Line 3 is GAMES; two down is Bay (line 5), one more is CAVE.
  Type({kKeyDown, kKeyDown, kKeyDown, kKeyEnter});
  ChooseFile(result, "YRK Worlds", ".YRK", position, [] { ++*counter; });
  EXPECT_EQ(result, "CAVE");
  EXPECT_EQ(position, 6);
  // The callback belongs to a change of directory, and none happens here.
  EXPECT_EQ(resets, 0);
  EXPECT_EQ(fs::current_path().string(), here_);
}

TEST_F(ChooserTest, WalkingIntoADirectoryAndChoosingThere) {
  std::string result;
  std::int16_t position = 3;
  static int resets = 0;
  // A static keeps its value when the test is repeated in one process, so it is set back each
  // time.
  resets = 0;
  // Enter on GAMES; there: [..], deep, Exit, still at position 3 (Exit).
  // Up to deep, Enter.
  Type({kKeyEnter, kKeyUp, kKeyEnter});
  ChooseFile(result, "YRK Worlds", ".YRK", position, [] { ++resets; });
  EXPECT_EQ(result, "deep");
  EXPECT_EQ(position, 2);
  EXPECT_EQ(resets, 1);
  // Choosing a file leaves its directory current, so the bare name deep can be opened; Exit and
  // Esc go back to the start.
  EXPECT_EQ(fs::current_path(), fs::path(here_) / "GAMES");
  ASSERT_EQ(keys_.seen.size(), 3u);
  EXPECT_EQ(Inner(keys_.seen[1], 4), ChooserTitle("YRK Worlds", here_ + "/GAMES"));
}

TEST_F(ChooserTest, ExitInAnotherDirectoryRestoresTheStart) {
  std::string result;
  std::int16_t position = 3;
  // Into GAMES, then Enter on Exit (line 3 there).
  Type({kKeyEnter, kKeyEnter});
  ChooseFile(result, "YRK Worlds", ".YRK", position);
  EXPECT_EQ(result, "");
  EXPECT_EQ(position, 3);
  EXPECT_EQ(fs::current_path().string(), here_);
}

TEST_F(ChooserTest, APositionBeyondTheListStartsOnExit) {
  std::string result = "x";
  std::int16_t position = 500;
  Type({kKeyEnter});
  ChooseFile(result, "Saved Games", ".SAV", position);
  EXPECT_EQ(result, "");
  ASSERT_EQ(keys_.seen.size(), 1u);
  EXPECT_EQ(ShownLines(keys_.seen[0], 13, 1), (std::vector<std::string>{"Exit"}));
  EXPECT_EQ(ShownLines(keys_.seen[0], 12, 1), (std::vector<std::string>{"save"}));
}

TEST_F(ChooserTest, OddNamesAreChosenByLineNotByTheirText) {
  dir_.MakeDir("-games");
  dir_.Write("!-x.sav", "");
  std::string result;
  std::int16_t position = 1;
  // Lines: [..], [-games], [archive], [GAMES], [ship.yrk], " !-x", save,
  // Exit. Into -games, Enter on its [..] to come back, then the odd file.
  Type({kKeyDown, kKeyEnter, kKeyEnter, kKeyDown, kKeyDown, kKeyDown, kKeyDown, kKeyDown,
        kKeyEnter});
  ChooseFile(result, "Saved Games", ".SAV", position);
  ASSERT_EQ(keys_.seen.size(), 9u);
  EXPECT_EQ(ShownLines(keys_.seen[1], 12, 2),
            (std::vector<std::string>{"\x10  [..]", "\x10  [-games]"}));
  // ShownLines strips the blank put before the name in the window; the result must be the real
  // file name.
  EXPECT_EQ(ShownLines(keys_.seen[8], 13, 1), (std::vector<std::string>{"!-x"}));
  EXPECT_EQ(result, "!-x");
  EXPECT_EQ(fs::current_path().string(), here_);
}

TEST_F(ChooserTest, FileExistsOnlyForReadableFiles) {
  EXPECT_TRUE(FileExists("town.YRK"));
  EXPECT_FALSE(FileExists("town.yrk"));  // exact name on this system
  EXPECT_FALSE(FileExists("GAMES"));
  EXPECT_FALSE(FileExists("missing"));
  EXPECT_FALSE(FileExists(""));
  // 300 characters exceed the usual 255-byte limit for a file name, so the system reports an
  // error, which must count as not found.
  EXPECT_FALSE(FileExists(std::string(300, 'a')));
}

}  // namespace
}  // namespace yrk::testing
