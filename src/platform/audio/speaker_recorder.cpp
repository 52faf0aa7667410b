/*
 * Keeps the speaker's frequency changes as timed events and turns them into a WAV file on request.
 * WriteWav replays the events into a fresh synthesiser, so the recording stays unchanged and can
 * be written again.
 */
#include "platform/audio/speaker_recorder.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "platform/audio/square_synth.h"
#include "platform/audio/wav_writer.h"

namespace yrk {

void SpeakerRecorder::Record(std::uint32_t freq_hz, std::uint64_t at_us) {
  events_.push_back({at_us, freq_hz});
}

bool SpeakerRecorder::WriteWav(const std::string& path, std::uint64_t end_us,
                               std::string* error) const {
  auto fail = [error](const std::string& why) {
    if (error != nullptr) *error = why;
    return false;
  };
  SquareSynth synth(0);
  for (const SpeakerEvent& e : events_) synth.Push(e.AtUs, e.FreqHz);
  const std::uint64_t total = synth.SampleIndexOf(end_us);
  // Checked before the file is opened, so a recording that is too long leaves an existing file
  // untouched.
  if (total > kWavMaxSamples) return fail("the recording is too long for one WAV file");

  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!file) return fail("cannot create " + path);
  const auto header = WavHeader(SquareSynth::kRate, static_cast<std::uint32_t>(total));
  bool ok = std::fwrite(header.data(), 1, header.size(), file.get()) == header.size();

  constexpr std::size_t kChunk = 4096;
  std::vector<std::int16_t> samples(kChunk);
  std::vector<std::uint8_t> bytes(kChunk * 2);
  for (std::uint64_t done = 0; ok && done < total;) {
    // 10000 samples go out as 4096, 4096 and 1808.
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kChunk, total - done));
    synth.Render(samples.data(), n);
    for (std::size_t i = 0; i < n; ++i) {
      const auto v = static_cast<std::uint16_t>(samples[i]);
      // WAV samples are stored low byte first: -2 is 0xFFFE and goes out as FE, FF.
      bytes[2 * i] = static_cast<std::uint8_t>(v & 0xFF);
      bytes[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    ok = std::fwrite(bytes.data(), 1, n * 2, file.get()) == n * 2;
    done += n;
  }
  // Closing flushes the last buffered bytes, so its failure counts as a failed write; release()
  // keeps the deleter from closing the file twice.
  if (std::fclose(file.release()) != 0) ok = false;
  if (!ok) return fail("cannot write " + path);
  return true;
}

}  // namespace yrk
