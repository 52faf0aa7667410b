#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "platform/window/sdl_audio.h"

namespace yrk {
namespace {

// SDL's disk driver writes the samples the callback renders to a file, so
// the speaker path can be checked without a sound card: a 441 Hz tone (100
// samples a period), a good second of it. The device may ask for its first
// buffers before the tone is pushed: the samples returned start where the
// sound does (all of them when there is none).
std::optional<std::vector<std::int16_t>> PlayThroughDiskDriver(SpeakerSound sound) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("yrk_audio_" + std::to_string(getpid()) + ".raw")).string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "1", 1);
  bool opened = false;
  {
    SdlSpeaker speaker;
    opened = speaker.Open(0, sound);
    if (opened) {
      speaker.Speaker(441, 0);
      // Wait (bounded) until a good second of samples has been written.
      for (int i = 0; i < 200 && (!std::filesystem::exists(path) ||
                                  std::filesystem::file_size(path) < 2 * 60000);
           ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
      }
    }
    speaker.Close();
  }
  for (const char* name : {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"}) unsetenv(name);
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  if (!opened) return std::nullopt;
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  const auto first = std::find_if(samples.begin(), samples.end(), [](std::int16_t s) { return s != 0; });
  if (first != samples.end()) samples.erase(samples.begin(), first);
  return samples;
}

TEST(SdlSpeakerTest, SpeakerEventsReachTheAudioDevice) {
  const auto samples = PlayThroughDiskDriver({});
  if (!samples) GTEST_SKIP() << "SDL has no disk audio driver: " << SDL_GetError();
  ASSERT_GE(samples->size(), 50000u);
  // The wave is square: two levels of equal size and opposite sign,
  // changing every 50 samples.
  int changes = 0;
  for (std::size_t i = 1; i < 48000; ++i) {
    ASSERT_EQ(std::abs((*samples)[i]), SquareSynth::kDefaultAmplitude) << "sample " << i;
    changes += (*samples)[i] != (*samples)[i - 1] ? 1 : 0;
  }
  EXPECT_NEAR(changes, 48000 / 50, 3);
}

// The volume scales what the device plays: by the recorded amplitude.
TEST(SdlSpeakerTest, VolumeScalesThePlayedAmplitude) {
  struct Case {
    int Volume;
    int Amplitude;
  };
  for (const Case& c : {Case{0, 0}, Case{25, 3000}, Case{50, 6000}, Case{100, 12000}}) {
    const auto samples = PlayThroughDiskDriver({c.Volume, false});
    if (!samples) GTEST_SKIP() << "SDL has no disk audio driver: " << SDL_GetError();
    ASSERT_GE(samples->size(), 50000u);
    int peak = 0;
    bool square = true;
    for (std::size_t i = 0; i < 48000; ++i) {
      peak = std::max(peak, std::abs(static_cast<int>((*samples)[i])));
      square = square && std::abs((*samples)[i]) == c.Amplitude;
    }
    EXPECT_EQ(peak, c.Amplitude) << "volume " << c.Volume;
    EXPECT_TRUE(square) << "volume " << c.Volume;
  }
}

// The speaker filter rounds every edge: levels between the two extremes
// appear where the square wave jumps, and the level itself is kept.
TEST(SdlSpeakerTest, SpeakerFilterRoundsTheEdgesOnTheDevice) {
  const auto samples = PlayThroughDiskDriver({kDefaultVolume, true});
  if (!samples) GTEST_SKIP() << "SDL has no disk audio driver: " << SDL_GetError();
  ASSERT_GE(samples->size(), 50000u);
  int between = 0, peak = 0, biggest_step = 0;
  for (std::size_t i = 1; i < 48000; ++i) {
    const int s = (*samples)[i];
    peak = std::max(peak, std::abs(s));
    between += std::abs(s) < SquareSynth::kDefaultAmplitude * 9 / 10 ? 1 : 0;
    biggest_step = std::max(biggest_step, std::abs(s - (*samples)[i - 1]));
  }
  EXPECT_NEAR(peak, SquareSynth::kDefaultAmplitude, 30);
  EXPECT_GT(between, 48000 / 50);  // at least one rounded sample an edge
  EXPECT_LT(biggest_step, 2 * SquareSynth::kDefaultAmplitude * 3 / 4);
}

}  // namespace
}  // namespace yrk
