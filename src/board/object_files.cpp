// Loading and appending object script files.
#include "board/object_files.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "board/primitives.h"
#include "store/runtime_error.h"
#include "world/companion_files.h"
#include "world/file_places.h"
#include "world/model.h"
#include "world/session.h"

namespace yrk {

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kEndOfText = '\x1A';

// The file whose text WorkBuffers.ScriptLoadBuffer holds (its full path, so that a file of
// the same name in another world's directory is read afresh), and the length
// of that text.
std::string remembered_path;
std::size_t remembered_len = 0;

// Reads at most the bytes a script can use: 1024 lines of any length are
// bounded by this too, so a huge file cannot stall the game.
std::string ReadFileBytes(const std::string& path) {
  std::string bytes;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return bytes;  // unreadable: no lines
  char chunk[4096];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    bytes.append(chunk, got);
    if (bytes.size() >= static_cast<std::size_t>(kConfigFileMaxBytes)) break;
  }
  std::fclose(file);
  return bytes;
}

// Splits off the next line (without its end) and reports whether there was one.
bool NextLine(std::string_view& text, std::string_view& line) {
  if (text.empty() || text.front() == kEndOfText) return false;
  std::size_t end = 0;
  while (end < text.size() && text[end] != '\n' && text[end] != '\r' && text[end] != kEndOfText) {
    ++end;
  }
  line = text.substr(0, end);
  if (end < text.size() && text[end] == '\r') {
    ++end;
    if (end < text.size() && text[end] == '\n') ++end;
  } else if (end < text.size() && text[end] == '\n') {
    ++end;
  }
  text.remove_prefix(end);
  return true;
}

std::size_t WithoutTrailingEmptyLines(const char* out, std::size_t len) {
  while (len > 0 && out[len - 1] == kCarriageReturn && (len == 1 || out[len - 2] == kCarriageReturn)) {
    --len;
  }
  return len;
}

char* LoadBuffer() {
  if (WorkBuffers.ScriptLoadBuffer.size() < kScriptLoadBufferSize)
    WorkBuffers.ScriptLoadBuffer.resize(kScriptLoadBufferSize);
  return reinterpret_cast<char*>(WorkBuffers.ScriptLoadBuffer.data());
}

// Gives stat n its own block holding len bytes of text.
void GiveScript(Stat& stat, const char* text, std::size_t len) {
  stat.Script = nullptr;
  stat.ScriptLen = 0;
  if (len == 0) return;
  stat.Script = ScriptText::Copy(text, len);
  if (stat.Script == nullptr) {
    RunTimeError(kHeapOverflow);
    return;
  }
  stat.ScriptLen = static_cast<std::int16_t>(len);
}

bool ValidStat(int stat_index) {
  return stat_index >= 0 && stat_index <= TheWorld.Board.StatCount;
}

}  // namespace

std::string FindObjectFile(const std::string& dir, std::string_view name) {
  return FindCompanionFile(dir, name.substr(0, kObjectNameLen), ".OBJ");
}

void ForgetObjectScriptName() {
  remembered_path.clear();
  remembered_len = 0;
}

std::size_t AppendObjectLines(std::string_view text, char* out, std::size_t len,
                              int empty_line_stop) {
  bool full = false;
  int empty_run = 0;
  std::string_view line;
  for (int lines = 0; lines < kObjectFileMaxLines && NextLine(text, line); ++lines) {
    // Characters are cut so that the carriage return is always kept: a
    // faithful copy cuts the pair, joining a 255-character line to the next.
    if (line.size() > kObjectLineLen - 1) line = line.substr(0, kObjectLineLen - 1);
    const std::size_t piece = line.size() + 1;
    if (len >= kObjectTextLimit || len + piece > kObjectScriptMaxLen) full = true;
    if (!full) {
      std::memcpy(out + len, line.data(), line.size());
      len += line.size();
      out[len++] = kCarriageReturn;
    }
    empty_run = line.empty() ? empty_run + 1 : 0;
    if (empty_line_stop > 0 && empty_run >= empty_line_stop) break;
  }
  return WithoutTrailingEmptyLines(out, len);
}

bool LoadObjectScriptIn(const std::string& dir, std::string_view name, int stat_index) {
  if (!ValidStat(stat_index)) return false;
  const std::string path = FindObjectFile(dir, name);
  if (path.empty()) return false;
  ReleaseScript(stat_index);
  char* buffer = LoadBuffer();
  if (path != remembered_path) {
    remembered_path = path;
    remembered_len = AppendObjectLines(ReadFileBytes(path), buffer, 0, 0);
  }
  Stat& stat = TheWorld.Board.Stats[stat_index];
  GiveScript(stat, buffer, remembered_len);
  stat.ScriptPos = 0;
  return true;
}

bool AppendObjectScriptIn(const std::string& dir, std::string_view name, int stat_index) {
  if (!ValidStat(stat_index)) return false;
  const std::string path = FindObjectFile(dir, name);
  if (path.empty()) return false;
  const std::string bytes = ReadFileBytes(path);
  ForgetObjectScriptName();
  char* buffer = LoadBuffer();
  Stat& stat = TheWorld.Board.Stats[stat_index];
  std::size_t len = 0;
  if (stat.Script != nullptr && stat.ScriptLen > 0) {
    len = static_cast<std::size_t>(stat.ScriptLen);
    len = std::min(len, stat.Script.size());
    std::memcpy(buffer, stat.Script.get(), len);
  }
  ReleaseScript(stat_index);
  len = AppendObjectLines(bytes, buffer, len, kAppendEmptyLineStop);
  GiveScript(stat, buffer, len);
  return true;
}

bool LoadObjectScript(std::string_view file_name, int stat_index) {
  return LoadObjectScriptIn(WorldDirectory(), file_name, stat_index);
}

bool AppendObjectScript(std::string_view file_name, int stat_index) {
  return AppendObjectScriptIn(WorldDirectory(), file_name, stat_index);
}

}  // namespace yrk
