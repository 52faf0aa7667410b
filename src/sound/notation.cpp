/*
 * Turns music letters into (note, length) byte pairs for the sound queue. One pass over the text
 * carries an octave and a length, which stay in force for later notes until a character changes
 * them. Characters without a meaning are skipped, and the result stops growing at the pattern
 * capacity.
 */
#include <cctype>

#include "sound/sound.h"

namespace yrk {

namespace {

int ToneOfLetter(char c) {
  switch (c) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    case 'B': return 11;
    default: return -1;
  }
}

// Lengths are kept in 16 bits so that long runs of dots wrap instead of
// overflowing; only the low 8 bits reach the pattern.
std::uint16_t Wrap16(int value) { return static_cast<std::uint16_t>(value & 0xFFFF); }

void Append(SoundPattern& out, int note, std::uint16_t length) {
  // At 254 bytes only the note byte still fits; the tick ends a pattern before such an unpaired
  // byte, so it is not played.
  if (out.size() < kPatternCapacity) out.push_back(static_cast<char>(note));
  if (out.size() < kPatternCapacity) out.push_back(static_cast<char>(length & 0xFF));
}

}  // namespace

SoundPattern NotationToPattern(std::string_view notation) {
  SoundQueue.SoundEchoText = std::string(notation.substr(0, kEchoCapacity));
  SoundQueue.SoundEchoTimer = 16;
  int octave = 3;
  std::uint16_t length = 1;
  SoundPattern out;
  for (std::size_t i = 0; i < notation.size() && out.size() < kPatternCapacity; ++i) {
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(notation[i])));
    switch (c) {
      case 'T': length = 1; break;
      case 'S': length = 2; break;
      case 'I': length = 4; break;
      case 'Q': length = 8; break;
      case 'H': length = 16; break;
      case 'W': length = 32; break;
      // Whole-number maths: 8 becomes 12, but 1 stays 1.
      case '.': length = Wrap16(length * 3 / 2); break;
      case '3': length = Wrap16(length / 3); break;
      case '+': if (octave < 6) ++octave; break;
      case '-': if (octave > 1) --octave; break;
      case 'X': Append(out, 0, length); break;
      default: {
        // The digit 3 was taken above to shorten the length, so it gives no drum.
        if (c >= '0' && c <= '9') {
          Append(out, 240 + (c - '0'), length);
          break;
        }
        int tone = ToneOfLetter(c);
        if (tone < 0) break;
        if (i + 1 < notation.size() && notation[i + 1] == '!') {
          --tone;
          ++i;
        } else if (i + 1 < notation.size() && notation[i + 1] == '#') {
          ++tone;
          ++i;
        }
        // A# in octave 3 gives 3 * 16 + 10 = 58.
        Append(out, octave * 16 + tone, length);
      }
    }
  }
  return out;
}

}  // namespace yrk
