/*
 * Recognises an open text window by its frame in the screen cells and works it with made-up key
 * presses. While none is shown, PollKey passes on the wrapped platform's keys. Otherwise
 * NextWindowKey records the title, reads one highlighted line per Down until the end marker
 * appears, asks Choose for a line, and goes back Up to it. pos_ has to follow the window's own
 * line, so it changes with each Up or Down sent.
 */
#include "support/window_reading_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "textwin/text_window.h"
#include "video/video.h"

namespace yrk::testing {
namespace {

// Columns of the window's rows as the text window draws them.
constexpr int kMarkerColumn = kTextWindowLeft + 2;  // "»" of the current row
// A rule adds two characters at each end, so it is kTextWindowWidth - 1 long: a width of 50 would
// give 45 inside and 49 in all.
constexpr int kInnerWidth = kTextWindowWidth - 5;
constexpr int kTextColumn = kMarkerColumn + 2;
constexpr int kLinkArrowColumn = kMarkerColumn + 4;
constexpr int kLinkTextColumn = kMarkerColumn + 7;
constexpr int kTitleRow = kTextWindowTop + 1;
constexpr int kSeparatorRow = kTextWindowTop + 2;
constexpr int kBottomRow = kTextWindowTop + kTextWindowRowCount - 1;

const Cell& At(const ScreenFrame& frame, int x, int y) {
  return frame.Cells[static_cast<std::size_t>(y * kScreenColumns + x)];
}

bool RowShows(const ScreenFrame& frame, int x, int y, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (At(frame, x + static_cast<int>(i), y).Char != static_cast<std::uint8_t>(text[i])) return false;
  }
  return true;
}

// A frame row: two characters at each end of a double rule.
std::string Rule(std::string_view left, std::string_view right) {
  return std::string(left) + std::string(kInnerWidth, '\xCD') + std::string(right);
}

std::string Trimmed(std::string text) {
  const std::size_t first = text.find_first_not_of(' ');
  // An all-blank text has no first character to cut from, and substr would throw on npos. For "
  // Ab c " first is 2 and the last is 5, so four characters remain.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string Title(const ScreenFrame& frame) {
  std::string text;
  for (int x = kMarkerColumn; x < kMarkerColumn + kInnerWidth; ++x) {
    text.push_back(static_cast<char>(At(frame, x, kTitleRow).Char));
  }
  return Trimmed(text);
}

// The row below the last line: a dot every five columns.
bool EndsBelowCurrent(const ScreenFrame& frame) {
  for (int i = 0; i < kInnerWidth; ++i) {
    // Dots fall at offsets 4, 9, 14 and so on; a single mismatch means that another line follows.
    const std::uint8_t expected = i % 5 == 4 ? 0x07 : ' ';
    if (At(frame, kMarkerColumn + i, kTextWindowCurrentRow + 1).Char != expected) return false;
  }
  return true;
}

// The highlighted line. Its blank cells have the marker's colour and its
// text another, also where a long text runs on over the frame.
void ReadCurrentLine(const ScreenFrame& frame, ShownWindow& window) {
  const int y = kTextWindowCurrentRow;
  const std::uint8_t marker = At(frame, kMarkerColumn, y).Attr;
  const bool link = At(frame, kLinkArrowColumn, y).Char == 0x10;
  int x = link ? kLinkTextColumn : kTextColumn;
  while (x < kMarkerColumn + kInnerWidth - 1 && At(frame, x, y).Attr == marker) ++x;
  std::string text;
  // On an empty line x stops at the last inner column, still in the marker's colour, and the text
  // stays empty.
  if (At(frame, x, y).Attr != marker) {
    const std::uint8_t colour = At(frame, x, y).Attr;
    // The line length and the screen's edge bound the scan, not the frame, because long text may
    // cross it.
    const int end = std::min<int>(kScreenColumns, x + static_cast<int>(kTextWindowLineLen));
    for (; x < end && At(frame, x, y).Attr == colour; ++x) {
      text.push_back(static_cast<char>(At(frame, x, y).Char));
    }
  }
  window.lines.push_back(text);
  window.links.push_back(link);
}

KeyPress Key(std::uint16_t code) { return KeyPress{.Code = code, .Shift = 0}; }

FrontendOptions Unstopped() {
  FrontendOptions options;
  // A quarter of the range is about 146,000 years in microseconds, and adding both limits together
  // still does not overflow.
  options.MaxTimeUs = UINT64_MAX / 4;
  options.LingerUs = UINT64_MAX / 4;
  options.KeepLastFrame = false;
  return options;
}

}  // namespace

