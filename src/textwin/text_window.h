#pragma once
// The scrollable text viewer: a framed box over the board that shows a list
// of lines (plain, links, labels, headings, glyph lines), moves a highlighted
// current line through them and returns when the user accepts or cancels.
// Help files, the licence screen and the file chooser are built on it.
//
// Usual sequence: TextWindowClear, set Title, TextWindowAppend per line (or
// TextWindowLoadFile), TextWindowOpen, TextWindowSelect, TextWindowClose,
// read Hyperlink / TextWindowRejected / LinePos, TextWindowFree.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "world/pstring.h"

namespace yrk {

constexpr int kTextWindowMaxLines = 1024;
constexpr std::size_t kTextWindowLineLen = 50;
constexpr std::size_t kTextWindowHyperlinkLen = 20;
constexpr std::size_t kTextWindowTitleLen = 50;

// Screen area covered by the window (0-based screen cells).
constexpr int kTextWindowLeft = 5;
constexpr int kTextWindowWidth = 50;
constexpr int kTextWindowTop = 3;
constexpr int kTextWindowRowCount = 19;  // rows 3..21
constexpr int kTextWindowCurrentRow = 13;

// Flags of TextWindowSelect (added together).
constexpr int kTextWindowSelectMode = 1;  // accepting a link ends with its target in Hyperlink
constexpr int kTextWindowViewFile = 2;    // shows the view hint above the text
constexpr int kTextWindowNoLinks = 4;     // accepting any line only ends the loop

struct TextWindow {
  std::int16_t LineCount = 0;  // 0..kTextWindowMaxLines
  std::int16_t LinePos = 1;    // 1-based current line
  // Lines[i - 1] holds line i (1..LineCount), at most kTextWindowLineLen
  // characters; use TextWindowLine to reach a line by its number. Slots past
  // LineCount may keep an allocation that the next append reuses.
  std::array<std::unique_ptr<std::string>, kTextWindowMaxLines> Lines;
  PString<kTextWindowHyperlinkLen> Hyperlink;  // target of the accepted link, else empty
  PString<kTextWindowTitleLen> Title;
  // What lay under the window: 19 rows of 50 cells, character and attribute.
  std::array<std::uint8_t, kTextWindowRowCount * kTextWindowWidth * 2> ScreenCopy{};
};

// True when the last TextWindowSelect ended with Esc.
extern bool TextWindowRejected;

// Builds the frame strings; called once at start.
void TextWindowStartup();
// LineCount = 0, LinePos = 1.
void TextWindowClear(TextWindow& window);
// Appends text cut to kTextWindowLineLen characters; ignored once the window
// holds kTextWindowMaxLines lines.
void TextWindowAppend(TextWindow& window, std::string_view text);
// Releases every line; LineCount ends at 0.
void TextWindowFree(TextWindow& window);
// Line number i (1..LineCount) of the window.
std::string& TextWindowLine(TextWindow& window, int i);
const std::string& TextWindowLine(const TextWindow& window, int i);

// Replaces the lines with those of a text file (".HLP" appended when the name
// holds no "."; a leading "*" dropped). A file that cannot be read gives 0 lines.
void TextWindowLoadFile(std::string_view file_name, TextWindow& window);

// Saves the screen under the window and draws the opening frame.
void TextWindowOpen(TextWindow& window);
// Draws the 15 visible lines around LinePos and the title.
void TextWindowDraw(const TextWindow& window, bool viewing_file);
// The interaction loop; flags is a sum of the kTextWindow* flag values.
void TextWindowSelect(TextWindow& window, int flags);
// The closing animation; puts back what lay under the window.
void TextWindowClose(TextWindow& window);

// Shows a help file of the current world in a fresh window (flags 2). The
// file is looked up in the world's directory only, ignoring letter case;
// a missing file shows nothing.
void TextWindowShowFile(std::string_view file_name, std::string_view title);

// The licence screen: the engine's heading and credits and the MIT licence.
void ShowLicence();

}  // namespace yrk
