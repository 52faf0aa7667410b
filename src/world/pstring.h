#pragma once
// Length-prefixed string of fixed capacity, as stored in world files: a length
// byte and N character bytes. A loaded string keeps the bytes past its length,
// so a stored record round-trips byte for byte; an assignment clears them, so
// what the engine itself writes holds no leftovers of an older, longer text.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace yrk {

template <std::size_t N>
struct PString {
  static_assert(N >= 1 && N <= 255);
  static constexpr std::size_t kCapacity = N;
  static constexpr std::size_t kStoredSize = N + 1;

  std::uint8_t Len = 0;
  std::array<char, N> Chars{};

  PString() = default;
  PString(std::string_view s) { Assign(s); }  // NOLINT(google-explicit-constructor)

  // Cuts to the capacity, as every assignment of such a string does. A
  // faithful copy leaves the old bytes past the new length in place; they are
  // never read, but they made every saved world carry stray text.
  void Assign(std::string_view s) {
    Len = static_cast<std::uint8_t>(std::min(s.size(), N));
    std::copy_n(s.data(), Len, Chars.data());
    std::fill(Chars.begin() + Len, Chars.end(), '\0');
  }
  PString& operator=(std::string_view s) {
    Assign(s);
    return *this;
  }
  std::string_view View() const { return {Chars.data(), std::min<std::size_t>(Len, N)}; }
  std::string Str() const { return std::string(View()); }
  bool Empty() const { return Len == 0; }
  std::size_t Size() const { return std::min<std::size_t>(Len, N); }
  bool operator==(std::string_view s) const { return View() == s; }

  // Stored form: length byte then N bytes. A stored length above N is cut to N.
  void Store(std::uint8_t* out) const {
    out[0] = Len;
    std::copy_n(Chars.data(), N, reinterpret_cast<char*>(out + 1));
  }
  void Load(const std::uint8_t* in) {
    Len = static_cast<std::uint8_t>(std::min<std::size_t>(in[0], N));
    std::copy_n(reinterpret_cast<const char*>(in + 1), N, Chars.data());
  }
};

}  // namespace yrk