// Only the three horizontal rules are compared, so the title and the lines may hold anything.
bool TextWindowOnScreen(const ScreenFrame& frame) {
  return RowShows(frame, kTextWindowLeft, kTextWindowTop, Rule("\xC6\xD1", "\xD1\xB5")) &&
         RowShows(frame, kTextWindowLeft, kSeparatorRow, Rule(" \xC6", "\xB5 ")) &&
         RowShows(frame, kTextWindowLeft, kBottomRow, Rule("\xC6\xCF", "\xCF\xB5"));
}

WindowReadingPlatform::WindowReadingPlatform() : inner_(Unstopped()) {}

// Each poll drains the keyboard until it is empty: one key, then nothing.
std::optional<KeyPress> WindowReadingPlatform::PollKey() {
  // Every window key is followed by one empty answer. Without it, a caller draining the keyboard
  // would take key after key before the screen is redrawn.
  if (ends_drain_) {
    ends_drain_ = false;
    return std::nullopt;
  }
  if (!TextWindowOnScreen(ScreenCells())) {
    // Forgets a window that has gone, so that the next one is recorded as new.
    phase_ = Phase::kNone;
    return inner_.PollKey();
  }
  ends_drain_ = true;
  return NextWindowKey();
}

KeyPress WindowReadingPlatform::NextWindowKey() {
  const ScreenFrame& frame = ScreenCells();
  if (phase_ == Phase::kNone) {
    shown.push_back(ShownWindow{.title = Title(frame), .lines = {}, .links = {}});
    phase_ = Phase::kReading;
    // Counting starts at 1, so the window has to open on its first line.
    pos_ = 1;
  }
  if (phase_ == Phase::kReading) {
    // The first line is read in the same call as the title. Later ones wait for the next poll,
    // after the window has redrawn for the Down.
    ReadCurrentLine(frame, shown.back());
    const bool more = !EndsBelowCurrent(frame);
    if (more && pos_ < kTextWindowMaxLines) {
      ++pos_;
      return Key(kKeyDown);
    }
    // A window holds at most kTextWindowMaxLines: past them the end was missed.
    if (more) ADD_FAILURE() << "no end found below line " << pos_;
    target_ = Choose(shown.back());
    if (target_ < 0 || target_ > pos_) {
      ADD_FAILURE() << "line " << target_ << " chosen in a window of " << pos_ << " lines";
      target_ = 0;
    }
    phase_ = Phase::kChoosing;
  }
  // Esc works from any line, so there is no way back to walk first.
  if (target_ == 0) {
    phase_ = Phase::kNone;
    return Key(kKeyEscape);
  }
  if (pos_ > target_) {
    --pos_;
    return Key(kKeyUp);
  }
  // Cleared before Enter is sent, so a window opened by the link starts a new record.
  phase_ = Phase::kNone;
  return Key(kKeyEnter);
}

int WindowReadingPlatform::Choose(const ShownWindow& window) {
  if (chooser) return chooser(window);
  if (answers.empty()) return 0;
  const std::string answer = answers.front();
  // Removed even when it matches no link, which keeps one answer to each window.
  answers.pop_front();
  if (answer.empty()) return 0;
  for (std::size_t i = 0; i < window.lines.size(); ++i) {
    if (window.links[i] && window.lines[i] == answer) return static_cast<int>(i) + 1;
  }
  ADD_FAILURE() << "no link \"" << answer << "\" in the window \"" << window.title << "\"";
  return 0;
}

}  // namespace yrk::testing
