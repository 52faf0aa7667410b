// The frame strings, the drawing of the visible lines and the opening and
// closing animations.
#include <span>
#include <string>

#include "sound/sound.h"
#include "textwin/line_kinds.h"
#include "textwin/text_window.h"
#include "textwin/text_window_detail.h"
#include "video/video.h"
#include "world/theme_colours.h"

namespace yrk {
namespace {

constexpr int kInnerColumn = 7;
constexpr std::size_t kInnerWidth = 45;
constexpr int kTextColumn = 9;
constexpr int kLinkArrowColumn = 11;
constexpr int kLinkTextColumn = 14;
constexpr int kGlyphColumn = 8;
constexpr int kTitleRow = 4;
constexpr int kSeparatorRow = 5;
constexpr int kBottomRow = 21;
// Seven lines either side of the current row 13 fill rows 6 to 20, between the separator row and
// the bottom edge.
constexpr int kVisibleHalf = 7;
// This line number lies above the text, so the hint scrolls with it: at LinePos 1 it is on row 8,
// at 3 on row 6, and from 4 on it is out of view.
constexpr int kHintLineIndex = -4;
constexpr std::uint16_t kOpenStepMs = 25;
constexpr std::uint16_t kCloseStepMs = 18;
// Ten steps bring both edges together: 3 + 9 and 21 - 9 are both row 12.
constexpr int kAnimationSteps = 10;

struct FrameStrings {
  bool built = false;
  std::string top, bottom, separator, text_row;
  std::string inner_blank, inner_marker, inner_ends;
};
FrameStrings frame;

std::string Repeat(char c, std::size_t n) { return std::string(n, c); }

void Write(int x, int y, std::uint8_t attribute, std::string_view text) {
  ScreenWrite(static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), attribute, text);
}

std::uint8_t OnSidebar(int fg) { return SidebarColour(fg, ThemeSidebarBg()); }
std::uint8_t FrameColour() { return SidebarColour(ThemeText1(), 0); }

// Builds the strings on first use, so drawing does not depend on TextWindowStartup having run
// before.
const FrameStrings& Frame() {
  if (!frame.built) TextWindowStartup();
  return frame;
}

void DrawLine(std::string_view line, int row) {
  switch (TextWindowLineKind(line)) {
    case TextLineKind::kLink:
      Write(kLinkArrowColumn, row, OnSidebar(ThemeSpecial()), "\x10");
      Write(kLinkTextColumn, row, OnSidebar(ThemeText1()), TextWindowLinkText(line));
      break;
    case TextLineKind::kLabel:
      Write(kTextColumn, row, OnSidebar(ThemeText1()), TextWindowLinkText(line));
      break;
    case TextLineKind::kHeading:
      // The length includes the "$", which is not drawn: "$Help" starts at column 5 + (50 - 5) / 2
      // = 27. The cast keeps the arithmetic signed.
      Write(kTextWindowLeft + (kTextWindowWidth - static_cast<int>(line.size())) / 2, row,
            OnSidebar(ThemeText1()), line.substr(1));
      break;
    case TextLineKind::kDeadLink:
      // Drawn whole, with its "@", unlike links and labels, which lose their prefix.
      Write(kTextColumn, row, OnSidebar(ThemeAlt1()), line);
      break;
    case TextLineKind::kGlyph:
      // A lone FFh has no glyph to show.
      if (line.size() >= 2) Write(kGlyphColumn, row, OnSidebar(ThemeAlt()), line.substr(1, 1));
      if (line.size() >= 3) Write(kTextColumn, row, OnSidebar(ThemeSpecial()), line.substr(2));
      break;
    case TextLineKind::kPlain:
      Write(kTextColumn, row, OnSidebar(ThemeText2()), line);
      break;
  }
}

// Each row takes 100 bytes, a character and an attribute for 50 cells, so row 4 starts at byte
// 100. The row must be 3 to 21, as subspan does not check its range.
std::span<std::uint8_t> SavedRow(TextWindow& window, int row) {
  constexpr std::size_t kRowBytes = kTextWindowWidth * 2;
  return std::span<std::uint8_t>(window.ScreenCopy)
      .subspan(static_cast<std::size_t>(row - kTextWindowTop) * kRowBytes, kRowBytes);
}

void CopyRow(TextWindow& window, int row, bool to_screen) {
  ScreenCopyBlock(kTextWindowLeft, static_cast<std::int16_t>(row), kTextWindowWidth,
                  SavedRow(window, row), to_screen);
}

}  // namespace

