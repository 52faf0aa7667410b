// The high-score list: the .HI file's layout and odd lengths, the place a new
// score takes, the list window (golden dump) and the name box of a new entry.
#include "game/high_scores.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/screen_dump.h"
#include "support/board_fixture.h"
#include "support/golden_screen.h"
#include "textwin/temp_dir.h"
#include "textwin/textwin_fixture.h"
#include "world/atomic_file.h"
#include "world/element_defs.h"
#include "world/file_places.h"

namespace yrk::testing {
namespace {

namespace fs = std::filesystem;

// The macro has to expand to a string literal, since the two parts are joined at compile time.
const char* const kGoldenPath = YRK_GOLDEN_DIR "/high_scores.txt";

// Scores and names, best first; the rest of the list empty.
HighScoreList MakeList(const std::vector<std::pair<int, std::string>>& entries) {
  // Entries count from 1, so the first pair goes to list[1]. Slots not given keep what
  // ClearHighScores left there, a score of -1 and no name.
  HighScoreList list;
  ClearHighScores(list);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    list[i + 1].Score = static_cast<std::int16_t>(entries[i].first);
    list[i + 1].Name = entries[i].second;
  }
  return list;
}

// A file that cannot be opened reads as an empty string, so ListFromFile then returns an empty
// list instead of failing.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

HighScoreList ListFromFile(const fs::path& path) {
  const std::string bytes = ReadFile(path);
  HighScoreList list;
  DecodeHighScores(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), list);
  return list;
}

TEST(HighScoreFile, EntriesRoundTripByteForByte) {
  // Covers the extremes of an entry: a name that fills all 50 characters, a negative score, an
  // empty name and, in the last slot, the lowest 16-bit score.
  HighScoreList list = MakeList({{32000, "Alice"}, {-2, std::string(50, 'n')}, {258, ""}});
  list[30].Score = -32768;
  list[30].Name = "last";
  const auto bytes = EncodeHighScores(list);
  // Entry 1 at offset 0: length 5, "Alice", then the score at byte 51.
  EXPECT_EQ(bytes[0], 5);
  EXPECT_EQ(bytes[1], 'A');
  // An entry takes 53 bytes: the length, 50 for the name and 2 for the score, low byte first.
  // 32000 is 7D00h, so 00h comes before 7Dh.
  EXPECT_EQ(bytes[51], 32000 & 0xFF);
  EXPECT_EQ(bytes[52], 32000 >> 8);
  // Entry 3's score 258 is 02h 01h.
  EXPECT_EQ(bytes[2 * 53 + 51], 2);
  EXPECT_EQ(bytes[2 * 53 + 52], 1);
  HighScoreList back;
  DecodeHighScores(bytes.data(), bytes.size(), back);
  for (int i = 1; i <= kHighScoreCount; ++i) {
    EXPECT_EQ(back[i].Name.View(), list[i].Name.View()) << i;
    EXPECT_EQ(back[i].Score, list[i].Score) << i;
  }
  // Encoding the decoded list again must give the same bytes, which also covers whatever fills the
  // space after short names.
  EXPECT_EQ(EncodeHighScores(back), bytes);
}

TEST(HighScoreFile, FilesOfOtherLengthsYieldTheirCompleteEntries) {
  HighScoreList full;
  for (int i = 1; i <= kHighScoreCount; ++i) {
    full[i].Name = "P" + std::to_string(i);
    full[i].Score = static_cast<std::int16_t>(1000 - i);
  }
  const auto stored = EncodeHighScores(full);
  std::vector<std::uint8_t> bytes(stored.begin(), stored.end());
  bytes.resize(2000, 0xEE);  // a longer file: the tail is ignored
  struct Case {
    std::size_t len;
    int entries;
  };
  // Only whole entries count, len / 53 and at most 30. 1589 bytes hold 29 entries, and one byte
  // more completes the thirtieth.
  for (const Case c : {Case{0, 0}, {52, 0}, {53, 1}, {54, 1}, {1589, 29}, {1590, 30}, {2000, 30}}) {
    HighScoreList list;
    DecodeHighScores(bytes.data(), c.len, list);
    for (int i = 1; i <= kHighScoreCount; ++i) {
      if (i <= c.entries) {
        EXPECT_EQ(list[i].Name.View(), full[i].Name.View()) << c.len << " entry " << i;
        EXPECT_EQ(list[i].Score, full[i].Score) << c.len << " entry " << i;
      } else {
        EXPECT_TRUE(list[i].Name.Empty()) << c.len << " entry " << i;
        // The score -1 marks an unused slot, which keeps it apart from a real entry with 0 points.
        EXPECT_EQ(list[i].Score, -1) << c.len << " entry " << i;
      }
    }
  }
  // A stored name length above 50 is read as 50 characters.
  std::vector<std::uint8_t> long_name(53, 'x');
  // The length byte claims more than the 50 characters the field holds; taken as it stands, the
  // name would run into the score and beyond the buffer.
  long_name[0] = 255;
  HighScoreList list;
  DecodeHighScores(long_name.data(), long_name.size(), list);
  EXPECT_EQ(list[1].Name.View(), std::string(50, 'x'));
}

