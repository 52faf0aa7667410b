#pragma once
// Shared by the input module's files.
#include <cstdint>

namespace yrk::input_detail {

// How long the waiting loops sleep between polls (under one timer tick).
constexpr std::uint64_t kIdleWaitUs = 10000;

}  // namespace yrk::input_detail
