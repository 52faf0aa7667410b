#pragma once
// A small scripted platform for the text window tests: keys are handed out
// one per presented screen (each poll of the controls presents first); the
// screen is recorded each time a key is taken, so a test can look at what
// the user saw when pressing it. Time moves only through
// polls and waits; a run that outlives its keys ends as a close request.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "frame/engine_reset.h"
#include "input/input.h"
#include "platform/platform.h"
#include "support/quiet_platform.h"
#include "textwin/text_window.h"
#include "video/video.h"
#include "world/model.h"

namespace yrk::testing {

class ScriptedKeys final : public QuietPlatform {
 public:
  void Present(const ScreenFrame& frame) override {
    shown = frame;
    key_ready = true;
  }
  std::uint64_t NowUs() override { return now_us; }
  void WaitUntil(std::uint64_t deadline_us) override {
    ++waits;
    now_us = std::max(now_us + 1, deadline_us);
  }
  std::optional<KeyPress> PollKey() override {
    now_us += 1000;
    if (keys.empty()) {
      if (!idle_since) idle_since = now_us;
      return std::nullopt;
    }
    if (!key_ready) return std::nullopt;
    key_ready = false;
    seen.push_back(shown);
    const KeyPress key = keys.front();
    keys.pop_front();
    return key;
  }
  // Once the keys are used up, ten virtual seconds later the run ends.
  bool CloseRequested() override { return idle_since && now_us > idle_since + 10000000; }
  std::string Name() const override { return "scripted keys"; }

  std::deque<KeyPress> keys;
  ScreenFrame shown{};
  bool key_ready = false;
  std::vector<ScreenFrame> seen;  // the screen as each key was taken
  std::uint64_t now_us = 0;
  std::uint64_t idle_since = 0;
  int waits = 0;
};

// Distinct theme colours, so that a line drawn in the wrong one shows.
constexpr int kSidebarBg = 1, kText1 = 15, kText2 = 14, kSpecial = 12, kAlt = 11, kAlt1 = 9;
constexpr std::uint8_t Attr(int fg, int bg = kSidebarBg) {
  return static_cast<std::uint8_t>(fg + bg * 16);
}

class TextWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine();
    SetCurrentPlatform(&keys_);
    ScreenSelectWriter(ScreenWriterKind::kColourDirect);
    ScreenCells().Cells.fill(Cell{'.', 0x07});
    ResetWorldSettings();
    WorldSettings[kThemeBgSidebar] = kSidebarBg;
    WorldSettings[kThemeFgText1] = kText1;
    WorldSettings[kThemeFgText2] = kText2;
    WorldSettings[kThemeFgSpecial] = kSpecial;
    WorldSettings[kThemeFgAlt] = kAlt;
    WorldSettings[kThemeBgAlt1] = kAlt1;
    ControlsStartup();
    Controls.UseJoystick = Controls.UseMouse = false;
    TextWindowStartup();
    TextWindowRejected = false;
  }
  void TearDown() override { SetCurrentPlatform(nullptr); }

  void Type(std::initializer_list<std::uint16_t> codes) {
    for (std::uint16_t code : codes) keys_.keys.push_back(KeyPress{code, 0});
  }
  static void Fill(TextWindow& window, std::initializer_list<std::string_view> lines) {
    TextWindowClear(window);
    for (std::string_view line : lines) TextWindowAppend(window, line);
  }

  static const Cell& At(const ScreenFrame& frame, int x, int y) {
    return frame.Cells[static_cast<std::size_t>(y * kScreenColumns + x)];
  }
  static const Cell& At(int x, int y) { return At(ScreenCells(), x, y); }
  // count characters of row y from column x.
  static std::string Text(const ScreenFrame& frame, int x, int y, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out.push_back(static_cast<char>(At(frame, x + i, y).Char));
    return out;
  }
  static std::string Text(int x, int y, int count) { return Text(ScreenCells(), x, y, count); }
  // Row y without leading and trailing blanks, between columns 7 and 51.
  static std::string Inner(const ScreenFrame& frame, int y) {
    std::string row = Text(frame, 7, y, 45);
    row.erase(row.find_last_not_of(' ') + 1);
    row.erase(0, row.find_first_not_of(' '));
    return row;
  }

  ScriptedKeys keys_;
};

}  // namespace yrk::testing
