#include "platform/audio/speaker_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/audio/square_synth.h"

namespace yrk {
namespace {

// 200 samples of a 441 Hz square wave (two periods) at the synthesiser's level.
std::vector<std::int16_t> SquareWave() {
  SquareSynth synth(0);
  synth.Push(0, 441);
  std::vector<std::int16_t> wave(200);
  synth.Render(wave.data(), wave.size());
  return wave;
}

int Peak(const std::vector<std::int16_t>& samples) {
  int peak = 0;
  for (const std::int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  return peak;
}

TEST(SpeakerOutputTest, VolumeScalesTheWaveFromSilenceToTwiceItsLevel) {
  struct Case {
    int Volume;
    int Peak;
  };
  const Case cases[] = {{0, 0}, {1, 120}, {25, 3000}, {50, 6000}, {100, 12000}, {250, 12000}, {-5, 0}};
  for (const Case& c : cases) {
    std::vector<std::int16_t> wave = SquareWave();
    SpeakerOutput output(c.Volume, false, SquareSynth::kRate);
    output.Process(wave.data(), wave.size());
    EXPECT_EQ(Peak(wave), c.Peak) << "volume " << c.Volume;
    EXPECT_EQ(wave[10], -wave[60]) << "still square at volume " << c.Volume;
  }
}

TEST(SpeakerOutputTest, FilterRoundsTheEdgesAndKeepsTheLevel) {
  std::vector<std::int16_t> wave = SquareWave();
  SpeakerOutput output(kDefaultVolume, true, SquareSynth::kRate);
  output.Process(wave.data(), wave.size());
  // The first edge rises over a few samples instead of at once...
  EXPECT_GT(wave[0], 0);
  EXPECT_LT(wave[0], 6000 * 3 / 4);
  EXPECT_LT(wave[0], wave[1]);
  EXPECT_LT(wave[1], wave[2]);
  // ...and settles at the wave's level within the half period; so does the
  // falling edge at sample 150.
  EXPECT_NEAR(wave[45], 6000, 30);
  EXPECT_GT(wave[150], -6000 * 3 / 4);
  EXPECT_NEAR(wave[195], -6000, 30);
  // No step between neighbours is as large as the wave's full swing.
  for (std::size_t i = 1; i < wave.size(); ++i)
    EXPECT_LT(std::abs(wave[i] - wave[i - 1]), 12000 * 3 / 4) << i;
}

TEST(SquareSynthAlignTest, AligningMovesLaterStampsAndCountsLateOnes) {
  SquareSynth synth(1000000);
  std::vector<std::int16_t> out(441);
  synth.Render(out.data(), out.size());  // 10 ms: sample 441 stands for 1.010 s
  EXPECT_EQ(synth.NextSampleUs(), 1010000u);
  // The device asks earlier than planned: sample 441 now stands for 1.005 s.
  synth.AlignNextSample(1005000);
  EXPECT_EQ(synth.NextSampleUs(), 1005000u);
  EXPECT_EQ(synth.SampleIndexOf(1015000), 441u + 441u);
  synth.Push(1015000, 441);
  synth.Push(1000000, 0);  // already passed: applies at once, late
  synth.Render(out.data(), out.size());
  EXPECT_EQ(synth.LateChanges(), 1u);
  EXPECT_EQ(synth.MaxLateSamples(), 441u - 221u);  // 1.000 s was sample 221 on the new line
  std::vector<std::int16_t> more(20);
  synth.Render(more.data(), more.size());
  EXPECT_NE(more[0], 0);  // the tone began on its sample, 882
  EXPECT_EQ(out[440], 0);
  EXPECT_EQ(synth.LateChanges(), 1u);
}

}  // namespace
}  // namespace yrk
