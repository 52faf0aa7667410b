/*
 * Builds the licence text as a list of short lines and shows it in a scrolling window.
 * LicenceLines joins a heading, credits and three licence paragraphs, with an empty line between
 * the parts. All but the heading pass through WrapWords, which breaks them at blanks. ShowLicence
 * appends the result to a window of its own and runs that window from opening to release.
 */
#include "textwin/licence.h"

#include "textwin/text_window.h"

namespace yrk {
namespace {

// The leading "$" makes the window draw this line centred, without the "$". It is added unwrapped,
// so it must itself stay within kLicenceLineLen.
constexpr std::string_view kHeading = "$yrk - text-mode adventure worlds";
constexpr std::string_view kCredits[] = {
    "Copyright (c) the yrk developers.",
    "yrk was written by the yrk developers.",
};
constexpr std::string_view kPermission =
    "Permission is hereby granted, free of charge, to any person obtaining a copy of this "
    "software and associated documentation files (the \"Software\"), to deal in the Software "
    "without restriction, including without limitation the rights to use, copy, modify, "
    "merge, publish, distribute, sublicense, and/or sell copies of the Software, and to "
    "permit persons to whom the Software is furnished to do so, subject to the following "
    "conditions:";
constexpr std::string_view kNotice =
    "The above copyright notice and this permission notice shall be included in all copies "
    "or substantial portions of the Software.";
constexpr std::string_view kDisclaimer =
    "THE SOFTWARE IS PROVIDED \"AS IS\", WITHOUT WARRANTY OF ANY KIND, EXPRESS OR IMPLIED, "
    "INCLUDING BUT NOT LIMITED TO THE WARRANTIES OF MERCHANTABILITY, FITNESS FOR A "
    "PARTICULAR PURPOSE AND NONINFRINGEMENT. IN NO EVENT SHALL THE AUTHORS OR COPYRIGHT "
    "HOLDERS BE LIABLE FOR ANY CLAIM, DAMAGES OR OTHER LIABILITY, WHETHER IN AN ACTION OF "
    "CONTRACT, TORT OR OTHERWISE, ARISING FROM, OUT OF OR IN CONNECTION WITH THE SOFTWARE "
    "OR THE USE OR OTHER DEALINGS IN THE SOFTWARE.";

void AddParagraph(std::vector<std::string>& lines, std::string_view paragraph) {
  // The loop keeps the temporary vector alive, so its strings can be moved out.
  for (std::string& line : WrapWords(paragraph, kLicenceLineLen)) lines.push_back(std::move(line));
}

}  // namespace

// Fills each line greedily. With width 4, "a bb ccc" gives "a bb" (1 + 1 + 2 = 4 still fits) and
// then "ccc". Runs of blanks count as one, and a blank paragraph gives no lines.
std::vector<std::string> WrapWords(std::string_view paragraph, std::size_t width) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t pos = 0;
  while (pos < paragraph.size()) {
    const std::size_t start = paragraph.find_first_not_of(' ', pos);
    if (start == std::string_view::npos) break;
    std::size_t end = paragraph.find(' ', start);
    if (end == std::string_view::npos) end = paragraph.size();
    const std::string_view word = paragraph.substr(start, std::min(end - start, width));
    // Continues after the whole word, even when it was cut to width, so the cut-off rest is
    // dropped and not carried to the next line.
    pos = end;
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(std::move(line));
      // A moved-from string has no specified content, so it is emptied before reuse.
      line.clear();
    }
    if (!line.empty()) line.push_back(' ');
    line.append(word);
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

std::vector<std::string> LicenceLines() {
  std::vector<std::string> lines;
  lines.emplace_back(kHeading);
  lines.emplace_back();
  for (std::string_view credit : kCredits) AddParagraph(lines, credit);
  lines.emplace_back();
  AddParagraph(lines, kPermission);
  lines.emplace_back();
  AddParagraph(lines, kNotice);
  lines.emplace_back();
  AddParagraph(lines, kDisclaimer);
  return lines;
}

void ShowLicence() {
  TextWindow window;
  window.Title = "License Info";
  for (const std::string& line : LicenceLines()) TextWindowAppend(window, line);
  TextWindowOpen(window);
  TextWindowSelect(window, kTextWindowNoLinks);
  TextWindowClose(window);
  TextWindowFree(window);
}

}  // namespace yrk