TEST(HighScorePosition, NewScoresGoBeforeEqualOnesAndOnlyPositiveScoresEnter) {
  const HighScoreList list = MakeList({{100, "a"}, {80, "b"}, {50, "c"}, {50, "d"}, {20, "e"}});
  struct Case {
    int score, position;
  };
  // The place is that of the first entry not above the new score. 50 goes to 3, before "c" and
  // "d"; 19 goes to 6, the first unused slot. 0 is refused although it is higher than the -1
  // stored there.
  for (const Case c : {Case{101, 1}, {100, 1}, {99, 2}, {50, 3}, {21, 5}, {20, 5}, {19, 6},
                       {1, 6}, {0, 0}, {-7, 0}}) {
    EXPECT_EQ(HighScorePosition(list, static_cast<std::int16_t>(c.score)), c.position) << c.score;
  }
  HighScoreList full;
  for (int i = 1; i <= kHighScoreCount; ++i) {
    full[i].Name = "x";
    full[i].Score = 500;
  }
  // The result 0 means no place, so valid places start at 1.
  EXPECT_EQ(HighScorePosition(full, 499), 0) << "all 30 above: nothing";
  EXPECT_EQ(HighScorePosition(full, 500), 1);
}

TEST(HighScoreLines, OnlyNamedEntriesWithAPositiveScoreAreListed) {
  const HighScoreList list =
      MakeList({{31000, "Ann"}, {900, ""}, {77, "Bob"}, {0, "Zero"}, {5, "Cy"}});
  TextWindow window;
  EXPECT_EQ(BuildHighScoreLines(window, list, 3), 4) << "Bob's line";
  std::vector<std::string> lines;
  for (int i = 1; i <= window.LineCount; ++i) lines.push_back(TextWindowLine(window, i));
  // Scores are right-aligned in the five columns under the "Score" heading.
  EXPECT_EQ(lines, (std::vector<std::string>{"Score  Name", "-----  ----------------------------------",
                                             "31000  Ann", "   77  Bob", "    5  Cy"}));
  EXPECT_EQ(BuildHighScoreLines(window, list, 2), 0) << "the unnamed entry has no line";
  TextWindowFree(window);
}

class HighScoresTest : public TextWindowTest {
 protected:
  // The world directory and the XDG data directory both point into the temporary directory, so no
  // test reads or writes the user's own lists. The world's name makes the file Castle.HI.
  void SetUp() override {
    TextWindowTest::SetUp();
    ::setenv("XDG_DATA_HOME", (dir_.Path() / "data").c_str(), 1);
    SetWorldDirectory(dir_.Path().string());
    ResetBoardForArt();
    TheWorld.Info.Name = "Castle";
    ClearHighScores(HighScores);
  }
  void TearDown() override {
    SetWorldDirectory(".");
    ::unsetenv("XDG_DATA_HOME");
    // Cleared here as well, so a test that ends early cannot make the writes of later tests fail.
    SetAtomicFault(AtomicFault::kNone);
    TextWindowTest::TearDown();
  }
  fs::path FilePath(const std::string& name) const { return dir_.Path() / name; }
  // Writes the encoded bytes directly instead of calling SaveHighScores, so the starting file does
  // not depend on the code being tested.
  void WriteList(const std::string& name, const HighScoreList& list) const {
    const auto bytes = EncodeHighScores(list);
    dir_.Write(name, std::string(bytes.begin(), bytes.end()));
  }

  CurrentTempDir dir_;
};

TEST_F(HighScoresTest, LoadFindsTheFileIgnoringCaseAndSaveReplacesThatFile) {
  // The world is called "Castle", so the lower-case file can be found only by a search that
  // ignores case.
  WriteList("castle.hi", MakeList({{300, "Old"}}));
  LoadHighScores();
  EXPECT_EQ(HighScores[1].Name.View(), "Old");
  EXPECT_EQ(HighScores[1].Score, 300);
  EXPECT_EQ(HighScores[2].Score, -1);

  HighScores[2].Name = "New";
  HighScores[2].Score = 10;
  SaveHighScores();
  EXPECT_FALSE(fs::exists(FilePath("Castle.HI"))) << "the existing spelling is kept";
  EXPECT_EQ(ListFromFile(FilePath("castle.hi"))[2].Name.View(), "New");

  // A missing file gives the empty list.
  TheWorld.Info.Name = "Nowhere";
  // The list in memory still holds "Old" and "New" here, so the check also shows that loading
  // clears it.
  LoadHighScores();
  for (int i = 1; i <= kHighScoreCount; ++i) EXPECT_EQ(HighScores[i].Score, -1) << i;
}

