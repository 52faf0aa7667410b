#pragma once
// Sound: the note queue played by the 18.2 Hz tick, the music notation, the
// tone and drum tables, the game clock and the speaker and delay operations.
// The tick may run on another thread: the queue fields shared with it are
// guarded by one lock inside this module.
#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace yrk {

// A pattern: up to 255 bytes of (note byte, length byte) pairs. Note 0 is a
// rest, 1..239 a tone from ToneFrequency, 240..249 a drum from DrumSets.
using SoundPattern = std::string;
constexpr std::size_t kPatternCapacity = 255;
constexpr std::size_t kEchoCapacity = 50;

// Hz by note byte (octave x 16 + tone); 0 plays as silence.
extern std::array<std::uint16_t, 256> ToneFrequency;

struct Drum {
  std::uint8_t Count = 0;
  std::array<std::uint16_t, 255> Freqs{};
};
extern std::array<Drum, 10> DrumSets;

struct SoundQueueState {
  std::atomic<bool> SoundOn{true};       // the player's sound key toggles it
  std::atomic<bool> SoundLocked{false};  // new patterns refused (game over)
  SoundPattern PatternBuffer;
  std::int16_t PatternPos = 1;  // 1-based position of the next note byte
  std::int16_t PatternPriority = 0;  // -1: music others may be appended to
  bool PatternPlaying = false;
  std::uint8_t NoteTicksLeft = 0;
  std::uint16_t TickCount = 0;
  std::int16_t ClockProbeCount = 36;
  bool UseClockTime = false;
  std::int16_t LastClockHundredths = 0;
  // Game-thread only: the visual-sound echo.
  std::string SoundEchoText;
  std::int16_t SoundEchoTimer = 0;
};
extern SoundQueueState SoundQueue;

// Fills the tables, resets the queue and installs SoundTick as the tick.
void SoundStartup();
// Removes the tick handler (the caller then calls SoundSilence).
void SoundShutdown();

SoundPattern NotationToPattern(std::string_view notation);
void SoundPlayPattern(std::int16_t priority, std::string_view pattern);
void SoundSilence();
// Stops the queue and puts its switches back to the start (sound on, not
// locked, no echo) without a speaker call; the clock fields are left to
// SoundStartup.
void ResetSoundQueue();
// True when at least duration hundredths of a second passed since mark (then
// mark becomes now); a negative duration is always true.
bool TimeElapsed(std::int16_t& mark, std::int8_t duration);
// Hundredths still to pass before TimeElapsed (mark, duration) reports true
// on the same clock; 0 when it would now. Moves no mark and probes nothing.
int TimeUntilElapsed(std::int16_t mark, std::int8_t duration);
// TimeElapsed and, when it is false, TimeUntilElapsed on the same reading of
// the clock: 0 when the time has elapsed (mark becomes now), else the
// hundredths still to pass. One clock read for a loop that waits.
int TimeElapsedOrLeft(std::int16_t& mark, std::int8_t duration);
// The timer handler: counts time and plays the queue.
void SoundTick();

// The tick count read under the queue lock (the joystick timeout uses it).
std::uint16_t SoundTickCount();
// Whether a pattern is playing, read under the queue lock (the player's
// step click waits for silence).
bool SoundPatternPlaying();

// Speaker and delay: SpeakerOn ignores 18 Hz or less; DelayMs presents the
// screen and waits through the platform.
void SpeakerOn(std::uint16_t freq_hz);
void SpeakerOff();
void DelayMs(std::uint16_t delay_ms);

// A muted run sends nothing to the speaker but keeps all timing.
void SoundSetMuted(bool muted);
bool SoundMuted();

// The tables alone (SoundStartup calls it); the random drums draw from Random.
void FillSoundTables();

}  // namespace yrk
