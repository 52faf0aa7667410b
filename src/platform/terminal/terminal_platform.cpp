#include "platform/terminal/terminal_platform.h"

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "platform/audio/speaker_recorder.h"
#include "platform/cp437.h"
#include "platform/frontend_shared.h"
#include "platform/render/frame_pixels.h"
#include "platform/terminal/terminal_colours.h"
#include "platform/terminal/terminal_guard.h"
#include "platform/terminal/terminal_keys.h"

namespace yrk {
namespace {

constexpr std::uint64_t kFrameUs = 16667;  // at most about 60 presentations a second
constexpr int kEscDelayMs = 25;

bool curses_active = false;

// Ends curses if the program leaves through exit() without the destructor.
void EndCursesAtExit() {
  if (!curses_active) return;
  curses_active = false;
  endwin();
}

// A terminal cannot show the replaced key and door glyphs: a door (a mostly
// solid shape) shows as the inverse bullet, a key as the key-like symbol.
char32_t ReplacedGlyphChar(const std::array<std::uint8_t, kGlyphRows>& rows) {
  int ink = 0;
  for (std::uint8_t row : rows) ink += __builtin_popcount(row);
  return ink > kGlyphRows * 8 / 2 ? U'\u25D8' : U'\u2640';
}

}  // namespace

TerminalPlatform::TerminalPlatform(const FrontendOptions& options)
    : options_(options), start_(std::chrono::steady_clock::now()) {}

TerminalPlatform::~TerminalPlatform() {
  tick_.Stop();
  speaker_.Close();
  if (started_) {
    curs_set(1);
    EndCursesAtExit();
    RemoveTerminalGuards();
  }
}

namespace {

bool CodesetIsUtf8() {
  const std::string_view codeset = nl_langinfo(CODESET);
  return codeset == "UTF-8" || codeset == "utf8";
}

}  // namespace

bool TerminalPlatform::Start(std::string* error) {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    if (error != nullptr) *error = "standard input and output must be a terminal";
    return false;
  }
  std::setlocale(LC_ALL, "");
  // The screen is drawn in Unicode; with no locale set (LANG missing, as over
  // some SSH connections) the characters would be written as 8-bit codes, so
  // the built-in UTF-8 locale is taken for the characters instead.
  if (!CodesetIsUtf8()) std::setlocale(LC_CTYPE, "C.UTF-8");
  InstallTerminalGuards();
  set_escdelay(kEscDelayMs);
  if (newterm(nullptr, stdout, stdin) == nullptr) {
    RemoveTerminalGuards();
    if (error != nullptr) *error = "the terminal type is unknown (TERM)";
    return false;
  }
  set_escdelay(kEscDelayMs);  // again: the new screen may have taken ESCDELAY from the environment
  curses_active = true;
  started_ = true;
  static bool at_exit_registered = false;
  if (!at_exit_registered) std::atexit(EndCursesAtExit);
  at_exit_registered = true;
  cbreak();  // Ctrl-C stays a signal: it asks the program to close
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  curs_set(0);
  SetUpColours();
  if (!options_.Mute) speaker_.Open(NowUs(), {options_.Volume, options_.SpeakerFilter});
  Draw();
  return true;
}

void TerminalPlatform::SetUpColours() {
  if (!has_colors() || start_color() == ERR) return;
  const bool enough_pairs = COLOR_PAIRS > 16 * 16;
  if (enough_pairs && COLORS >= 32 && can_change_color()) {
    colour_mode_ = ColourMode::kDefined;  // colours 16..31 carry the palette itself
    for (int i = 0; i < 16; ++i) colour_of_[static_cast<std::size_t>(i)] = 16 + i;
  } else if (enough_pairs && COLORS >= 256) {
    colour_mode_ = ColourMode::kNearest256;
  } else if (enough_pairs && COLORS >= 16) {
    colour_mode_ = ColourMode::kSixteen;
    for (int i = 0; i < 16; ++i) colour_of_[static_cast<std::size_t>(i)] = AnsiColourOf(i);
  } else {
    colour_mode_ = ColourMode::kEight;  // bright foregrounds shown bold
    for (int i = 0; i < 16; ++i) colour_of_[static_cast<std::size_t>(i)] = AnsiColourOf(i & 7);
  }
  ApplyPalette(frame_.Palette);
}