TEST_F(HighScoresTest, AFailedSaveKeepsTheOldFileAndTheListInMemory) {
  WriteList("Castle.HI", MakeList({{300, "Old"}}));
  // Memory and file differ on purpose, so that the two checks below can tell which one was kept.
  HighScores = MakeList({{999, "Kept"}});
  SetAtomicFault(AtomicFault::kFailWrite, 100);
  EXPECT_FALSE(SaveHighScores());
  EXPECT_EQ(ListFromFile(FilePath("Castle.HI"))[1].Name.View(), "Old");
  EXPECT_EQ(HighScores[1].Name.View(), "Kept");
  // A world name that would leave the directory writes nothing.
  SetAtomicFault(AtomicFault::kNone);
  // The fault is switched off first, so it is the name and not a failing write that keeps the file
  // from appearing one directory up.
  TheWorld.Info.Name = "../Castle";
  SaveHighScores();
  EXPECT_FALSE(fs::exists(dir_.Path().parent_path() / "Castle.HI"));
}

TEST_F(HighScoresTest, ShowingAnEmptyListOpensNoWindow) {
  // Neither entry can be listed: one has no name, the other has a score of 0.
  HighScores = MakeList({{500, ""}, {0, "Nil"}});
  Type({kKeyEscape});
  ShowHighScores();
  EXPECT_TRUE(keys_.seen.empty()) << "no key was waited for";
  // The Escape is still waiting. It was supplied so that a window opened by mistake would close.
  EXPECT_EQ(keys_.keys.size(), 1u);
}

TEST_F(HighScoresTest, TheListWindowMatchesTheGoldenDump) {
  HighScores = MakeList({{1200, "Ann"}, {640, "Bob the builder"}, {640, ""}, {15, "Cy"}});
  Type({kKeyEscape});
  ShowHighScores();
  ASSERT_EQ(keys_.seen.size(), 1u);
  const ScreenFrame& shown = keys_.seen[0];
  EXPECT_EQ(Inner(shown, 4), "High scores for Castle");
  EXPECT_TRUE(Inner(shown, 13).starts_with("\xAF Score  Name")) << "the first line is the current line";
  // An empty string means that the screen matches the stored dump.
  EXPECT_EQ(yrk::test::CheckGoldenScreen(shown, kGoldenPath), "");
}

TEST_F(HighScoresTest, ANewScoreAsksForTheNameInTheRedBoxAndIsSaved) {
  // 50 ties with "B" and "C", so the new entry must go in at place 2 and push both down.
  HighScores = MakeList({{100, "A"}, {50, "B"}, {50, "C"}, {20, "D"}});
  Type({'Z', 'o', 'e', kKeyEnter});
  HighScoreAdd(50);
  // The file is read back, so the order is checked on disk as well as in memory.
  const HighScoreList saved = ListFromFile(FilePath("Castle.HI"));
  const std::vector<std::string> want_names{"A", "Zoe", "B", "C", "D"};
  const std::vector<int> want_scores{100, 50, 50, 50, 20};
  for (std::size_t i = 0; i < want_names.size(); ++i) {
    EXPECT_EQ(saved[i + 1].Name.View(), want_names[i]) << i + 1;
    EXPECT_EQ(saved[i + 1].Score, want_scores[i]) << i + 1;
    EXPECT_EQ(HighScores[i + 1].Name.View(), want_names[i]) << i + 1;
  }

  // Three letters and Enter make four frames. Frame 0 shows the box before any typing, and frame 3
  // the full name before Enter.
  ASSERT_EQ(keys_.seen.size(), 4u);
  const ScreenFrame& asked = keys_.seen[0];
  EXPECT_EQ(Inner(asked, 4), "New high score for Castle");
  // The marker stands on the new entry's line.
  EXPECT_NE(Inner(asked, 13).find("   50  -- You! --"), std::string::npos) << Inner(asked, 13);
  EXPECT_EQ(Text(asked, 12, 19, 34), "Congratulations!  Enter your name:");
  // Columns 3 and 51 are the side edges of the box; 4Fh is bright white on red.
  for (int row = 18; row <= 23; ++row) {
    EXPECT_EQ(At(asked, 3, row).Attr, 0x4F) << row;
    EXPECT_EQ(At(asked, 51, row).Attr, 0x4F) << row;
  }
  EXPECT_EQ(At(asked, 4, 18).Char, 0xD1);
  EXPECT_EQ(At(asked, 4, 20).Char, 0xC6);
  EXPECT_EQ(Text(keys_.seen[3], 10, 22, 3), "Zoe");
  EXPECT_EQ(At(keys_.seen[3], 10, 22).Attr, 0x4E);
  // Afterwards the board is back where the window and the box were.
  EXPECT_EQ(At(3, 20).Char, ' ');
  EXPECT_EQ(At(30, 10).Char, ' ');
}

