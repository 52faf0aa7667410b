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

// Copies bytes into a fresh buffer, as the least a reader of them does.
inline void CopyBytes(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> copy(bytes.size());
  std::memcpy(copy.data(), bytes.data(), bytes.size());
  benchmark::DoNotOptimize(copy.data());
}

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
