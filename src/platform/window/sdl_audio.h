#pragma once
// The PC speaker through SDL audio, shared by the window and terminal
// front-ends (header-only so neither links the other). Speaker events are
// queued in the square-wave synthesiser with their platform time stamps and
// the audio callback renders its samples.
// With no audio device the game runs silently; nothing is reported.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <memory>

#include "platform/audio/square_synth.h"

namespace yrk {

class SdlSpeaker {
 public:
  // Sample 0 plays this long after the device opens: the queued events get
  // a buffer's worth of room to be placed at their exact samples.
  static constexpr std::uint64_t kLatencyUs = 60000;

  SdlSpeaker() = default;
  SdlSpeaker(const SdlSpeaker&) = delete;
  SdlSpeaker& operator=(const SdlSpeaker&) = delete;
  ~SdlSpeaker() { Close(); }

  // Opens the default output device; false (and silence) when there is none.
  // now_us is the platform time now. The audio libraries may print
  // complaints about missing devices on stderr (in the terminal front-end,
  // the screen itself): they go to /dev/null while the device opens.
  bool Open(std::uint64_t now_us) {
    const int saved_stderr = dup(STDERR_FILENO);
    const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_stderr >= 0 && null_fd >= 0) dup2(null_fd, STDERR_FILENO);
    const bool opened = OpenDevice(now_us);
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

 private:
  bool OpenDevice(std::uint64_t now_us) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    audio_initialised_ = true;
    synth_ = std::make_unique<SquareSynth>(now_us + kLatencyUs);
    SDL_AudioSpec want{};
    want.freq = SquareSynth::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlSpeaker::Callback;
    want.userdata = this;
    SDL_AudioSpec got{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device_ == 0) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  static void Callback(void* userdata, Uint8* stream, int len) {
    static_cast<SdlSpeaker*>(userdata)->synth_->Render(
        reinterpret_cast<std::int16_t*>(stream), static_cast<std::size_t>(len) / sizeof(std::int16_t));
  }

  SDL_AudioDeviceID device_ = 0;
  bool audio_initialised_ = false;
  std::unique_ptr<SquareSynth> synth_;
};

}  // namespace yrk
