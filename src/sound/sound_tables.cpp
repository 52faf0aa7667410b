/*
 * Computes the frequencies that note bytes and drum numbers stand for. Tones come from repeated
 * multiplication by a half-tone ratio, drums from a small formula per drum. No lock is taken here,
 * so the filling belongs before the tick handler is installed, as SoundStartup does it.
 */
#include <cmath>

#include "sound/sound.h"
#include "world/random.h"

namespace yrk {

std::array<std::uint16_t, 256> ToneFrequency{};
std::array<Drum, 10> DrumSets{};

namespace {

void FillToneFrequency() {
  ToneFrequency.fill(0);
  // The twelfth root of 2, about 1.0595: twelve steps double the frequency.
  const double r = std::exp(std::log(2.0) / 12.0);
  double octave_base = 32.0;
  for (int octave = 1; octave <= 15; ++octave) {
    // Octave 1 starts at 64 Hz and octave 3 at 256, where tone 9 (note byte 57) truncates to 430.
    octave_base *= 2.0;
    double freq = octave_base;
    for (int tone = 0; tone < 12; ++tone) {
      const double hz = std::trunc(freq);
      // A faithful copy stores the truncated value into 16 bits whatever its
      // size; entries of octave 11 and up do not fit and are kept silent.
      ToneFrequency[octave * 16 + tone] = hz <= 65535.0 ? static_cast<std::uint16_t>(hz) : 0;
      freq *= r;
    }
  }
}

// Here i runs from 1 to 14. Drum 2 thus repeats 4800, 4800, 8000, 1600, and drum 7 falls from 688
// to 532.
int DrumStepHz(int drum, int i) {
  switch (drum) {
    case 1: return 1000 + 100 * i;
    case 2: return 1600 + 1600 * (i % 2) + 1600 * (i % 4);
    case 3: return 0;
    case 4: return 500 + Random(5000);
    case 5: return (i % 2 == 1) ? 1600 : 800 + Random(1600);
    case 6: return 880 + 880 * (i % 2) + 440 * (i % 3);
    case 7: return 700 - 12 * i;
    case 8: return 1200 + 20 * i - Random(40 * i);
    case 9: return 220 + Random(440);
    default: return 0;
  }
}

void FillDrumSets() {
  DrumSets = {};
  DrumSets[0].Count = 1;
  DrumSets[0].Freqs[0] = 3200;
  for (int drum = 1; drum < 10; ++drum) {
    DrumSets[drum].Count = 14;
    for (int i = 1; i <= 14; ++i) {
      DrumSets[drum].Freqs[i - 1] = static_cast<std::uint16_t>(DrumStepHz(drum, i));
    }
  }
}

}  // namespace

void FillSoundTables() {
  FillToneFrequency();
  FillDrumSets();
}

}  // namespace yrk
