#pragma once
// The one lock that makes the game thread's queue changes atomic with respect
// to the tick. Never held while calling into the platform: the headless
// front-end runs the tick from inside WaitUntil and PollKey.
#include <mutex>

namespace yrk::sound_detail {

std::mutex& QueueMutex();

}  // namespace yrk::sound_detail
