#include "script/interpreter_labels.h"

#include <algorithm>
#include <cstring>
#include <string>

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
  // Label searches start with a carriage return, which has no other case:
  // candidates are then found with memchr.
  const bool caseless_first = len > 0 && !(buffer[0] >= 'A' && buffer[0] <= 'Z');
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