void TextWindowStartup() {
  const std::string rule = Repeat('\xCD', kInnerWidth);
  // The top, bottom, separator and text rows are each 49 cells long: 45 inner cells with two on
  // either side. That puts the inner part at kInnerColumn when they are written at
  // kTextWindowLeft.
  frame.top = "\xC6\xD1" + rule + "\xD1\xB5";
  frame.bottom = "\xC6\xCF" + rule + "\xCF\xB5";
  frame.separator = " \xC6" + rule + "\xB5 ";
  frame.text_row = " \xB3" + Repeat(' ', kInnerWidth) + "\xB3 ";
  frame.inner_blank = Repeat(' ', kInnerWidth);
  frame.inner_marker = "\xAF" + Repeat(' ', kInnerWidth - 2) + "\xAE";
  frame.inner_ends = Repeat(' ', kInnerWidth);
  // Sets marks at indexes 4, 9 and so on up to 44, the last inner cell.
  for (std::size_t i = 4; i < kInnerWidth; i += 5) frame.inner_ends[i] = '\x07';
  frame.built = true;
}

namespace text_window_detail {

void DrawTitleRow(std::string_view text) {
  const FrameStrings& f = Frame();
  const std::uint8_t colour = OnSidebar(ThemeText2());
  // Blanking first removes what a longer earlier text would leave at the sides.
  Write(kInnerColumn, kTitleRow, colour, f.inner_blank);
  Write(kTextWindowLeft + (kTextWindowWidth - static_cast<int>(text.size())) / 2, kTitleRow,
        colour, text);
}

}  // namespace text_window_detail

void TextWindowDraw(const TextWindow& window, bool viewing_file) {
  const FrameStrings& f = Frame();
  for (int k = -kVisibleHalf; k <= kVisibleHalf; ++k) {
    const int i = window.LinePos + k;
    const int row = kTextWindowCurrentRow + k;
    if (i == window.LinePos) {
      Write(kInnerColumn, row, OnSidebar(ThemeSpecial()), f.inner_marker);
    } else {
      Write(kInnerColumn, row, OnSidebar(ThemeText2()), f.inner_blank);
    }
    if (i >= 1 && i <= window.LineCount) {
      DrawLine(TextWindowLine(window, i), row);
    } else if (i == 0 || i == window.LineCount + 1) {
      Write(kInnerColumn, row, OnSidebar(ThemeText2()), f.inner_ends);
    } else if (i == kHintLineIndex && viewing_file) {
      Write(kInnerColumn, row, OnSidebar(ThemeSpecial()), "   Use            to view text,");
      // Fills the gap left in the hint above: the gap covers columns 13 to 24 and this text
      // columns 14 to 23.
      Write(kLinkTextColumn, row, OnSidebar(ThemeText1()), "\x18 \x19, Enter");
    }
  }
  // Also removes a link prompt left in the title row. ShowNewLine must therefore write its prompt
  // after this call.
  text_window_detail::DrawTitleRow(window.Title.View());
}

void TextWindowOpen(TextWindow& window) {
  const FrameStrings& f = Frame();
  // The rows must be saved before the frame is drawn, or TextWindowClose would put back parts of
  // the frame.
  for (int row = kTextWindowTop; row <= kBottomRow; ++row) CopyRow(window, row, false);
  const std::uint8_t colour = FrameColour();
  // The frame grows from the middle row to rows 3 and 21.
  for (int k = kAnimationSteps - 1; k >= 0; --k) {
    // From the second step on, these two rows cover the edges of the step before. At k = 8 both
    // fall on row 12, where the edges met, and the new edges go to rows 11 and 13.
    Write(kTextWindowLeft, kTitleRow + k, colour, f.text_row);
    Write(kTextWindowLeft, kBottomRow - 1 - k, colour, f.text_row);
    Write(kTextWindowLeft, kTextWindowTop + k, colour, f.top);
    Write(kTextWindowLeft, kBottomRow - k, colour, f.bottom);
    DelayMs(kOpenStepMs);
  }
  Write(kTextWindowLeft, kSeparatorRow, colour, f.separator);
  text_window_detail::DrawTitleRow(window.Title.View());
}

// Needs the ScreenCopy filled by TextWindowOpen. Each step restores the two rows its edges
// covered, so after ten steps rows 3 to 21 are all back; row 12 is restored twice.
void TextWindowClose(TextWindow& window) {
  const FrameStrings& f = Frame();
  const std::uint8_t colour = FrameColour();
  // The frame shrinks to the middle and uncovers what lay under it.
  for (int k = 0; k < kAnimationSteps; ++k) {
    Write(kTextWindowLeft, kTextWindowTop + k, colour, f.top);
    Write(kTextWindowLeft, kBottomRow - k, colour, f.bottom);
    DelayMs(kCloseStepMs);
    CopyRow(window, kTextWindowTop + k, true);
    CopyRow(window, kBottomRow - k, true);
  }
}

}  // namespace yrk
