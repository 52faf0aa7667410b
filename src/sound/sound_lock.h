#pragma once
// The one lock that makes the game thread's queue changes atomic with respect
// to the tick. Never held while calling into the platform: the headless
// front-end runs the tick from inside WaitUntil and PollKey.
#include <mutex>

#if __has_include(<sys/single_threaded.h>)
#include <sys/single_threaded.h>
#define YRK_KNOWS_SINGLE_THREADED 1
#endif

namespace yrk::sound_detail {

std::mutex& QueueMutex();

// Whether the process has only the one thread, so the tick runs on it (the
// headless front-end) and nothing can take the queue between two reads.
inline bool OnlyOneThread() {
#ifdef YRK_KNOWS_SINGLE_THREADED
  return __libc_single_threaded != 0;
#else
  return false;
#endif
}

// Holds the queue lock for a scope, unless the process has no other thread:
// then there is nothing to exclude, and a lock and unlock would cost more
// than most of the work they guard. A thread can only be started by a
// platform call, which is never made with the lock held, so whether one
// exists cannot change within the scope.
class QueueGuard {
 public:
  QueueGuard() : locked_(!OnlyOneThread()) {
    if (locked_) QueueMutex().lock();
  }
  ~QueueGuard() {
    if (locked_) QueueMutex().unlock();
  }
  QueueGuard(const QueueGuard&) = delete;
  QueueGuard& operator=(const QueueGuard&) = delete;

 private:
  bool locked_;
};

}  // namespace yrk::sound_detail
