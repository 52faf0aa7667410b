/*
 * Checks the text window from its line store up to the key loop. The first tests work on a window
 * in memory; the others draw into the modelled screen and read cells back by column and row. The
 * current line is drawn on row 13 and the others relative to it, so expected rows follow from
 * LinePos. Tests of the loop queue their keys before TextWindowSelect, which returns once a key or
 * the platform's close request ends it.
 */
#include "textwin/text_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textwin/line_kinds.h"
#include "textwin_fixture.h"

namespace yrk::testing {
namespace {

TEST(TextWindowLines, AppendCutsToFiftyAndStopsAtTheLineBound) {
  TextWindow window;
  TextWindowAppend(window, std::string(70, 'x'));
  EXPECT_EQ(TextWindowLine(window, 1), std::string(50, 'x'));
  for (int i = 2; i <= kTextWindowMaxLines + 10; ++i) TextWindowAppend(window, std::to_string(i));
  EXPECT_EQ(window.LineCount, kTextWindowMaxLines);
  EXPECT_EQ(TextWindowLine(window, kTextWindowMaxLines), std::to_string(kTextWindowMaxLines));
  // Out-of-range line numbers never reach past the array.
  EXPECT_EQ(TextWindowLine(static_cast<const TextWindow&>(window), 0), "");
  EXPECT_EQ(TextWindowLine(static_cast<const TextWindow&>(window), 5000), "");

  window.LinePos = 7;
  TextWindowClear(window);
  EXPECT_EQ(window.LineCount, 0);
  EXPECT_EQ(window.LinePos, 1);
  TextWindowAppend(window, "again");
  EXPECT_EQ(window.LineCount, 1);
  EXPECT_EQ(TextWindowLine(window, 1), "again");
  TextWindowFree(window);
  EXPECT_EQ(window.LineCount, 0);
  for (const auto& slot : window.Lines) EXPECT_EQ(slot, nullptr);
}

TEST(TextWindowLines, LinkTargetsAndLabelMatching) {
  struct Case { std::string_view line; std::string target; std::string_view shown; };
  // The target runs from after the ! to the first semicolon and is cut to 20 characters; the shown
  // text is all that follows that semicolon. Without a semicolon the whole line is shown, with its
  // !.
  const std::vector<Case> cases = {
      {"!yes;Yes", "yes", "Yes"},
      {"!-other;More", "-other", "More"},
      {"!noshown", "noshown", "!noshown"},
      {"!abcdefghijklmnopqrstuvwxyz;Long", "abcdefghijklmnopqrst", "Long"},
      {"!a;b;c", "a", "b;c"},
      {"!", "", "!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.line));
    EXPECT_EQ(TextWindowLineKind(c.line), TextLineKind::kLink);
    EXPECT_EQ(TextWindowLinkTarget(c.line), c.target);
    EXPECT_EQ(TextWindowLinkText(c.line), c.shown);
  }
  // A label matches when the text after its colon starts with the target in any case, so a longer
  // label matches a shorter target but not the other way round.
  EXPECT_TRUE(TextWindowLabelMatches(":INTRO;Hi", "intro"));
  EXPECT_TRUE(TextWindowLabelMatches(":introduction", "intro"));
  EXPECT_FALSE(TextWindowLabelMatches(":intr", "intro"));
  EXPECT_FALSE(TextWindowLabelMatches("intro", "intro"));
  EXPECT_FALSE(TextWindowLabelMatches("!intro", "intro"));
}

// One line of each kind drawn on the current row (13): the cells it shows
// and their colours.
TEST_F(TextWindowTest, LineKindsDrawWithTheirColumnsAndColours) {
  struct Case {
    std::string line;
    int column;            // where the shown text starts
    std::string shown;
    std::uint8_t colour;
  };
  // The $, ! and : prefixes are not drawn, while the @ line is shown whole. A link's text starts
  // at 14, which leaves room for its arrow at 11. A title is centred with its $ counted: 5 + (50 -
  // 6) / 2 = 27 for $Title.
  const std::vector<Case> cases = {
      {"plain words", 9, "plain words", Attr(kText2)},
      {"!target;Go there", 14, "Go there", Attr(kText1)},
      {":name;Label text", 9, "Label text", Attr(kText1)},
      {"$Title", 27, "Title", Attr(kText1)},
      {"@dead;link", 9, "@dead;link", Attr(kAlt1)},
      {"\xFF\x02glyph text", 9, "glyph text", Attr(kSpecial)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    TextWindow window;
    Fill(window, {c.line});
    TextWindowDraw(window, false);
    EXPECT_EQ(Text(c.column, 13, static_cast<int>(c.shown.size())), c.shown);
    EXPECT_EQ(At(c.column, 13).Attr, c.colour);
    // The current-line marker frames the row in SPECIAL.
    EXPECT_EQ(At(7, 13).Char, 0xAF);
    EXPECT_EQ(At(51, 13).Char, 0xAE);
    EXPECT_EQ(At(51, 13).Attr, Attr(kSpecial));
    TextWindowFree(window);
  }
  TextWindow link;
  Fill(link, {"!t;x"});
  TextWindowDraw(link, false);
  EXPECT_EQ(At(11, 13).Char, 0x10);
  EXPECT_EQ(At(11, 13).Attr, Attr(kSpecial));
  TextWindow glyph;
  Fill(glyph, {"\xFF\x02g"});
  TextWindowDraw(glyph, false);
  // The byte after 0xFF is drawn as a character of its own in column 8, in another colour than the
  // text that starts at 9.
  EXPECT_EQ(At(8, 13).Char, 0x02);
  EXPECT_EQ(At(8, 13).Attr, Attr(kAlt));
}

TEST_F(TextWindowTest, MarkersHintAndTitleAroundTheLines) {
  TextWindow window;
  window.Title = "Help";
  Fill(window, {"one", "two", "three"});
  TextWindowDraw(window, true);
  // Line index 0 (row 12) and lineCount + 1 (row 16): start and end markers.
  for (int row : {12, 16}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(At(11, row).Char, 0x07);
    EXPECT_EQ(At(51, row).Char, 0x07);
    EXPECT_EQ(At(7, row).Char, ' ');
    EXPECT_EQ(At(11, row).Attr, Attr(kText2));
  }
  // Line index -4 (row 8) shows the view hint only when viewing a file.
  EXPECT_EQ(Text(7, 8, 31), "   Use \x18 \x19, Enter to view text,");
  EXPECT_EQ(At(10, 8).Attr, Attr(kSpecial));
  EXPECT_EQ(At(14, 8).Attr, Attr(kText1));
  EXPECT_EQ(Text(9, 14, 3), "two");
  // The title centred: 5 + (50 - 4) / 2.
  EXPECT_EQ(Text(28, 4, 4), "Help");
  EXPECT_EQ(At(28, 4).Attr, Attr(kText2));

  TextWindowDraw(window, false);
  // Drawing again over the same screen must also blank the hint left by the draw before.
  EXPECT_EQ(Inner(ScreenCells(), 8), "");
}

TEST_F(TextWindowTest, OpenDrawsTheFrameAndCloseRestoresTheScreen) {
  for (int i = 0; i < kScreenColumns * kScreenRows; ++i) {
    // Neighbouring cells differ in character and attribute, so a cell restored to the wrong place
    // would show in the comparison.
    ScreenCells().Cells[static_cast<std::size_t>(i)] = Cell{static_cast<std::uint8_t>('A' + i % 26),
                                                          static_cast<std::uint8_t>(i % 128)};
  }
  const ScreenFrame before = ScreenCells();
  TextWindow window;
  window.Title = "T";
  Fill(window, {"a"});
  const std::uint64_t start_us = keys_.now_us;
  TextWindowOpen(window);
  // Ten steps of 25 ms, waited through the platform.
  EXPECT_GE(keys_.now_us - start_us, 250000u);
  EXPECT_GT(keys_.waits, 0);
  const std::uint8_t frame_colour = Attr(kText1, 0);
  // The top edge on row 3 runs from column 5 to 53, one column wider on each side than the body,
  // whose sides stand in columns 6 and 52. Row 5 joins those sides and divides the title from the
  // lines.
  EXPECT_EQ(At(5, 3).Char, 0xC6);
  EXPECT_EQ(At(6, 3).Char, 0xD1);
  EXPECT_EQ(At(7, 3).Char, 0xCD);
  EXPECT_EQ(At(52, 3).Char, 0xD1);
  EXPECT_EQ(At(53, 3).Char, 0xB5);
  EXPECT_EQ(At(6, 21).Char, 0xCF);
  EXPECT_EQ(At(6, 5).Char, 0xC6);
  EXPECT_EQ(At(52, 5).Char, 0xB5);
  EXPECT_EQ(At(6, 10).Char, 0xB3);
  EXPECT_EQ(At(52, 20).Char, 0xB3);
  EXPECT_EQ(At(5, 3).Attr, frame_colour);
  // Column 54 and the rows outside 3..21 are left alone.
  EXPECT_EQ(At(54, 10), At(before, 54, 10));
  EXPECT_EQ(At(5, 2), At(before, 5, 2));
  EXPECT_EQ(At(5, 22), At(before, 5, 22));
  TextWindowClose(window);
  EXPECT_EQ(ScreenCells().Cells, before.Cells);
  TextWindowFree(window);
}

struct SelectCase {
  std::string name;
  std::vector<std::string> lines;
  int flags;
  std::vector<std::uint16_t> keys;
  int line_pos;
  std::string hyperlink;
  bool rejected;
};

class TextWindowSelectTest : public TextWindowTest,
                             public ::testing::WithParamInterface<SelectCase> {};

TEST_P(TextWindowSelectTest, KeysMoveAcceptAndFollow) {
  const SelectCase& c = GetParam();
  TextWindow window;
  TextWindowClear(window);
  for (const std::string& line : c.lines) TextWindowAppend(window, line);
  for (std::uint16_t key : c.keys) keys_.keys.push_back(KeyPress{key, 0});
  TextWindowSelect(window, c.flags);
  EXPECT_EQ(window.LinePos, c.line_pos);
  EXPECT_EQ(window.Hyperlink.Str(), c.hyperlink);
  EXPECT_EQ(TextWindowRejected, c.rejected);
  EXPECT_EQ(Controls.Input.KeyCode, c.rejected ? 0 : Controls.Input.KeyCode);
  TextWindowFree(window);
}

const std::vector<std::string> kThree = {"one", "two", "three"};
const std::vector<std::string> kChoices = {"Pick one:", "!yes;Yes", "!no;No"};
const std::vector<std::string> kHelp = {"!intro;See the intro", "text", "", ":INTRODUCTION;Intro",
                                        ":intro;second"};

// Case names become test names, so they must be unique and made of letters and digits. Enter on a
// link in select mode ends the loop with the target in Hyperlink; with flags 0 or the view flag
// the link is followed, and the loop ends if no label fits. When the keys run out, the fixture's
// close request ends the loop.
INSTANTIATE_TEST_SUITE_P(
    Keys, TextWindowSelectTest,
    ::testing::Values(
        SelectCase{"UpAtTheTopStays", kThree, 0, {kKeyUp, kKeyEnter}, 1, "", false},
        SelectCase{"PageDownStopsAtTheEnd", kThree, 0, {kKeyPageDown, kKeyEnter}, 3, "", false},
        SelectCase{"PageUpStopsAtTheStart", kThree, 0, {kKeyDown, kKeyDown, kKeyPageUp, ' '}, 1, "",
                   false},
        SelectCase{"DownBelowTheEndStays", kThree, 0, {kKeyDown, kKeyDown, kKeyDown, kKeyEnter}, 3,
                   "", false},
        SelectCase{"EscRejects", kThree, 0, {kKeyDown, kKeyEscape}, 2, "", true},
        SelectCase{"OtherKeysDoNotEnd", kThree, 0, {'a', kKeyDown, kKeyEnter}, 2, "", false},
        SelectCase{"EnterOnALinkGivesItsTarget", kChoices, kTextWindowSelectMode,
                   {kKeyDown, kKeyEnter}, 2, "yes", false},
        SelectCase{"SpaceOnALinkGivesItsTarget", kChoices, kTextWindowSelectMode,
                   {kKeyDown, kKeyDown, ' '}, 3, "no", false},
        SelectCase{"EnterOnAPlainLineGivesNothing", kChoices, kTextWindowSelectMode, {kKeyEnter}, 1,
                   "", false},
        SelectCase{"NoLinksModeOnlyEnds", kChoices, kTextWindowNoLinks | kTextWindowSelectMode,
                   {kKeyDown, kKeyEnter}, 2, "", false},
        // The jump goes on to the first line starting with ":intro" in any
        // case; Enter there (a label, not a link) ends the loop.
        SelectCase{"LinkJumpsToTheLabel", kHelp, kTextWindowViewFile, {kKeyEnter, kKeyEnter}, 4, "",
                   false},
        SelectCase{"LinkWithoutLabelEnds", {"!nowhere;x", ":elsewhere"}, 0, {kKeyEnter}, 1, "",
                   false},
        SelectCase{"RunOutOfKeysEndsAsEsc", kThree, 0, {kKeyDown}, 2, "", true}),
    [](const ::testing::TestParamInfo<SelectCase>& info) { return info.param.name; });

TEST_F(TextWindowTest, SelectShowsTheLinkHintAndLatchesFire) {
  TextWindow window;
  window.Title = "Choose";
  Fill(window, {"Pick one:", "!yes;Yes"});
  Type({kKeyDown, kKeyEnter});
  Controls.FireLatch = false;
  TextWindowSelect(window, kTextWindowSelectMode);
  ASSERT_EQ(keys_.seen.size(), 2u);
  EXPECT_EQ(Inner(keys_.seen[0], 4), "Choose");
  // The second screen is the one drawn after Down made the link the current line; there the hint
  // takes the place of the title.
  EXPECT_EQ(Inner(keys_.seen[1], 4), "\xAEPress ENTER or SPACE to select\xAF");
  EXPECT_TRUE(Controls.FireLatch);

  TextWindowClear(window);
  Fill(window, {"Pick one:", "!yes;Yes"});
  Type({kKeyDown, kKeyEscape});
  // The earlier screens are dropped so that index 1 again means the second key of this run. The
  // queued keys are kept apart and stay.
  keys_.seen.clear();
  TextWindowSelect(window, 0);
  EXPECT_EQ(Inner(keys_.seen[1], 4), "\xAEPress ENTER for more info\xAF");
  TextWindowFree(window);
}

TEST_F(TextWindowTest, SelectWaitsThroughThePlatformWhenIdle) {
  TextWindow window;
  Fill(window, {"one"});
  TextWindowSelect(window, 0);  // no keys: ends by the close request
  EXPECT_TRUE(TextWindowRejected);
  // Ten virtual seconds passed in waits of about 10 ms, not in empty polls.
  EXPECT_GT(keys_.waits, 100);
  EXPECT_LT(keys_.waits, 5000);
  TextWindowFree(window);
}

}  // namespace
}  // namespace yrk::testing
