// Feeds arbitrary bytes to the object script file reader. Byte 0 picks the
// path: even reads the rest straight into a buffer of exactly the largest
// script length after a prefix of length bytes 1-2; odd writes the rest as
// F.OBJ in a scratch directory, loads it into an object and appends it to
// that script a few times, as #LOAD-style commands do.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "board/object_files.h"
#include "board/primitives.h"
#include "world/model.h"

namespace {

// The scratch directory, kept in a plain array so that the exit handler
// that removes it never sees a destroyed string.
char scratch_dir[] = "/tmp/yrk_object_file_fuzz_XXXXXX";

void RemoveScratchDir() {
  std::remove((std::string(scratch_dir) + "/F.OBJ").c_str());
  std::remove(scratch_dir);
}

const std::string& ScratchDir() {
  static const std::string dir = [] {
    if (mkdtemp(scratch_dir) == nullptr) std::abort();
    std::atexit(RemoveScratchDir);
    return std::string(scratch_dir);
  }();
  return dir;
}

void CheckScript(const yrk::Stat& stat) {
  if (stat.ScriptLen < 0 || static_cast<std::size_t>(stat.ScriptLen) > yrk::kObjectScriptMaxLen) std::abort();
  if ((stat.ScriptLen == 0) != (stat.Script == nullptr)) std::abort();
  if (stat.ScriptLen > 0) {
    // Every byte is readable; the last is the carriage return of a line.
    if (stat.Script[stat.ScriptLen - 1] != '\r') std::abort();
  }
}

void IntoBuffer(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return;
  std::vector<char> out(yrk::kObjectScriptMaxLen);
  const std::size_t len = (data[1] | (data[2] << 8)) % (yrk::kObjectScriptMaxLen + 1);
  std::memset(out.data(), 'a', len);
  if (len > 0) out[len - 1] = '\r';
  const std::string_view text(reinterpret_cast<const char*>(data) + 3, size - 3);
  const std::size_t got = yrk::AppendObjectLines(text, out.data(), len, data[0] / 2 % 8);
  if (got > out.size()) std::abort();
}

void ThroughFile(const std::uint8_t* data, std::size_t size) {
  using namespace yrk;
  const std::string path = ScratchDir() + "/F.OBJ";
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
  }
  ForgetObjectScriptName();
  TheWorld.Board.StatCount = 0;
  Stat& stat = TheWorld.Board.Stats[0];
  stat = Stat{};
  if (!LoadObjectScriptIn(ScratchDir(), "f", 0)) std::abort();
  CheckScript(stat);
  for (int i = 0; i < data[0] / 2 % 4; ++i) {
    if (!AppendObjectScriptIn(ScratchDir(), "F", 0)) std::abort();
    CheckScript(stat);
  }
  stat.Script = nullptr;
  stat = Stat{};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  if (data[0] % 2 == 0) {
    IntoBuffer(data, size);
  } else {
    ThroughFile(data, size);
  }
  return 0;
}
