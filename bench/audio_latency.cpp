// Measures the speaker's latency through the real SDL audio path: the time
// from a change's stamp to the moment the device plays the sample that
// carries it, and how often the device would have run dry.
//
// SDL's disk driver stands in for a sound card: it asks for a buffer, writes
// it to a file and waits one buffer's time, as a device plays it. A buffer
// asked for at time c plays from c plus one buffer (the one playing meanwhile).
// Run it on a loaded machine, for example pinned to two busy cores:
//   taskset -c 0,1 build/release/bench/yrk_audio_latency 20
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/window/sdl_audio.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Fill {
  std::uint64_t AtUs = 0, FirstSample = 0;
};

std::uint64_t Percentile(std::vector<std::int64_t> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return static_cast<std::uint64_t>(v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))]);
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  const std::string path =
      (std::filesystem::temp_directory_path() / ("yrk_latency_" + std::to_string(getpid()) + ".raw"))
          .string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);

  const Clock::time_point start = Clock::now();
  auto now_us = [&] {
    return static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count());
  };
  std::vector<Fill> fills(static_cast<std::size_t>(seconds + 2) * 400);
  std::atomic<std::size_t> fill_count{0};
  yrk::SdlSpeaker speaker;
  speaker.SetFillObserver([&](std::uint64_t at_us, std::uint64_t first) {
    const std::size_t i = fill_count.load(std::memory_order_relaxed);
    if (i < fills.size()) fills[i] = {at_us, first};
    fill_count.store(i + 1, std::memory_order_release);
  });
  if (!speaker.Open(now_us())) {
    std::fprintf(stderr, "no SDL disk audio driver: %s\n", SDL_GetError());
    return 1;
  }
  const int buffer = speaker.BufferSamples();

  // The game's side: changes at irregular moments, stamped when made, as
  // the sound tick stamps its notes.
  struct Change {
    std::uint64_t AtUs;
    std::uint32_t FreqHz;
  };
  std::vector<Change> changes;
  std::mt19937 random(1);
  std::uniform_int_distribution<int> gap_ms(8, 40);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  while (now_us() < static_cast<std::uint64_t>(seconds) * 1000000) {
    const std::uint32_t freq = changes.size() % 2 == 0 ? 1000 : 0;
    const std::uint64_t at = now_us();
    speaker.Speaker(freq, at);
    changes.push_back({at, freq});
    std::this_thread::sleep_for(std::chrono::milliseconds(gap_ms(random)));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  const std::uint64_t late = speaker.Synth()->LateChanges(), late_max = speaker.Synth()->MaxLateSamples();
  speaker.Close();

  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  std::filesystem::remove(path);
  std::vector<std::int16_t> samples(bytes.size() / 2);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
  const std::size_t n_fills = std::min(fill_count.load(std::memory_order_acquire), fills.size());

  // Each change is where the wave next starts (tone) or stops (silence).
  std::vector<std::int64_t> latencies;
  std::size_t at = 0, fill = 0;
  for (const Change& c : changes) {
    while (at < samples.size() && ((c.FreqHz != 0) != (samples[at] != 0))) ++at;
    if (at >= samples.size()) break;
    while (fill + 1 < n_fills && fills[fill + 1].FirstSample <= at) ++fill;
    const std::uint64_t plays_us = fills[fill].AtUs + static_cast<std::uint64_t>(buffer) * 1000000 / 44100 +
                                   (at - fills[fill].FirstSample) * 1000000 / 44100;
    latencies.push_back(static_cast<std::int64_t>(plays_us) - static_cast<std::int64_t>(c.AtUs));
  }
  // The device runs dry when a buffer is asked for later than the end of
  // the one before it: more than two buffers after that one was asked for.
  std::uint64_t dry = 0, widest_gap = 0;
  const std::uint64_t buffer_us = static_cast<std::uint64_t>(buffer) * 1000000 / 44100;
  for (std::size_t i = 2; i < n_fills; ++i) {
    const std::uint64_t gap = fills[i].AtUs - fills[i - 1].AtUs;
    widest_gap = std::max(widest_gap, gap);
    if (gap > 2 * buffer_us) ++dry;
  }
  std::printf("buffer %d samples (%.1f ms), %zu buffers, %zu changes measured\n", buffer,
              static_cast<double>(buffer_us) / 1000.0, n_fills, latencies.size());
  std::printf("stamp to played sample: min %.1f ms, median %.1f ms, 99%% %.1f ms, max %.1f ms\n",
              static_cast<double>(Percentile(latencies, 0.0)) / 1000.0,
              static_cast<double>(Percentile(latencies, 0.5)) / 1000.0,
              static_cast<double>(Percentile(latencies, 0.99)) / 1000.0,
              static_cast<double>(Percentile(latencies, 1.0)) / 1000.0);
  std::printf(
      "changes placed late: %llu (worst %.1f ms); widest gap between buffers %.1f ms; "
      "buffers that would have run dry: %llu\n",
      static_cast<unsigned long long>(late), static_cast<double>(late_max) * 1000.0 / 44100.0,
      static_cast<double>(widest_gap) / 1000.0, static_cast<unsigned long long>(dry));
  return 0;
}
