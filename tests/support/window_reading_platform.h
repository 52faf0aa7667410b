#pragma once
// A headless platform that plays the player in front of text windows. When
// a window asks for a key, it reads the title and then every line from the
// screen cells (one Down per line, reading the highlighted row), records
// them, and answers: Up back to the chosen line and Enter, or Esc. Outside a
// window, keys come from the wrapped headless platform as usual.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/platform.h"

namespace yrk::testing {

// A window as the screen showed it. A link line is recorded as the text it
// shows (without its arrow), with links[i] set.
struct ShownWindow {
  std::string title;
  std::vector<std::string> lines;
  std::vector<bool> links;
};

// The 1-based line to accept in a window; 0 closes it with Esc.
using WindowChooser = std::function<int(const ShownWindow&)>;

class WindowReadingPlatform final : public Platform {
 public:
  // Virtual time runs on without a stop, so a window never ends as if the
  // program were closing.
  WindowReadingPlatform();

  // Every window shown so far, in order.
  std::vector<ShownWindow> shown;
  // The link texts to choose, one per window; "" or none left: Esc. A text
  // that is no link of its window fails the test and closes it with Esc.
  std::deque<std::string> answers;
  // When set, decides instead of `answers`.
  WindowChooser chooser;

  void Present(const ScreenFrame& frame) override { inner_.Present(frame); }
  std::uint64_t NowUs() override { return inner_.NowUs(); }
  TimeOfDay WallClock() override { return inner_.WallClock(); }
  void WaitUntil(std::uint64_t deadline_us) override { inner_.WaitUntil(deadline_us); }
  std::optional<KeyPress> PollKey() override;
  std::uint8_t ShiftState() override { return inner_.ShiftState(); }
  StickReading ReadStick() override { return inner_.ReadStick(); }
  PointerReading ReadPointer() override { return inner_.ReadPointer(); }
  void SetKeyRepeat(int delay_ms, int rate_ms) override { inner_.SetKeyRepeat(delay_ms, rate_ms); }
  void Speaker(std::uint32_t freq_hz, std::uint64_t at_us) override { inner_.Speaker(freq_hz, at_us); }
  void SetTickHandler(std::function<void()> handler) override {
    inner_.SetTickHandler(std::move(handler));
  }
  bool CloseRequested() override { return inner_.CloseRequested(); }
  std::string Name() const override { return "window reading"; }

 private:
  enum class Phase { kNone, kReading, kChoosing };

  KeyPress NextWindowKey();
  int Choose(const ShownWindow& window);

  HeadlessPlatform inner_;
  bool ends_drain_ = false;  // the key of this poll was given: the next call ends it
  Phase phase_ = Phase::kNone;
  int pos_ = 1;     // the window's current line
  int target_ = 0;  // the line to accept, 0 = Esc
};

// Whether the screen shows an open text window's frame.
bool TextWindowOnScreen(const ScreenFrame& frame);

}  // namespace yrk::testing
