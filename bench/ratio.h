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
#include <new>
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
// copy of them into a buffer kept from call to call, both warm, whatever ran
// before in the process. A fresh vector's place in the heap (and so the
// copy's speed) would depend on what the earlier benchmarks left there, and
// the figure would differ between a filtered and a full run. Both lie in one
// page-aligned block, half a page apart modulo the page size: a copy whose
// source and target share their offsets within a page runs slower (its loads
// wait on stores to aliasing addresses), and where the heap put two buffers
// set that by chance, differently from one build to the next.
class CopyYardstick {
 public:
  explicit CopyYardstick(const std::vector<std::uint8_t>& bytes)
      : size_(bytes.size()),
        to_offset_((size_ + kPage - 1) / kPage * kPage + kPage / 2),
        block_(static_cast<std::uint8_t*>(::operator new(to_offset_ + size_ + 1, std::align_val_t{kPage}))) {
    std::memcpy(block_, bytes.data(), size_);
    std::memset(block_ + to_offset_, 0, size_ + 1);
  }
  ~CopyYardstick() { ::operator delete(block_, std::align_val_t{kPage}); }
  CopyYardstick(const CopyYardstick&) = delete;
  CopyYardstick& operator=(const CopyYardstick&) = delete;
  void operator()() {
    std::memcpy(block_ + to_offset_, block_, size_);
    benchmark::DoNotOptimize(block_);
    benchmark::ClobberMemory();
  }

 private:
  static constexpr std::size_t kPage = 4096;
  std::size_t size_;
  std::size_t to_offset_;
  std::uint8_t* block_;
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
