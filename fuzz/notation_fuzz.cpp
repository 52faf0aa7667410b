// Feeds arbitrary text to the music notation reader, then plays the pattern
// through the queue for as many ticks as it can last. Byte 0 picks the
// priority the pattern is queued with.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "platform/frontends.h"
#include "platform/platform.h"
#include "sound/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace yrk;
  static std::unique_ptr<Platform> platform = [] {
    auto made = MakeHeadlessPlatform(FrontendOptions{});
    SetCurrentPlatform(made.get());
    SoundStartup();
    return made;
  }();
  (void)platform;
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  const SoundPattern pattern = NotationToPattern(text);
  if (pattern.size() > kPatternCapacity) std::abort();
  if (SoundQueue.SoundEchoText.size() > kEchoCapacity) std::abort();
  SoundPlayPattern(static_cast<std::int16_t>(static_cast<std::int8_t>(data[0])), pattern);
  // Long notes are cut short: their later ticks play nothing new.
  for (int tick = 0; tick < 8192 && SoundQueue.PatternPlaying; ++tick) SoundTick();
  SoundSilence();
  return 0;
}
