/*
 * Builds the header that precedes the samples of a mono 16-bit WAV file, field by field through a
 * small byte cursor.
 */
#include "platform/audio/wav_writer.h"


namespace yrk {

namespace {

struct ByteWriter {
  std::array<std::uint8_t, kWavHeaderBytes>& out;
  std::size_t pos = 0;
  void Tag(const char* four) {
    for (int i = 0; i < 4; ++i) out[pos++] = static_cast<std::uint8_t>(four[i]);
  }
  // Low byte first whatever the host's byte order, as RIFF requires; bits above the lower 16 are
  // dropped.
  void U16(std::uint32_t v) {
    out[pos++] = static_cast<std::uint8_t>(v & 0xFF);
    out[pos++] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
  }
  void U32(std::uint32_t v) {
    U16(v & 0xFFFF);
    U16(v >> 16);
  }
};

}  // namespace

std::array<std::uint8_t, kWavHeaderBytes> WavHeader(std::uint32_t sample_rate,
                                                    std::uint32_t sample_count) {
  constexpr std::uint32_t kChannels = 1, kBits = 16, kBlockAlign = kChannels * kBits / 8;
  const std::uint32_t data_bytes = sample_count * kBlockAlign;
  std::array<std::uint8_t, kWavHeaderBytes> header{};
  ByteWriter w{header};
  w.Tag("RIFF");
  // The RIFF size leaves out its own first eight bytes: 44 - 8 = 36 header bytes, plus the
  // samples. sample_count must stay within kWavMaxSamples or this sum wraps.
  w.U32(36 + data_bytes);
  w.Tag("WAVE");
  w.Tag("fmt ");
  w.U32(16);  // PCM format chunk size
  w.U16(1);   // PCM
  w.U16(kChannels);
  w.U32(sample_rate);
  w.U32(sample_rate * kBlockAlign);
  w.U16(kBlockAlign);
  w.U16(kBits);
  w.Tag("data");
  w.U32(data_bytes);
  return header;
}

}  // namespace yrk