// A list that cannot be written says so in the red box, with the reason,
// until a key is pressed; the old file stays as it was.
TEST_F(HighScoresTest, AListThatCannotBeWrittenSaysSoInTheBox) {
  WriteList("Castle.HI", MakeList({{300, "Old"}}));
  HighScores = MakeList({{300, "Old"}});
  // The last key is not part of the name; it dismisses the notice.
  Type({'Z', 'o', 'e', kKeyEnter, 'x'});
  // The error code given here decides the reason shown in the box, "no space left on the disk".
  SetAtomicFault(AtomicFault::kFailWrite, 0, ENOSPC);
  HighScoreAdd(50);
  SetAtomicFault(AtomicFault::kNone);
  EXPECT_EQ(ListFromFile(FilePath("Castle.HI"))[2].Score, -1) << "the old file is kept";
  EXPECT_EQ(HighScores[2].Name.View(), "Zoe") << "the list in memory stays as entered";
  ASSERT_EQ(keys_.seen.size(), 5u) << "a key ends the notice";
  const ScreenFrame& told = keys_.seen[4];
  // Inside the box's frame (columns 5..49), centred as the name prompt.
  EXPECT_EQ(Text(told, 5, 19, 45), std::string(11, ' ') + "Could not save Castle.HI:" + std::string(9, ' '));
  EXPECT_EQ(Text(told, 5, 21, 45), std::string(11, ' ') + "no space left on the disk" + std::string(9, ' '));
  EXPECT_EQ(Text(told, 5, 22, 45), std::string(45, ' ')) << "the name field is gone";
  for (int row = 18; row <= 23; ++row) EXPECT_EQ(At(told, 4, row).Attr, 0x4F) << row;
  EXPECT_EQ(At(3, 20).Char, ' ') << "the board is back afterwards";

  // A list that is written asks for no key.
  keys_.seen.clear();
  Type({'A', 'l', kKeyEnter});
  HighScoreAdd(40);
  // Two letters and Enter: a fourth frame would mean that a notice had waited for a key.
  EXPECT_EQ(keys_.seen.size(), 3u);
  // 40 lands in third place because "Zoe" with 50 was kept in memory, so this save writes that
  // entry too.
  EXPECT_EQ(ListFromFile(FilePath("Castle.HI"))[3].Name.View(), "Al");
}

TEST_F(HighScoresTest, AnEmptyNameStaysInTheFileButIsNotListed) {
  HighScores = MakeList({{100, "A"}});
  // Escape leaves the name empty but does not cancel the entry: the score still takes its place
  // and is saved.
  Type({kKeyEscape});
  HighScoreAdd(7);
  const HighScoreList saved = ListFromFile(FilePath("Castle.HI"));
  EXPECT_TRUE(saved[2].Name.Empty());
  EXPECT_EQ(saved[2].Score, 7);
  TextWindow window;
  BuildHighScoreLines(window, saved);
  // Two heading lines and "A"; the unnamed entry adds none.
  EXPECT_EQ(window.LineCount, 3);
  TextWindowFree(window);
}

TEST_F(HighScoresTest, ScoresThatDoNotQualifyAskNothing) {
  HighScoreList full;
  for (int i = 1; i <= kHighScoreCount; ++i) {
    full[i].Name = "x";
    full[i].Score = 90;
  }
  // Three ways to fall short: a score of 0 although the list is empty, a negative score, and one
  // below all entries of a full list.
  for (auto [list, score] : {std::pair{MakeList({}), 0}, {MakeList({{5, "a"}}), -3}, {full, 89}}) {
    HighScores = list;
    Type({kKeyEnter});
    HighScoreAdd(static_cast<std::int16_t>(score));
    EXPECT_TRUE(keys_.seen.empty()) << score;
    // The Enter was not read and would otherwise be left for the next round.
    keys_.keys.clear();
  }
  // No attempt created the file, so a score that does not qualify does not cause a save either.
  EXPECT_FALSE(fs::exists(FilePath("Castle.HI")));
}

}  // namespace
}  // namespace yrk::testing
