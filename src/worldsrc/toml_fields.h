#pragma once
// Reading typed fields out of a parsed TOML table, each failure reported at
// the file and line of the value (or of the table when the key is missing).
#include <toml++/toml.h>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "worldsrc/diagnostics.h"

namespace yrk::worldsrc {

struct TomlFields {
  const toml::table& Table;
  const std::string& File;
  Diagnostics& Out;

  int LineOf(std::string_view key) const;
  int TableLine() const { return static_cast<int>(Table.source().begin.line); }
  bool Has(std::string_view key) const { return Table.contains(key); }

  // An integer in lo..hi; fallback when the key is absent (an error when
  // required).
  std::int64_t Int(std::string_view key, std::int64_t lo, std::int64_t hi, std::int64_t fallback,
                   bool required = false) const;
  // A boolean or an integer 0..255.
  std::uint8_t Flag(std::string_view key, std::uint8_t fallback) const;
  std::optional<std::string> Text(std::string_view key, bool required = false) const;
  // An array of exactly n integers in lo..hi (at most n when up_to).
  std::vector<std::int64_t> Ints(std::string_view key, std::size_t n, std::int64_t lo, std::int64_t hi,
                                 bool up_to = false) const;
  // Reports every key not in allowed.
  void OnlyKeys(std::initializer_list<std::string_view> allowed) const;
  void OnlyKeys(const std::vector<std::string>& allowed) const;
};

// An integer in lo..hi from a node of an array or inline table.
std::optional<std::int64_t> IntOf(const toml::node* node, std::int64_t lo, std::int64_t hi);

}  // namespace yrk::worldsrc
