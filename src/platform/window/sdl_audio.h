#pragma once
// The PC speaker through SDL audio, shared by the window and terminal
// front-ends (header-only so neither links the other). Speaker events are
// queued in the square-wave synthesiser with their platform time stamps and
// the audio callback renders its samples straight from them, keeping the
// synthesiser's time line tied to the moments the device asks for sound.
// With no audio device the game runs silently; nothing is reported.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/audio/speaker_output.h"
#include "platform/audio/square_synth.h"

namespace yrk {

struct SpeakerSound {
  int Volume = kDefaultVolume;  // 0..100
  bool Filter = false;          // the gentle low-pass of a small cone
};

class SdlSpeaker {
 public:
  // A change stamped t is heard at t + kLatencyUs. The device holds about
  // one buffer ahead of the callback, and the callback renders the stamps
  // of the buffer after that: two small buffers and a margin for a loaded
  // machine's scheduling.
  static constexpr int kBufferSamples = 256;  // 5.8 ms
  static constexpr std::uint64_t kBufferUs = 1000000ull * kBufferSamples / SquareSynth::kRate;
  static constexpr std::uint64_t kLatencyUs = 15000;
  // The time line is re-tied to the device only past this much drift, so a
  // callback's ordinary jitter does not move the sound.
  static constexpr std::uint64_t kRealignUs = 2000;

  SdlSpeaker() = default;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;
  ~SdlSpeaker() { Close(); }

  // Opens the default output device; false (and silence) when there is none.
  // now_us is the platform time now (a steady clock in microseconds). The
  // audio libraries may print complaints about missing devices on stderr (in
  // the terminal front-end, the screen itself): they go to /dev/null while
  // the device opens.
  bool Open(std::uint64_t now_us, SpeakerSound sound = {}) {
    const int saved_stderr = dup(STDERR_FILENO);
    const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_stderr >= 0 && null_fd >= 0) dup2(null_fd, STDERR_FILENO);
    const bool opened = OpenDevice(now_us, sound);
    if (saved_stderr >= 0 && null_fd >= 0) dup2(saved_stderr, STDERR_FILENO);
    if (null_fd >= 0) close(null_fd);
    if (saved_stderr >= 0) close(saved_stderr);
    return opened;
  }

  void Close() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (audio_initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audio_initialised_ = false;
  }

  void Speaker(std::uint32_t freq_hz, std::uint64_t at_us) {
    if (device_ != 0) synth_->Push(at_us, freq_hz);
  }

  // For measurements: called from the audio thread at every buffer the
  // device asks for, with the platform time and the buffer's first sample.
  // Set before Open.
  void SetFillObserver(std::function<void(std::uint64_t at_us, std::uint64_t first_sample)> observer) {
    fill_observer_ = std::move(observer);
  }

  // The synthesiser of the open device (for measurements), or null.
  const SquareSynth* Synth() const { return device_ != 0 ? synth_.get() : nullptr; }
  // Samples in one device buffer, as the device granted it.
  int BufferSamples() const { return buffer_samples_; }

 private:
  bool OpenDevice(std::uint64_t now_us, SpeakerSound sound) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    audio_initialised_ = true;
    clock_us_ = now_us;
    clock_start_ = std::chrono::steady_clock::now();
    synth_ = std::make_unique<SquareSynth>(now_us + kLatencyUs);
    output_.emplace(sound.Volume, sound.Filter, SquareSynth::kRate);
    SDL_AudioSpec want{};
    want.freq = SquareSynth::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferSamples;
    want.callback = &SdlSpeaker::Callback;
    want.userdata = this;
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device_ == 0) return false;
    buffer_samples_ = got.samples;
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  std::uint64_t PlatformNowUs() const {
    const auto elapsed = std::chrono::steady_clock::now() - clock_start_;
    return clock_us_ + static_cast<std::uint64_t>(
                           std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count());
  }

  // The buffer asked for now starts playing about one buffer from now; its
  // first sample is the sound of the stamps kLatencyUs before that.
  void Fill(std::int16_t* out, std::size_t count) {
    const std::uint64_t now_us = PlatformNowUs();
    if (fill_observer_) fill_observer_(now_us, synth_->SamplesRendered());
    const std::uint64_t plays_at = now_us + static_cast<std::uint64_t>(buffer_samples_) *
                                                         1000000 / SquareSynth::kRate;
    if (plays_at >= kLatencyUs) {
      const std::uint64_t stands_for = plays_at - kLatencyUs;
      const std::uint64_t expected = synth_->NextSampleUs();
      const std::uint64_t drift = stands_for > expected ? stands_for - expected : expected - stands_for;
      if (drift > kRealignUs) synth_->AlignNextSample(stands_for);
    }
    synth_->Render(out, count);
    output_->Process(out, count);
  }

  static void Callback(void* userdata, Uint8* stream, int len) {
    static_cast<SdlSpeaker*>(userdata)->Fill(reinterpret_cast<std::int16_t*>(stream),
                                             static_cast<std::size_t>(len) / sizeof(std::int16_t));
  }

  SDL_AudioDeviceID device_ = 0;
  bool audio_initialised_ = false;
  int buffer_samples_ = kBufferSamples;
  std::uint64_t clock_us_ = 0;
  std::chrono::steady_clock::time_point clock_start_;
  std::unique_ptr<SquareSynth> synth_;
  std::optional<SpeakerOutput> output_;
  std::function<void(std::uint64_t, std::uint64_t)> fill_observer_;
};

}  // namespace yrk
