#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/window/sdl_audio.h"

namespace yrk {
namespace {

// SDL's disk driver writes the samples the callback renders to a file, so
// the speaker path can be checked without a sound card.
TEST(SdlSpeakerTest, SpeakerEventsReachTheAudioDevice) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("yrk_audio_" + std::to_string(getpid()) + ".raw")).string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);
  {
    SdlSpeaker speaker;
    if (!speaker.Open(0)) GTEST_SKIP() << "SDL has no disk audio driver: " << SDL_GetError();
    speaker.Speaker(441, 0);  // from the first sample on: 100 samples a period
    // Wait (bounded) until a good second of samples has been written.
    for (int i = 0; i < 200 && (!std::filesystem::exists(path) ||
                                std::filesystem::file_size(path) < 2 * 50000);
         ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    speaker.Close();
  }
  for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"}) unsetenv(name);
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  ASSERT_GE(bytes.size(), 2u * 50000u);
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  // Past the start-up latency the wave is square: two levels of equal size
  // and opposite sign, changing about every 50 samples.
  int changes = 0;
  const std::size_t from = 44100 * SdlSpeaker::kLatencyUs / 1000000 + 10;
  for (std::size_t i = from; i < 48000 && i < samples.size(); ++i) {
    ASSERT_EQ(std::abs(samples[i]), SquareSynth::kDefaultAmplitude) << "sample " << i;
    changes += samples[i] != samples[i - 1] ? 1 : 0;
  }
  const int expected = static_cast<int>((48000 - from) / 50);
  EXPECT_NEAR(changes, expected, 3);
}

}  // namespace
}  // namespace yrk
