#pragma once
// What the window and terminal front-ends do alike, free of SDL and curses:
// their clocks, the delivery of scripted keys and the taking of the next
// buffered key.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>

#include "platform/key_script.h"
#include "platform/platform.h"

namespace yrk {

// Microseconds of the steady clock since start.
std::uint64_t MicrosSince(std::chrono::steady_clock::time_point start);

// The local time of day, to the hundredth of a second.
TimeOfDay LocalTimeOfDay();

// Hands push every scripted key from index next on that is due at now_us, in
// order; returns the index of the first key not yet due.
std::size_t DeliverDueScriptKeys(const KeyScript& script, std::size_t next, std::uint64_t now_us,
                                 const std::function<void(KeyPress)>& push);

// Keys the front-ends buffer at most; a full buffer drops keys, as the BIOS does.
constexpr std::size_t kKeyBufferCapacity = 64;

// Buffers key unless the buffer is full.
void BufferKey(std::deque<KeyPress>& keys, KeyPress key);

// The oldest buffered key, taken out; none when the buffer is empty.
std::optional<KeyPress> TakeKey(std::deque<KeyPress>& keys);

}  // namespace yrk
