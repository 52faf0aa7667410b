#pragma once
// WAV files of mono 16-bit PCM: the 44-byte RIFF header, written byte by byte.
#include <array>
#include <cstddef>
#include <cstdint>

namespace yrk {

constexpr std::size_t kWavHeaderBytes = 44;
// Most samples one file can hold (the RIFF sizes are 32-bit).
constexpr std::uint64_t kWavMaxSamples = (0xFFFFFFFFull - 36) / 2;

std::array<std::uint8_t, kWavHeaderBytes> WavHeader(std::uint32_t sample_rate,
                                                    std::uint32_t sample_count);

}  // namespace yrk
