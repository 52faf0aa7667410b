#pragma once
// The PC speaker through SDL audio, shared by the window and terminal
// front-ends (header-only so neither links the other). Speaker events are
// queued with their platform time stamps and the audio callback renders a
// square wave, switching frequency at the sample that matches each stamp.
// With no audio device the game runs silently; nothing is reported.
#include <SDL.h>

#include <cstdint>
#include <deque>
#include <mutex>

namespace yrk {

class SdlSpeaker {
 public:
  static constexpr int kRate = 44100;
  static constexpr std::int16_t kAmplitude = 6000;
  // Events are played this long after their stamp, leaving the callback a
  // buffer's worth of room to place them exactly.
  static constexpr std::uint64_t kLatencyUs = 60000;

  SdlSpeaker() = default;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;
  ~SdlSpeaker() { Close(); }

  // Opens the default output device; false (and silence) when there is none.
  // now_us is the platform time at which sample 0 plays.
  bool Open(std::uint64_t now_us) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    audio_initialised_ = true;
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlSpeaker::Callback;
    want.userdata = this;
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device_ == 0) return false;
    start_us_ = now_us;
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  void Close() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (audio_initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio_initialised_ = false;
  }

  void Speaker(std::uint32_t freq_hz, std::uint64_t at_us) {
    if (device_ == 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (events_.size() > 4096) events_.pop_front();  // bounded if the device stalls
    events_.push_back({at_us + kLatencyUs, freq_hz});
  }

 private:
  struct Event {
    std::uint64_t AtUs;
    std::uint32_t FreqHz;
  };

  static void Callback(void* userdata, Uint8* stream, int len) {
    static_cast<SdlSpeaker*>(userdata)->Fill(reinterpret_cast<std::int16_t*>(stream),
                                             len / static_cast<int>(sizeof(std::int16_t)));
  }

  void Fill(std::int16_t* out, int count) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (int i = 0; i < count; ++i) {
      const std::uint64_t now_us = start_us_ + sample_ * 1000000ULL / kRate;
      while (!events_.empty() && events_.front().AtUs <= now_us) {
        freq_hz_ = events_.front().FreqHz;
        events_.pop_front();
      }
      ++sample_;
      // Inaudible or silent: no output (the speaker cone rests).
      if (freq_hz_ < 20 || freq_hz_ > kRate / 2) {
        out[i] = 0;
        continue;
      }
      phase_ += static_cast<std::uint64_t>(freq_hz_) * 2;  // half-periods per second
      if (phase_ >= kRate) {
        phase_ -= kRate;
        high_ = !high_;
      }
      out[i] = high_ ? kAmplitude : static_cast<std::int16_t>(-kAmplitude);
    }
  }

  SDL_AudioDeviceID device_ = 0;
  bool audio_initialised_ = false;
  std::mutex mutex_;
  std::deque<Event> events_;
  std::uint64_t start_us_ = 0;
  std::uint64_t sample_ = 0;
  std::uint32_t freq_hz_ = 0;
  std::uint64_t phase_ = 0;
  bool high_ = false;
};

}  // namespace yrk
