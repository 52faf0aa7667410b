/*
 * Checks the sound path from notation to WAV file, and the synthesiser and recorder on their own.
 * The fixture plays a pattern on a fake platform, runs its ticks in virtual time, has the recorder
 * write a file and parses that file back, so the header and the samples are judged as a reader
 * would see them. Times in microseconds are turned into sample positions by the synthesiser's own
 * SampleIndexOf, which lets the tests name exact samples.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

#include "platform/audio/speaker_recorder.h"
#include "platform/audio/square_synth.h"
#include "platform/audio/wav_writer.h"
#include "sound/fake_platform.h"
#include "sound/sound.h"
#include "world/random.h"

namespace yrk {
namespace {

struct Wav {
  std::uint32_t rate = 0, data_bytes = 0, riff_bytes = 0;
  std::uint16_t format = 0, channels = 0, bits = 0;
  std::vector<std::int16_t> samples;
};

// Reads n bytes as a little-endian number, starting from the highest: 0x44 0xAC gives 0xAC44,
// which is 44100.
std::uint32_t Le(const std::vector<std::uint8_t>& b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | b[at + i];
  return v;
}

Wav ReadWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> b{std::istreambuf_iterator<char>(in), {}};
  Wav w;
  // The size test comes first because the slices and the Le calls below index the header without
  // checks. On a mismatch the test is marked failed and a Wav of zeros with no samples is
  // returned.
  if (b.size() < kWavHeaderBytes || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 8, b.begin() + 16) != "WAVEfmt " ||
      std::string(b.begin() + 36, b.begin() + 40) != "data") {
    ADD_FAILURE() << "not a WAV file";
    return w;
  }
  w.riff_bytes = Le(b, 4, 4);
  w.format = static_cast<std::uint16_t>(Le(b, 20, 2));
  w.channels = static_cast<std::uint16_t>(Le(b, 22, 2));
  w.rate = Le(b, 24, 4);
  w.bits = static_cast<std::uint16_t>(Le(b, 34, 2));
  w.data_bytes = Le(b, 40, 4);
  // The i + 1 bound leaves out an odd last byte, which would not make a whole 16-bit sample.
  for (std::size_t i = kWavHeaderBytes; i + 1 < b.size(); i += 2) {
    w.samples.push_back(static_cast<std::int16_t>(Le(b, i, 2)));
  }
  return w;
}

// Rising edges of the square wave in samples [from, to), as cycles a second.
double MeasuredHz(const std::vector<std::int16_t>& s, std::uint64_t from, std::uint64_t to) {
  int rising = 0;
  for (std::uint64_t i = from + 1; i < to && i < s.size(); ++i) {
    // Zero counts as low, so a tone that starts out of silence gives an edge. An edge exactly at
    // from is not counted, since the first pair compared is from and from + 1.
    if (s[i - 1] <= 0 && s[i] > 0) ++rising;
  }
  return rising * static_cast<double>(SquareSynth::kRate) / static_cast<double>(to - from);
}

// A synthesiser with its origin at 0 maps a time on the fake clock straight to an index in the
// recording.
std::uint64_t SampleAt(std::uint64_t us) { return SquareSynth(0).SampleIndexOf(us); }

class WavOfNotation : public ::testing::Test {
 protected:
  void SetUp() override {
    RandomSeed(7);
    SoundSetMuted(false);
    SoundStartup();
  }
  void TearDown() override {
    SoundShutdown();
    std::filesystem::remove(path_);
  }
  Wav Record(const char* notation, int ticks) {
    // Everything up to now_us is written, so the file also holds the silence before the first tick
    // and after the last note.
    SoundPlayPattern(1, NotationToPattern(notation));
    scope_.platform.RunTicks(ticks);
    std::string error;
    EXPECT_TRUE(scope_.platform.recorder.WriteWav(path_.string(), scope_.platform.now_us, &error)) << error;
    return ReadWav(path_);
  }

  // As a member it is built before SetUp runs and destroyed after TearDown, so the fake platform
  // is there for both SoundStartup and SoundShutdown.
  testing::FakePlatformScope scope_;
  // The process id keeps test processes running at the same time from writing to one file.
  std::filesystem::path path_ =
      std::filesystem::temp_directory_path() / ("yrk_audio_" + std::to_string(::getpid()) + ".wav");
};

TEST_F(WavOfNotation, HeaderAndToneFrequencies) {
  // Octave 3 C (256 Hz) for 8 ticks, a rest of 8 ticks, octave 4 A (861 Hz) for 8.
  const Wav w = Record("qcx+a", 26);
  EXPECT_EQ(w.format, 1);
  EXPECT_EQ(w.channels, 1);
  EXPECT_EQ(w.rate, 44100u);
  EXPECT_EQ(w.bits, 16);
  EXPECT_EQ(w.data_bytes, w.samples.size() * 2);
  // The RIFF size leaves out its own 8 bytes of tag and length, so the 44-byte header adds 36.
  EXPECT_EQ(w.riff_bytes, 36 + w.data_bytes);
  EXPECT_EQ(w.samples.size(), SampleAt(26 * kTickUs));

  // The first note sounds at tick 1, not 0, so the three spans of 8 ticks are 1 to 9, 9 to 17 and
  // 17 to 25, and tick 25 to 26 must be silent.
  const auto tick = [](int n) { return SampleAt(n * kTickUs); };
  EXPECT_NEAR(MeasuredHz(w.samples, tick(1), tick(9)), 256, 3);
  EXPECT_EQ(MeasuredHz(w.samples, tick(9), tick(17)), 0);
  EXPECT_NEAR(MeasuredHz(w.samples, tick(17), tick(25)), ToneFrequency[4 * 16 + 9], 3);
  EXPECT_EQ(MeasuredHz(w.samples, tick(25), tick(26)), 0);
  // Nothing before the first tick; the tone starts on the exact sample.
  EXPECT_EQ(w.samples[tick(1) - 1], 0);
  EXPECT_NE(w.samples[tick(1)], 0);
}

TEST_F(WavOfNotation, DrumStepsLastOneMillisecondEach) {
  const Wav w = Record("s0x", 4);  // drum 0: one 3200 Hz step, then silence
  const std::uint64_t start = SampleAt(kTickUs);
  // A square wave has no zero samples while it sounds, so every sample of the millisecond can be
  // checked, about 44 of them.
  for (std::uint64_t i = start; i < SampleAt(kTickUs + 1000); ++i) EXPECT_NE(w.samples[i], 0) << i;
  for (std::uint64_t i = SampleAt(kTickUs + 1000); i < w.samples.size(); ++i) {
    ASSERT_EQ(w.samples[i], 0) << i;
  }
}

TEST(SquareSynth, EventsTakeEffectOnTheirSampleWhateverTheirOrder) {
  SquareSynth synth(1000000);  // sample 0 is at 1 s
  synth.Push(1000000 + 20000, 0);
  synth.Push(1000000 + 10000, 1000);  // pushed late, still placed first
  synth.Push(500, 441);               // before sample 0: applies at once
  std::vector<std::int16_t> out(2000);
  synth.Render(out.data(), out.size());
  // 10 ms after the origin is 0.01 * 44100 = 441 samples, and 20 ms is 882.
  const std::uint64_t on = synth.SampleIndexOf(1010000), off = synth.SampleIndexOf(1020000);
  EXPECT_EQ(on, 441u);
  EXPECT_EQ(off, 882u);
  // 441 Hz is a period of 100 samples: 50 high, 50 low.
  EXPECT_GT(out[0], 0);
  EXPECT_GT(out[49], 0);
  EXPECT_LT(out[50], 0);
  EXPECT_LT(out[99], 0);
  EXPECT_GT(out[100], 0);
  // Over 441 samples one edge more or less shifts the result by 44100 / 441 = 100 Hz, hence the
  // wide tolerance.
  EXPECT_NEAR(MeasuredHz(out, on, off), 1000, 101);  // 10 cycles in 10 ms
  for (std::uint64_t i = off; i < out.size(); ++i) ASSERT_EQ(out[i], 0);
  EXPECT_EQ(synth.SamplesRendered(), 2000u);
  // A stamp already rendered applies on the next sample.
  synth.Push(1000000, 2205);
  synth.Render(out.data(), 20);
  EXPECT_NE(out[0], 0);
  EXPECT_NE(out[0], out[10]);  // 2205 Hz: half a period is 10 samples
}

TEST(SpeakerRecorder, WriteFailsCleanlyOnABadPath) {
  SpeakerRecorder recorder;
  recorder.Record(440, 0);
  std::string error;
  EXPECT_FALSE(recorder.WriteWav("/nonexistent-dir/x.wav", 1000, &error));
  EXPECT_FALSE(error.empty());
  // At two bytes a sample, this many microseconds needs far more data than the 32-bit size in a
  // WAV header can express.
  EXPECT_FALSE(recorder.WriteWav("/tmp/never.wav", ~0ull, &error));  // too long
}

}  // namespace
}  // namespace yrk
