#include "script/interpreter_labels.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "script/reader.h"
#include "world/model.h"

namespace yrk {
namespace {

constexpr std::size_t kLabelCapacity = 20;

char UpperCase(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - ('a' - 'A')) : c; }

bool ContinuesLabel(std::uint8_t c) {
  const char u = UpperCase(static_cast<char>(c));
  return (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-';
}

const Stat* StatOrNull(int stat_index) {
  if (stat_index < 0 || stat_index >= kMaxStats) return nullptr;
  return &TheWorld.Board.Stats[stat_index];
}

// Whether the stat's script starts with "@" followed by the word target.
bool NamedAs(int stat_index, std::string_view target) {
  const Stat* stat = StatOrNull(stat_index);
  if (stat == nullptr || stat->Script == nullptr || stat->ScriptLen <= 0) return false;
  std::int16_t cursor = 0;
  ScriptReadChar(stat_index, cursor);
  if (ScriptRun.CurrentChar != '@') return false;
  ScriptReadWord(stat_index, cursor);
  return ScriptRun.CurrentWord == target;
}

std::string_view Cut(std::string_view s) { return s.substr(0, kLabelCapacity); }

}  // namespace

namespace {

// The first position from..end-1 of text holding c, or -1. The label a
// script jumps to is mostly a line or two from its start, where a few
// compares cost less than the library call; memchr takes the rest.
int NextOf(const char* text, int from, int end, char c) {
  constexpr int kNear = 16;
  const int near_end = std::min(end, from + kNear);
  for (int p = from; p < near_end; ++p) {
    if (text[p] == c) return p;
  }
  if (near_end >= end) return -1;
  const void* hit = std::memchr(text + near_end, c, static_cast<std::size_t>(end - near_end));
  return hit == nullptr ? -1 : static_cast<int>(static_cast<const char*>(hit) - text);
}

// Whether the text searched for (buffer, len characters, upper-cased) stands
// at p (p + len within the text), the first two characters already matched;
// on a full match the character after it is left as the reader's last, read
// as ScriptReadChar would (0 past the end), which callers see.
bool LabelAt(const char* script, int script_len, const char* buffer, int len, int p) {
  for (int i = 2; i < len; ++i) {
    if (UpperCase(script[p + i]) != buffer[i]) return false;
  }
  const int after = p + len;
  ScriptRun.CurrentChar = after < script_len ? static_cast<std::uint8_t>(script[after]) : 0;
  return !ContinuesLabel(ScriptRun.CurrentChar);
}

// FindLabelIn for a text whose first two characters have no case (a label
// line's carriage return and ":", "'", "!" or "@"): the places of that pair
// are found sixteen at a time where SSE2 is there, each then compared in
// order.
[[gnu::always_inline]] inline int FindCaselessPair(const char* script, int script_len, const char* buffer,
                                                   int len) {
  const int last = script_len - len;  // the last place the text fits
  int p = 0;
#if defined(__SSE2__)
  const __m128i first = _mm_set1_epi8(buffer[0]);
  const __m128i second = _mm_set1_epi8(buffer[1]);
  for (; p <= last && p + 17 <= script_len; p += 16) {
    const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(script + p));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(script + p + 1));
    unsigned pairs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(here, first))) &
                     static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(next, second)));
    while (pairs != 0) {
      const int q = p + std::countr_zero(pairs);
      if (q > last) return -1;
      if (LabelAt(script, script_len, buffer, len, q)) return q;
      pairs &= pairs - 1;
    }
  }
#endif
  for (; p <= last; ++p) {
    if (script[p] == buffer[0] && script[p + 1] == buffer[1] && LabelAt(script, script_len, buffer, len, p)) {
      return p;
    }
  }
  return -1;
}

