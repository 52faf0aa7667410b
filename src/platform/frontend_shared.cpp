/*
 * Supplies the clock readings and the key queue steps that front-ends share. The functions hold no
 * state: the caller owns the queue, the script and the index of its next key.
 */
#include "platform/frontend_shared.h"

#include <ctime>

namespace yrk {

std::uint64_t MicrosSince(std::chrono::steady_clock::time_point start) {
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count());
}

TimeOfDay LocalTimeOfDay() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // Taken from the same clock reading as the seconds, so the two agree; 987 ms gives 98.
  const auto centis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000 / 10;
  return {local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(centis)};
}

std::size_t DeliverDueScriptKeys(const KeyScript& script, std::size_t next, std::uint64_t now_us,
                                 const std::function<void(KeyPress)>& push) {
  while (next < script.Keys.size() && script.Keys[next].AtUs <= now_us) push(script.Keys[next++].Key);
  return next;
}

void BufferKey(std::deque<KeyPress>& keys, KeyPress key) {
  if (keys.size() < kKeyBufferCapacity) keys.push_back(key);
}

std::optional<KeyPress> TakeKey(std::deque<KeyPress>& keys) {
  if (keys.empty()) return std::nullopt;
  const KeyPress key = keys.front();
  keys.pop_front();
  return key;
}

}  // namespace yrk
