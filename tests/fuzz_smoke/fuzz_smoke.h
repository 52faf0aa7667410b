#pragma once
// Runs a fuzz target's entry function, compiled into the test program, over
// a fixed set of hostile inputs: the empty input, every single byte, all 256
// byte values, very long lines, the target's seed files cut short and with
// bytes changed, and random bytes from a fixed seed. A fault shows as a
// sanitizer report or the target's own abort.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace yrk::fuzz_smoke {

using Bytes = std::vector<std::uint8_t>;
using FuzzEntry = int (*)(const std::uint8_t*, std::size_t);

inline std::filesystem::path FuzzDir() {
  return std::filesystem::path(YRK_TEST_DATA).parent_path().parent_path() / "fuzz";
}

// The seed files of fuzz/corpus/<target>/, in name order.
inline std::vector<Bytes> SeedFiles(const std::string& target) {
  std::vector<std::filesystem::path> paths;
  const std::filesystem::path dir = FuzzDir() / "corpus" / target;
  if (std::filesystem::is_directory(dir)) {
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
      if (entry.is_regular_file()) paths.push_back(entry.path());
    }
  }
  std::sort(paths.begin(), paths.end());
  std::vector<Bytes> seeds;
  for (const auto& path : paths) {
    std::ifstream in(path, std::ios::binary);
    seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return seeds;
}

inline Bytes Repeated(std::size_t count, std::uint8_t byte) { return Bytes(count, byte); }

inline Bytes LongLines(std::size_t line_len, int lines, const char* end) {
  Bytes out;
  for (int i = 0; i < lines; ++i) {
    out.insert(out.end(), line_len, static_cast<std::uint8_t>('A' + i % 26));
    for (const char* c = end; *c != '\0'; ++c) out.push_back(static_cast<std::uint8_t>(*c));
  }
  return out;
}

inline std::vector<Bytes> HostileInputs(const std::vector<Bytes>& seeds) {
  std::vector<Bytes> inputs;
  inputs.emplace_back();
  for (int b = 0; b < 256; ++b) inputs.push_back(Bytes{static_cast<std::uint8_t>(b)});
  Bytes all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<std::uint8_t>(b));
  inputs.push_back(all);
  inputs.emplace_back(all.rbegin(), all.rend());
  inputs.push_back(Repeated(70000, 'A'));
  inputs.push_back(Repeated(70000, 0xFF));
  inputs.push_back(Repeated(70000, 0));
  inputs.push_back(Repeated(5000, '\n'));
  inputs.push_back(Repeated(5000, '\r'));
  inputs.push_back(LongLines(300, 200, "\r\n"));
  inputs.push_back(LongLines(40000, 2, "\n"));
  std::mt19937 random(20261222);
  for (const Bytes& seed : seeds) {
    inputs.push_back(seed);
    for (std::size_t cut : {std::size_t{1}, seed.size() / 2, seed.size() - 1}) {
      if (cut < seed.size()) inputs.emplace_back(seed.begin(), seed.begin() + static_cast<long>(cut));
    }
    Bytes doubled = seed;
    doubled.insert(doubled.end(), seed.begin(), seed.end());
    inputs.push_back(doubled);
    for (int m = 0; m < 48 && !seed.empty(); ++m) {
      Bytes changed = seed;
      for (int k = 0; k <= m % 6; ++k) {
        changed[random() % changed.size()] = static_cast<std::uint8_t>(random());
      }
      inputs.push_back(changed);
    }
  }
  for (int i = 0; i < 48; ++i) {
    Bytes noise(random() % 4096);
    for (auto& b : noise) b = static_cast<std::uint8_t>(random());
    inputs.push_back(noise);
  }
  return inputs;
}

// Feeds every hostile input to entry in a child process: the targets keep
// the engine's global state between inputs, and each expects only its own.
// The target's seed folder must exist.
inline void RunFuzzSmoke(const std::string& target, FuzzEntry entry) {
  const std::vector<Bytes> seeds = SeedFiles(target);
  ASSERT_FALSE(seeds.empty()) << "no seed files in fuzz/corpus/" << target;
  const std::vector<Bytes> inputs = HostileInputs(seeds);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        for (const Bytes& input : inputs) {
          // A copy of exactly the input's size, so that a read past the end is seen.
          const std::unique_ptr<std::uint8_t[]> exact(
              new std::uint8_t[std::max<std::size_t>(input.size(), 1)]);
          std::copy(input.begin(), input.end(), exact.get());
          if (entry(exact.get(), input.size()) != 0) std::abort();
        }
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace yrk::fuzz_smoke