// The search of FindLabel for the text prefix + label, upper-cased into
// buffer (at least prefix.size() + label.size() characters): every #SEND
// and label jump looks a label up, so nothing is allocated on the way.
int FindLabelIn(const Stat& stat, char* buffer, std::string_view prefix,
                std::string_view label) {
  const int len = static_cast<int>(prefix.size() + label.size());
  for (std::size_t i = 0; i < prefix.size(); ++i) buffer[i] = UpperCase(prefix[i]);
  for (std::size_t i = 0; i < label.size(); ++i) buffer[prefix.size() + i] = UpperCase(label[i]);
  const char* script = stat.Script.get();
  const int script_len = stat.ScriptLen;
  const auto caseless = [](char c) { return !(c >= 'A' && c <= 'Z'); };
  if (len >= 2 && caseless(buffer[0]) && caseless(buffer[1])) {
    return FindCaselessPair(script, script_len, buffer, len);
  }
  // Label searches start with a carriage return, which has no other case:
  // candidates are then found with memchr.
  const bool caseless_first = len > 0 && caseless(buffer[0]);
  for (int p = 0; p + len <= script_len; ++p) {
    if (caseless_first) {
      p = NextOf(script, p, script_len - len + 1, buffer[0]);
      if (p < 0) return -1;
    }
    int i = 0;
    while (i < len && UpperCase(script[p + i]) == buffer[i]) ++i;
    if (i < len) continue;
    // The character after the match, read as ScriptReadChar would: the
    // reader's last character is left on it, which callers see.
    const int after = p + len;
    ScriptRun.CurrentChar = after < script_len ? static_cast<std::uint8_t>(script[after]) : 0;
    if (!ContinuesLabel(ScriptRun.CurrentChar)) return p;
  }
  return -1;
}

// FindLabel of prefix + label: in a buffer on the stack when it fits.
int FindLabelOf(int stat_index, std::string_view prefix, std::string_view label) {
  const Stat* stat = StatOrNull(stat_index);
  if (stat == nullptr || stat->Script == nullptr) return -1;
  constexpr std::size_t kShort = 64;
  const std::size_t len = prefix.size() + label.size();
  if (len <= kShort) {
    char buffer[kShort];
    return FindLabelIn(*stat, buffer, prefix, label);
  }
  std::string buffer(len, '\0');
  return FindLabelIn(*stat, buffer.data(), prefix, label);
}

}  // namespace

int FindLabel(int stat_index, std::string_view text) { return FindLabelOf(stat_index, {}, text); }

int FindLabelLine(int stat_index, std::string_view label) {
  // Every label jump asks: the text is built here, without the general
  // search's set-up.
  constexpr std::size_t kShort = 62;
  const Stat* stat = StatOrNull(stat_index);
  if (stat == nullptr || stat->Script == nullptr) return -1;
  if (label.size() > kShort) return FindLabelOf(stat_index, "\r:", label);
  char buffer[kShort + 2];
  buffer[0] = '\r';
  buffer[1] = ':';
  for (std::size_t i = 0; i < label.size(); ++i) buffer[2 + i] = UpperCase(label[i]);
  return FindCaselessPair(stat->Script.get(), stat->ScriptLen, buffer, static_cast<int>(label.size() + 2));
}

bool NextRecipient(int sender, int& index, std::string_view target) {
  ++index;
  const int stat_count = TheWorld.Board.StatCount;
  if (target == "ALL") return index <= stat_count;
  if (target == "OTHERS") {
    if (index == sender) ++index;
    return index <= stat_count;
  }
  if (target == "SELF") {
    if (sender > 0 && index <= sender) {
      index = sender;
      return true;
    }
    return false;
  }
  for (; index <= stat_count && index < kMaxStats; ++index) {
    if (NamedAs(index, target)) return true;
  }
  return false;
}

bool FindLabelInRecipients(int sender, std::string_view address, int& index, int& position,
                           std::string_view prefix) {
  const std::size_t colon = LabelColon(address);
  const bool has_target = colon != std::string_view::npos;
  std::string_view target;
  std::string_view label = address;
  bool found = false;
  if (has_target) {
    target = Cut(address.substr(0, colon));
    label = Cut(address.substr(colon + 1));
    found = NextRecipient(sender, index, target);
  } else if (index < sender) {
    index = sender;
    found = true;
  }
  while (found) {
    if (label == "RESTART") {
      position = 0;
      return true;
    }
    position = FindLabelOf(index, prefix, label);
    if (position >= 0) return true;
    if (!has_target) return false;
    found = NextRecipient(sender, index, target);
  }
  return false;
}

}  // namespace yrk
