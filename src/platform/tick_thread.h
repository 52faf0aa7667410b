#pragma once
// The 18.2 Hz tick of the real front-ends: a thread that sleeps until each
// next tick of a steady clock (tick n at start + n x period, so no drift
// builds up) and calls the handler. Header-only so the window and terminal
// front-ends share it without linking each other.
#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/platform.h"

namespace yrk {

class TickThread {
 public:
  TickThread() = default;
  TickThread(const TickThread&) = delete;
  TickThread& operator=(const TickThread&) = delete;
  ~TickThread() { Stop(); }

  // Replaces the handler; the thread starts with the first handler set.
  void SetHandler(std::function<void()> handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    handler_ = std::move(handler);
    if (!thread_.joinable() && handler_) thread_ = std::thread([this] { Run(); });
  }

  void Stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
  }

 private:
  void Run() {
    // Signals that ask the program to close, or report a resized terminal,
    // go to the main thread, where they interrupt its wait.
    sigset_t blocked;
    sigemptyset(&blocked);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGWINCH}) sigaddset(&blocked, sig);
    pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const std::chrono::duration<double, std::micro> period(1e6 / kTickHz);
    std::unique_lock<std::mutex> lock(mutex_);
    for (long tick = 1;; ++tick) {
      const auto next = start + std::chrono::duration_cast<Clock::duration>(period * static_cast<double>(tick));
      if (wake_.wait_until(lock, next, [this] { return stop_; })) return;
      std::function<void()> handler = handler_;
      lock.unlock();
      if (handler) handler();
      lock.lock();
      // After a long stall (a suspended process), skip the missed ticks
      // instead of firing them in a burst.
      const auto now = Clock::now();
      while (start + std::chrono::duration_cast<Clock::duration>(period * static_cast<double>(tick + 1)) + period * 4 < now) ++tick;
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::function<void()> handler_;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace yrk
