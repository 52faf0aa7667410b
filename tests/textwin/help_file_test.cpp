/*
 * Checks how help text becomes window lines, how help files are found and linked, and how the
 * licence text is wrapped and shown. Tests that look for files use HelpFileTest, whose temporary
 * directory is the current one. Where a window is shown, the keys are queued first, because the
 * call returns after the scripted platform has handed them out; the recorded screens are looked at
 * afterwards.
 */
#include "textwin/help_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_dir.h"
#include "textwin/licence.h"
#include "textwin_fixture.h"

namespace yrk::testing {
namespace {

std::vector<std::string> Lines(const TextWindow& window) {
  std::vector<std::string> out;
  for (int i = 1; i <= window.LineCount; ++i) out.push_back(TextWindowLine(window, i));
  return out;
}

TEST(HelpText, LineEndsLongLinesAndTheEndMark) {
  struct Case { std::string name, text; std::vector<std::string> lines; };
  // The literal with the end mark is split in two because \x1A followed directly by c would be
  // read as one longer hex escape. An overlong line loses its tail: of 80 characters 50 stay, and
  // the next line is the text after the line end.
  const std::vector<Case> cases = {
      {"Lf", "a\nb\n", {"a", "b"}},
      {"CrLf", "a\r\nb\r\n\r\nc", {"a", "b", "", "c"}},
      {"LoneCr", "a\rb", {"a", "b"}},
      {"EmptyLinesKept", "\n\nx\n", {"", "", "x"}},
      {"CtrlZEnds", "a\nb\x1A" "c\nd\n", {"a", "b"}},
      {"LongLineCut", std::string(80, 'x') + "\nnext", {std::string(50, 'x'), "next"}},
      {"Empty", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextWindow window;
    // The old line must be gone after the load: no expected list holds it, not even the one for
    // the empty text.
    TextWindowAppend(window, "old");
    TextWindowLoadText(c.text, window);
    EXPECT_EQ(Lines(window), c.lines);
    EXPECT_EQ(window.LinePos, 1);
    TextWindowFree(window);
  }
}

TEST(HelpText, StopsAtTheLineBound) {
  std::string text;
  // Each line holds its own number, so the last kept line proves that the 100 surplus lines were
  // dropped from the end and not from the start.
  for (int i = 1; i <= kTextWindowMaxLines + 100; ++i) text += std::to_string(i) + "\n";
  TextWindow window;
  TextWindowLoadText(text, window);
  EXPECT_EQ(window.LineCount, kTextWindowMaxLines);
  EXPECT_EQ(TextWindowLine(window, kTextWindowMaxLines), std::to_string(kTextWindowMaxLines));
  TextWindowFree(window);
}

class HelpFileTest : public TextWindowTest {
 protected:
  CurrentTempDir dir_;
};

TEST_F(HelpFileTest, NamesAreFoundIgnoringCaseAndKeptInTheDirectory) {
  dir_.Write("other.hlp", "x\n");
  dir_.Write("notes.TXT", "y\n");
  dir_.Write("sub/inner.hlp", "z\n");
  // The files in sub and in the parent exist, so a false result for them means the name was
  // refused, not that nothing was there.
  dir_.Write("../yrk_textwin_outside.hlp", "w\n");
  struct Case { std::string name; bool found; };
  const std::vector<Case> cases = {
      {"OTHER", true}, {"other.HLP", true}, {"*Other", true}, {"notes.txt", true},
      {"missing", false}, {"sub/inner", false}, {"../yrk_textwin_outside", false},
      {"", false}, {".", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(!FindHelpFile(c.name).empty(), c.found);
    TextWindow window;
    TextWindowLoadFile(c.name, window);
    EXPECT_EQ(window.LineCount, c.found ? 1 : 0);
    TextWindowFree(window);
  }
}

// A help text whose link opens another file in the same window, where a
// link jumps to a label.
TEST_F(HelpFileTest, FileLinkOpensTheOtherFileThenALabelJump) {
  dir_.Write("MAIN.HLP", "Welcome\n!-Other;More help\n");
  dir_.Write("other.hlp", "!end;To the end\nmiddle\n:END;The end\n");
  TextWindow window;
  window.Title = "Help";
  TextWindowLoadFile("main", window);
  ASSERT_EQ(window.LineCount, 2);
  Type({kKeyDown, kKeyEnter, kKeyEnter, kKeyEscape});
  TextWindowSelect(window, 0);
  EXPECT_EQ(Lines(window), (std::vector<std::string>{"!end;To the end", "middle", ":END;The end"}));
  EXPECT_EQ(window.LinePos, 3);
  EXPECT_TRUE(TextWindowRejected);
  EXPECT_EQ(window.Title.Str(), "Help");
  // After the file link the window shows the view hint (line index -4).
  ASSERT_EQ(keys_.seen.size(), 4u);
  EXPECT_EQ(Inner(keys_.seen[2], 8), "Use \x18 \x19, Enter to view text,");
  TextWindowFree(window);
}

TEST_F(HelpFileTest, FileLinksToMissingOrOutsideFilesEndWithAnEmptyWindow) {
  dir_.Write("../yrks.hlp", "secret\n");
  for (std::string link : {"!-missing;Gone", "!-../yrks;Out"}) {
    SCOPED_TRACE(link);
    TextWindow window;
    TextWindowAppend(window, link);
    // One key has to be enough: if the loop went on after the failed load, the keys would run out
    // and the window would end as rejected.
    Type({kKeyEnter});
    TextWindowSelect(window, kTextWindowSelectMode);
    EXPECT_EQ(window.LineCount, 0);
    EXPECT_FALSE(TextWindowRejected);
    EXPECT_EQ(window.Hyperlink.Str(), "");
    TextWindowFree(window);
  }
}

TEST_F(HelpFileTest, ShowFileShowsAndRestoresOrDoesNothing) {
  const ScreenFrame before = ScreenCells();
  TextWindowShowFile("nothing.hlp", "Help for nothing");
  EXPECT_TRUE(keys_.seen.empty());
  EXPECT_EQ(keys_.now_us, 0u);  // no animation, no wait

  dir_.Write("world.hlp", "Line one\n");
  Type({kKeyEscape});
  TextWindowShowFile("WORLD.HLP", "Help for WORLD");
  ASSERT_EQ(keys_.seen.size(), 1u);
  EXPECT_EQ(Inner(keys_.seen[0], 4), "Help for WORLD");
  EXPECT_EQ(Text(keys_.seen[0], 7, 13, 10), "\xAF Line one");
  EXPECT_EQ(ScreenCells().Cells, before.Cells);
}

TEST(Licence, HeadingCreditsAndMitTextInShortLines) {
  const std::vector<std::string> lines = LicenceLines();
  ASSERT_GT(lines.size(), 10u);
  EXPECT_EQ(lines[0].substr(0, 4), "$yrk");
  EXPECT_EQ(lines[1], "");
  std::string all;
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), kLicenceLineLen) << line;
    // The joining space lets a phrase be found even when wrapping has split it over two lines.
    all += line + " ";
  }
  for (std::string_view phrase :
       {"yrk developers", "Permission is hereby granted, free of charge", "(the \"Software\")",
        "The above copyright notice and this permission notice shall be included",
        "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND",
        "OTHER DEALINGS IN THE SOFTWARE."}) {
    EXPECT_NE(all.find(phrase), std::string::npos) << phrase;
  }
}

TEST(Licence, WordWrapKeepsWordsWholeAndCutsOverlongOnes) {
  EXPECT_EQ(WrapWords("aa bb cc dd", 5), (std::vector<std::string>{"aa bb", "cc dd"}));
  EXPECT_EQ(WrapWords("  aa   bb ", 10), (std::vector<std::string>{"aa bb"}));
  // The surplus of an overlong word is dropped, not carried over to another line.
  EXPECT_EQ(WrapWords("abcdefgh x", 4), (std::vector<std::string>{"abcd", "x"}));
  EXPECT_TRUE(WrapWords("", 4).empty());
}

TEST_F(TextWindowTest, LicenceWindowShowsItsTitleAndHeading) {
  Type({kKeyDown, kKeyEnter});
  ShowLicence();
  ASSERT_EQ(keys_.seen.size(), 2u);
  EXPECT_EQ(Inner(keys_.seen[0], 4), "License Info");
  // The heading line is current and centred.
  const std::string heading = LicenceLines()[0].substr(1);
  // The $ counts in the centring though it is not drawn, hence the size plus 1.
  EXPECT_EQ(Text(keys_.seen[0], 5 + (50 - static_cast<int>(heading.size() + 1)) / 2, 13,
                 static_cast<int>(heading.size())),
            heading);
  EXPECT_FALSE(TextWindowRejected);
}

}  // namespace
}  // namespace yrk::testing