// Sets the colours (where the terminal can show the palette) and the 256
// colour pairs, one for each foreground and background.
void TerminalPlatform::ApplyPalette(const std::array<RgbColour, 16>& palette) {
  if (colour_mode_ == ColourMode::kNone) return;
  if (palette_applied_ && palette == applied_palette_) return;
  applied_palette_ = palette;
  palette_applied_ = true;
  for (int i = 0; i < 16; ++i) {
    const RgbColour& c = palette[static_cast<std::size_t>(i)];
    if (colour_mode_ == ColourMode::kDefined) {
      init_color(static_cast<short>(16 + i), CursesLevelOf(c.R), CursesLevelOf(c.G), CursesLevelOf(c.B));
    } else if (colour_mode_ == ColourMode::kNearest256) {
      colour_of_[static_cast<std::size_t>(i)] = NearestXterm256(c);
    }
  }
  const int colours = colour_mode_ == ColourMode::kEight ? 8 : 16;
  for (int fg = 0; fg < colours; ++fg) {
    for (int bg = 0; bg < colours; ++bg) {
      const short pair = PairOf(fg, bg);
      if (pair == 0) continue;
      init_pair(pair, static_cast<short>(colour_of_[static_cast<std::size_t>(fg)]),
                static_cast<short>(colour_of_[static_cast<std::size_t>(bg)]));
    }
  }
  clearok(curscr, TRUE);  // cells already shown take the new colours
}

short TerminalPlatform::PairOf(int fg, int bg) const {
  if (colour_mode_ == ColourMode::kEight) {
    // 8-colour terminals often have just 64 pairs, pair 0 fixed to the
    // default colours: grey on black takes pair 0, black on black its place.
    const int index = (fg & 7) * 8 + (bg & 7);
    if (index == 7 * 8) return 0;
    return static_cast<short>(index == 0 ? 7 * 8 : index);
  }
  return static_cast<short>(1 + fg * 16 + bg);
}

bool TerminalPlatform::TooSmall() const { return LINES < kScreenRows || COLS < kScreenColumns; }

void TerminalPlatform::ShowTooSmall() {
  erase();
  attrset(A_NORMAL);
  const std::string message = "Please enlarge the terminal to 80 x 25 or more (now " +
                              std::to_string(COLS) + " x " + std::to_string(LINES) + ").";
  mvaddstr(0, 0, message.c_str());  // wraps onto the next lines if narrow
  refresh();
}

void TerminalPlatform::Present(const ScreenFrame& frame) {
  if (!drawn_once_ || !SameScreen(frame, frame_)) {
    frame_ = frame;
    draw_pending_ = true;
    drawn_once_ = true;
  }
  // The game waits while the terminal is too small to show the screen.
  while (TooSmall() && !CloseRequested()) {
    ShowTooSmall();
    pollfd in{STDIN_FILENO, POLLIN, 0};
    poll(&in, 1, 250);
    ReadInput();
  }
  if ((draw_pending_ && NowUs() >= last_draw_us_ + kFrameUs) || resized_) Draw();
}

