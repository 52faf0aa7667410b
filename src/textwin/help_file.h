#pragma once
// Help files: plain text read into a text window, one line per window line.
// TextWindowLoadFile and TextWindowShowFile (text_window.h) read them from
// the world's directory; this header offers the pieces they are built of.
#include <string>
#include <string_view>

#include "textwin/text_window.h"

namespace yrk {

// The path of a help file named as a window link or caller names it (".HLP"
// added when the name has no "."; a leading "*" dropped), looked up in the
// world's directory ignoring letter case. "" when there is no such file or
// the name would leave the directory.
std::string FindHelpFile(std::string_view file_name);

// Replaces the window's lines with the lines of text: lines end with LF,
// CR LF or CR; a Ctrl-Z ends the text; each line keeps its first 50
// characters; reading stops once the window is full.
void TextWindowLoadText(std::string_view text, TextWindow& window);

}  // namespace yrk
