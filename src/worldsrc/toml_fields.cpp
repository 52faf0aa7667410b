/*
 * Reads typed and range-checked values from a TOML table and reports problems with file and line
 * through Out. An absent key yields the fallback or an empty result, with an error only where the
 * caller required it. A value of the wrong kind or range is reported and then yields the same
 * substitute, so the caller can go on and one pass can reveal several errors.
 */
#include "worldsrc/toml_fields.h"

#include <algorithm>

namespace yrk::worldsrc {

namespace {

std::string Range(std::int64_t lo, std::int64_t hi) { return std::to_string(lo) + ".." + std::to_string(hi); }

}  // namespace

// Both bounds are allowed values. The exact read converts nothing, so 1.0 or true is not taken as
// 1. A null node counts as no value.
std::optional<std::int64_t> IntOf(const toml::node* node, std::int64_t lo, std::int64_t hi) {
  if (node == nullptr) return std::nullopt;
  const std::optional<std::int64_t> v = node->value_exact<std::int64_t>();
  if (!v || *v < lo || *v > hi) return std::nullopt;
  return v;
}

int TomlFields::LineOf(std::string_view key) const {
  const toml::node* node = Table.get(key);
  // An absent key has no position of its own, so the table's line is used.
  return node != nullptr ? static_cast<int>(node->source().begin.line) : TableLine();
}

std::int64_t TomlFields::Int(std::string_view key, std::int64_t lo, std::int64_t hi, std::int64_t fallback,
                             bool required) const {
  const toml::node* node = Table.get(key);
  if (node == nullptr) {
    if (required) Out.Error(File, TableLine(), "missing " + std::string(key));
    return fallback;
  }
  const std::optional<std::int64_t> v = IntOf(node, lo, hi);
  if (!v) {
    Out.Error(File, LineOf(key), std::string(key) + " must be an integer in " + Range(lo, hi));
    // The fallback is returned as given and is not checked against the range.
    return fallback;
  }
  return *v;
}

std::uint8_t TomlFields::Flag(std::string_view key, std::uint8_t fallback) const {
  const toml::node* node = Table.get(key);
  if (node == nullptr) return fallback;
  // A boolean is tried first, then a number in 0..255, because a stored flag byte can be something
  // other than 0 or 1. Any other type is reported by Int as a bad integer.
  if (const auto b = node->value_exact<bool>()) return *b ? 1 : 0;
  return static_cast<std::uint8_t>(Int(key, 0, 255, fallback));
}

std::optional<std::string> TomlFields::Text(std::string_view key, bool required) const {
  const toml::node* node = Table.get(key);
  if (node == nullptr) {
    if (required) Out.Error(File, TableLine(), "missing " + std::string(key));
    return std::nullopt;
  }
  std::optional<std::string> v = node->value_exact<std::string>();
  if (!v) Out.Error(File, LineOf(key), std::string(key) + " must be a string");
  return v;
}

std::vector<std::int64_t> TomlFields::Ints(std::string_view key, std::size_t n, std::int64_t lo,
                                           std::int64_t hi, bool up_to) const {
  const toml::node* node = Table.get(key);
  if (node == nullptr) return {};
  const toml::array* array = node->as_array();
  const std::string want = (up_to ? "at most " : "") + std::to_string(n) + " integers in " + Range(lo, hi);
  // Without up_to the length must match exactly: two values for n = 7 pass only with up_to.
  if (array == nullptr || (up_to ? array->size() > n : array->size() != n)) {
    Out.Error(File, LineOf(key), std::string(key) + " must be a list of " + want);
    return {};
  }
  std::vector<std::int64_t> values;
  for (const toml::node& item : *array) {
    const std::optional<std::int64_t> v = IntOf(&item, lo, hi);
    if (!v) {
      Out.Error(File, static_cast<int>(item.source().begin.line),
                std::string(key) + " must be a list of " + want);
      // One bad item discards the whole list, so callers never get a shortened one; an empty
      // result can mean an absent key, an error or an empty list.
      return {};
    }
    values.push_back(*v);
  }
  return values;
}

void TomlFields::OnlyKeys(std::initializer_list<std::string_view> allowed) const {
  OnlyKeys(std::vector<std::string>(allowed.begin(), allowed.end()));
}

void TomlFields::OnlyKeys(const std::vector<std::string>& allowed) const {
  for (const auto& [key, node] : Table) {
    // Every unknown key is reported at its own line, not just the first.
    if (std::find(allowed.begin(), allowed.end(), key.str()) == allowed.end()) {
      Out.Error(File, static_cast<int>(node.source().begin.line), "unknown key " + std::string(key.str()));
    }
  }
}

}  // namespace yrk::worldsrc
