#include "platform/web/web_platform.h"

#include <algorithm>

#include "platform/frontend_shared.h"
#include "platform/web/page_bridge.h"

namespace yrk {
namespace {

constexpr double kFrameMs = 1000.0 / 60;  // at most about 60 presentations a second
constexpr std::uint64_t kBlinkHalfUs = 266667;
// The audio plays this far behind the engine's clock: the node renders its
// samples ahead of playing them (a block of 2048 and the browser's own
// buffer), so the synthesiser's sample 0 (the moment the audio starts) is
// preceded by this much silence. An event stamped now then falls on a sample
// still to be rendered, at its exact place, instead of being late and merged
// into the next block (which would swallow the 1 ms drum steps whole).
constexpr std::uint64_t kAudioLatencyUs = 150000;
// After a stall (a hidden tab runs its timers about once a second) the
// missed ticks are skipped rather than fired in a burst.
constexpr std::uint64_t kMaxLateTicks = 4;

std::uint64_t TickTimeUs(std::uint64_t tick) { return tick * 65536ULL * 1000000ULL / 1193182ULL; }

bool ShowsBlinking(const ScreenFrame& frame) {
  if (frame.CursorVisible) return true;
  return frame.BlinkEnabled && std::any_of(frame.Cells.begin(), frame.Cells.end(),
                                           [](const Cell& cell) { return (cell.Attr & 0x80) != 0; });
}

}  // namespace

WebPlatform::WebPlatform(PcFont font, std::unique_ptr<Platform> replay_clock)
    : font_(std::move(font)), replay_(std::move(replay_clock)), start_ms_(PageNowMs()) {
  last_yield_ms_ = start_ms_;
  Draw(true);  // the border colour until the engine's first screen
}

std::uint64_t WebPlatform::NowUs() {
  if (replay_) return replay_->NowUs();
  return static_cast<std::uint64_t>(std::max(0.0, (PageNowMs() - start_ms_) * 1000.0));
}

TimeOfDay WebPlatform::WallClock() { return replay_ ? replay_->WallClock() : LocalTimeOfDay(); }

// A replay draws the blink phase "on" throughout, as --screenshot does, so
// its canvas can be compared with the headless picture at any moment.
void WebPlatform::Present(const ScreenFrame& frame) {
  if (have_frame_ && SameScreen(frame, frame_)) return;
  frame_ = frame;
  have_frame_ = true;
  draw_pending_ = true;
  if (PageNowMs() >= last_draw_ms_ + kFrameMs) Draw(replay_ ? true : BlinkVisibleAt(NowUs()));
}

void WebPlatform::Draw(bool blink_visible) {
  shown_blink_visible_ = blink_visible;
  RenderFrame(frame_, font_, blink_visible, &image_);
  rgba_.resize(image_.Pixels.size() * 4);
  for (std::size_t i = 0; i < image_.Pixels.size(); ++i) {
    const std::uint32_t pixel = image_.Pixels[i];
    rgba_[i * 4] = static_cast<std::uint8_t>(pixel >> 16);
    rgba_[i * 4 + 1] = static_cast<std::uint8_t>(pixel >> 8);
    rgba_[i * 4 + 2] = static_cast<std::uint8_t>(pixel);
    rgba_[i * 4 + 3] = 255;
  }
  PageDraw(rgba_.data(), image_.Width, image_.Height);
  last_draw_ms_ = PageNowMs();
  draw_pending_ = false;
}

void WebPlatform::ShowFinal(const ScreenFrame& frame) {
  frame_ = frame;
  have_frame_ = true;
  Draw(true);
}

void WebPlatform::SetTickHandler(std::function<void()> handler) {
  if (replay_) {
    replay_->SetTickHandler(std::move(handler));
    return;
  }
  tick_handler_ = std::move(handler);
}

void WebPlatform::RunDueTicks() {
  const std::uint64_t now_us = NowUs();
  if (TickTimeUs(next_tick_ + kMaxLateTicks) < now_us) {
    while (TickTimeUs(next_tick_ + 1) <= now_us) ++next_tick_;
  }
  while (TickTimeUs(next_tick_) <= now_us) {
    ++next_tick_;
    if (tick_handler_) tick_handler_();
  }
}

// The next moment something is due without input: a tick, a held-back
// frame or a change of the blink phase.
std::uint64_t WebPlatform::NextWakeUs() const {
  std::uint64_t wake = TickTimeUs(next_tick_);
  const double now_ms = PageNowMs();
  const std::uint64_t now_us = static_cast<std::uint64_t>(std::max(0.0, (now_ms - start_ms_) * 1000.0));
  if (draw_pending_) {
    const double wait_ms = std::max(0.0, last_draw_ms_ + kFrameMs - now_ms);
    wake = std::min(wake, now_us + static_cast<std::uint64_t>(wait_ms * 1000.0));
  }
  if (have_frame_ && ShowsBlinking(frame_)) wake = std::min(wake, (now_us / kBlinkHalfUs + 1) * kBlinkHalfUs);
  if (held_ && repeat_rate_ms_ > 0) wake = std::min(wake, next_repeat_us_);
  return wake;
}

// A replayed run keeps virtual time; it still lets the page draw and take
// its events about 60 times a second of real time.
void WebPlatform::MaybeYield() {
  const double now_ms = PageNowMs();
  if (now_ms < last_yield_ms_ + kFrameMs) return;
  if (draw_pending_) Draw(true);
  PageSleep(0);
  last_yield_ms_ = PageNowMs();
}

void WebPlatform::WaitUntil(std::uint64_t deadline_us) {
  if (replay_) {
    replay_->WaitUntil(deadline_us);
    MaybeYield();
    return;
  }
  for (;;) {
    RunDueTicks();
    RepeatHeldKey();
    const std::uint64_t now_us = NowUs();
    if (draw_pending_ && PageNowMs() >= last_draw_ms_ + kFrameMs) Draw(BlinkVisibleAt(now_us));
    if (have_frame_ && ShowsBlinking(frame_) && BlinkVisibleAt(now_us) != shown_blink_visible_) {
      Draw(BlinkVisibleAt(now_us));
    }
    if (!keys_.empty() || close_requested_ || now_us >= deadline_us) return;
    const std::uint64_t wake_us = std::min(deadline_us, NextWakeUs());
    const std::uint64_t wait_us = wake_us > now_us ? wake_us - now_us : 0;
    PageSleep(static_cast<int>(std::min<std::uint64_t>((wait_us + 999) / 1000, 1000)));
    last_yield_ms_ = PageNowMs();
  }
}

std::optional<KeyPress> WebPlatform::PollKey() {
  if (replay_) {
    std::optional<KeyPress> key = replay_->PollKey();
    MaybeYield();
    return key;
  }
  RunDueTicks();
  RepeatHeldKey();
  if (draw_pending_ && PageNowMs() >= last_draw_ms_ + kFrameMs) Draw(BlinkVisibleAt(NowUs()));
  // A loop that polls without waiting still lets the page run.
  if (PageNowMs() >= last_yield_ms_ + 4 * kFrameMs) {
    PageSleep(0);
    last_yield_ms_ = PageNowMs();
  }
  return TakeKey(keys_);
}

std::uint8_t WebPlatform::ShiftState() { return replay_ ? replay_->ShiftState() : shift_; }

void WebPlatform::TakeKeyEvent(std::uint16_t code, std::uint8_t shift) {
  if (replay_) return;  // a replay takes its keys from the script only
  shift_ = shift;
  if (code == 0) return;
  const KeyPress press{code, shift};
  BufferKey(keys_, press);
  held_ = press;
  next_repeat_us_ = NowUs() + static_cast<std::uint64_t>(std::max(0, repeat_delay_ms_)) * 1000;
}

void WebPlatform::ReleaseHeldKey() { held_.reset(); }

void WebPlatform::SetKeyRepeat(int delay_ms, int rate_ms) {
  repeat_delay_ms_ = delay_ms;
  repeat_rate_ms_ = rate_ms;
}

// The held key again once its delay, then each interval of the rate, has
// passed; after a stall the repeats do not come in a burst.
void WebPlatform::RepeatHeldKey() {
  if (!held_ || repeat_rate_ms_ <= 0) return;
  const std::uint64_t now_us = NowUs();
  if (now_us < next_repeat_us_) return;
  BufferKey(keys_, *held_);
  const std::uint64_t rate_us = static_cast<std::uint64_t>(repeat_rate_ms_) * 1000;
  next_repeat_us_ = std::max(next_repeat_us_ + rate_us, now_us + rate_us / 2);
}

bool WebPlatform::CloseRequested() { return close_requested_ || (replay_ && replay_->CloseRequested()); }

void WebPlatform::RequestClose() { close_requested_ = true; }

void WebPlatform::Speaker(std::uint32_t freq_hz, std::uint64_t at_us) {
  if (replay_ || muted_ || !synth_) return;
  synth_->Push(at_us, freq_hz);
}

void WebPlatform::SetMute(bool mute) {
  if (mute && synth_) synth_->Push(NowUs(), 0);
  muted_ = mute;
}

void WebPlatform::StartAudio() {
  if (synth_) return;
  synth_ = std::make_unique<SquareSynth>(NowUs());
  lead_in_samples_ = kAudioLatencyUs * SquareSynth::kRate / 1000000;
}

const float* WebPlatform::RenderAudio(std::size_t count) {
  samples_.assign(count, 0);
  floats_.assign(count, 0.0f);
  if (!synth_) return floats_.data();
  const std::size_t lead_in = std::min<std::size_t>(count, lead_in_samples_);
  lead_in_samples_ -= lead_in;
  synth_->Render(samples_.data() + lead_in, count - lead_in);
  for (std::size_t i = 0; i < count; ++i) floats_[i] = static_cast<float>(samples_[i]) / 32768.0f;
  return floats_.data();
}

}  // namespace yrk
