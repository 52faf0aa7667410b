#pragma once
// Ratios to a yardstick, so a figure means the same on any machine: the
// engine's job and the least work of its kind (copying its bytes; reading a
// file and copying it) timed in the same run. Reported as the counters
// "ratio" and "ratio_goal" (tools/bench.sh marks ratio <= ratio_goal).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace yrk::bench {

// Nanoseconds of one call of job: the least of several timed batches.
template <typename Job>
double LeastNs(Job job, int batches = 9, int per_batch = 5) {
  double best = 1e300;
  for (int b = 0; b < batches; ++b) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < per_batch; ++i) job();
    const std::chrono::duration<double, std::nano> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count() / per_batch);
  }
  return best;
}

// Nanoseconds of one call of job with restore run untimed after each call
// (a job whose work must be undone before it can run again): the least of several
// batches, each the sum of its calls' own times. The clock read around each
// call (some 20 ns) is counted with the job, so the figure errs on the strict
// side.
template <typename Job, typename Restore>
double LeastNsRestored(Job job, Restore restore, int batches = 25, int per_batch = 8) {
  double best = 1e300;
  for (int b = 0; b < batches; ++b) {
    std::chrono::duration<double, std::nano> took{};
    for (int i = 0; i < per_batch; ++i) {
      const auto start = std::chrono::steady_clock::now();
      job();
      took += std::chrono::steady_clock::now() - start;
      restore();
    }
    best = std::min(best, took.count() / per_batch);
  }
  return best;
}

// Copies a board's bytes, as the least a reader of them does: from a kept
// copy of them into a buffer kept from call to call, both warm and 64-byte
// aligned whatever ran before in the process. A fresh vector's place in the
// heap (and so the copy's speed) would depend on what the earlier benchmarks
// left there, and the figure would differ between a filtered and a full run.
class CopyYardstick {
 public:
  explicit CopyYardstick(const std::vector<std::uint8_t>& bytes)
      : size_(bytes.size()), from_(Lines(size_)), to_(Lines(size_)) {
    std::memcpy(from_.data(), bytes.data(), size_);
    std::memset(to_.data(), 0, to_.size() * sizeof(Line));
  }
  void operator()() {
    std::memcpy(to_.data(), from_.data(), size_);
    benchmark::DoNotOptimize(to_.data());
    benchmark::ClobberMemory();
  }

 private:
  struct alignas(64) Line {
    std::uint8_t Bytes[64];
  };
  static std::size_t Lines(std::size_t size) { return (size + sizeof(Line) - 1) / sizeof(Line); }
  std::size_t size_;
  std::vector<Line> from_;
  std::vector<Line> to_;
};

// Reads the file and copies its bytes once, into buffers kept from call to
// call: a loader stores into memory it has touched before, and fresh buffers
// would make the figure depend on whether the C library hands back new pages
// (a tenfold difference, set by what ran before in the same process).
inline void ReadAndCopy(const std::string& path) {
  static std::vector<std::uint8_t> bytes;
  static std::vector<std::uint8_t> copy;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const auto size = static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg()));
  bytes.resize(size);
  copy.resize(size);
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  std::memcpy(copy.data(), bytes.data(), size);
  benchmark::DoNotOptimize(copy.data());
}

inline void ReportRatio(benchmark::State& state, double job_ns, double yardstick_ns, double goal) {
  state.counters["ratio"] = job_ns / yardstick_ns;
  state.counters["ratio_goal"] = goal;
  state.counters["job_us"] = job_ns / 1000;
  state.counters["yardstick_us"] = yardstick_ns / 1000;
}

}  // namespace yrk::bench