void TerminalPlatform::Draw() {
  resized_ = false;
  if (TooSmall()) {
    ShowTooSmall();
    return;
  }
  ApplyPalette(frame_.Palette);
  for (int row = 0; row < kScreenRows; ++row) {
    for (int column = 0; column < kScreenColumns; ++column) {
      const Cell& cell = frame_.Cells[static_cast<std::size_t>(row * kScreenColumns + column)];
      const auto& replaced = frame_.Glyphs[cell.Char];
      wchar_t text[2] = {static_cast<wchar_t>(replaced ? ReplacedGlyphChar(*replaced)
                                                       : kCp437Unicode[cell.Char]),
                         0};
      int fg = cell.Attr & 0x0F;
      int bg = (cell.Attr >> 4) & (frame_.BlinkEnabled ? 0x07 : 0x0F);
      attr_t attrs = A_NORMAL;
      if (frame_.BlinkEnabled && (cell.Attr & 0x80) != 0) attrs |= A_BLINK;
      short pair = 0;
      if (colour_mode_ == ColourMode::kEight) {
        if (fg >= 8) attrs |= A_BOLD;
        pair = PairOf(fg, bg);
      } else if (colour_mode_ != ColourMode::kNone) {
        pair = PairOf(fg, bg);
      } else if (bg > fg) {
        attrs |= A_REVERSE;  // no colours: keep light-on-dark versus dark-on-light
      }
      cchar_t shown;
      setcchar(&shown, text, attrs, pair, nullptr);
      mvadd_wch(row, column, &shown);  // the last cell reports ERR but is drawn
    }
  }
  if (frame_.CursorVisible) {
    curs_set(1);
    move(std::clamp(frame_.CursorY, 0, kScreenRows - 1), std::clamp(frame_.CursorX, 0, kScreenColumns - 1));
  } else {
    curs_set(0);
  }
  refresh();
  last_draw_us_ = NowUs();
  draw_pending_ = false;
}

std::uint64_t TerminalPlatform::NowUs() { return MicrosSince(start_); }

TimeOfDay TerminalPlatform::WallClock() { return LocalTimeOfDay(); }

void TerminalPlatform::ReadInput() {
  for (;;) {
    wint_t ch = 0;
    const int status = wget_wch(stdscr, &ch);
    if (status == ERR) return;
    if (status == KEY_CODE_YES && ch == KEY_RESIZE) {
      resized_ = true;
      continue;
    }
    if (const auto key = TerminalKeyOf(status == KEY_CODE_YES, static_cast<std::uint32_t>(ch))) {
      BufferKey(keys_, *key);
    }
  }
}

void TerminalPlatform::DeliverScriptKeys() {
  next_script_key_ = DeliverDueScriptKeys(options_.Keys, next_script_key_, NowUs(),
                                         [this](KeyPress key) { keys_.push_back(key); });
}

void TerminalPlatform::WaitUntil(std::uint64_t deadline_us) {
  for (;;) {
    ReadInput();
    DeliverScriptKeys();
    std::uint64_t now_us = NowUs();
    if ((draw_pending_ && now_us >= last_draw_us_ + kFrameUs) || resized_) Draw();
    if (!keys_.empty() || CloseRequested() || now_us >= deadline_us) return;
    std::uint64_t wake_us = deadline_us;
    if (draw_pending_) wake_us = std::min(wake_us, last_draw_us_ + kFrameUs);
    const auto& script = options_.Keys.Keys;
    if (next_script_key_ < script.size()) wake_us = std::min(wake_us, script[next_script_key_].AtUs);
    const std::uint64_t wait_us = wake_us > now_us ? wake_us - now_us : 0;
    const int wait_ms = static_cast<int>(std::min<std::uint64_t>((wait_us + 999) / 1000, 1000));
    // Wakes on input, on a resize or on a signal (EINTR).
    pollfd in{STDIN_FILENO, POLLIN, 0};
    poll(&in, 1, std::max(1, wait_ms));
  }
}

std::optional<KeyPress> TerminalPlatform::PollKey() {
  ReadInput();
  DeliverScriptKeys();
  if ((draw_pending_ && NowUs() >= last_draw_us_ + kFrameUs) || resized_) Draw();  // a held-back frame
  const std::optional<KeyPress> key = TakeKey(keys_);
  last_shift_ = key ? key->Shift : 0;  // what ShiftState reports right after this key
  return key;
}

void TerminalPlatform::Speaker(std::uint32_t freq_hz, std::uint64_t at_us) {
  if (options_.Recorder != nullptr) options_.Recorder->Record(freq_hz, at_us);
  speaker_.Speaker(freq_hz, at_us);
}

bool TerminalPlatform::CloseRequested() { return TerminalCloseSignalled(); }

std::unique_ptr<Platform> MakeTerminalPlatform(const FrontendOptions& options, std::string* error) {
  auto platform = std::make_unique<TerminalPlatform>(options);
  if (!platform->Start(error)) return nullptr;
  return platform;
}

}  // namespace yrk
