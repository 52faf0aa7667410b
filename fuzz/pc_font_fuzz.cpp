// Feeds arbitrary bytes as a font file (the --font option) to the PC font
// loader. A font it accepts must give every code a glyph of the cell's size.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/render/pc_font.h"

namespace {

// The scratch file, kept in a plain array so that the exit handler that
// removes it never sees a destroyed string.
char font_path[] = "/tmp/yrk_pc_font_fuzz_XXXXXX";

void RemoveFontFile() { std::remove(font_path); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = [] {
    const int fd = mkstemp(font_path);
    if (fd < 0) std::abort();
    close(fd);
    std::atexit(RemoveFontFile);
    return std::string(font_path);
  }();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  yrk::PcFont font;
  std::string error;
  if (!yrk::LoadPcFont(path, &font, &error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  const auto cell = static_cast<std::size_t>(font.CellWidth * font.CellHeight);
  for (const auto& glyph : font.Glyphs) {
    if (glyph.size() != cell) std::abort();
  }
  return 0;
}
