// Rasterises the PC font once and writes its glyph pixels as a font bit
// file, for the web page, which has no font rasteriser of its own.
//
//   font_bits_tool OUTPUT [FONT]      FONT: a name (ega, vga8, vga9) or a path
#include <cstdio>
#include <string>
#include <vector>

#include "platform/render/font_bits.h"
#include "platform/render/pc_font.h"

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fputs("usage: font_bits_tool OUTPUT [FONT]\n", stderr);
    return 2;
  }
  yrk::PcFont font;
  std::string error;
  if (!yrk::LoadPcFont(yrk::PcFontPath(argc == 3 ? argv[2] : ""), &font, &error)) {
    std::fprintf(stderr, "font_bits_tool: %s\n", error.c_str());
    return 1;
  }
  const std::vector<std::uint8_t> bytes = yrk::EncodeFontBits(font);
  const std::string out = argv[1];
  const std::string temp = out + ".tmp";
  std::FILE* file = std::fopen(temp.c_str(), "wb");
  bool ok = file != nullptr && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  if (file != nullptr && std::fclose(file) != 0) ok = false;
  if (!ok || std::rename(temp.c_str(), out.c_str()) != 0) {
    std::remove(temp.c_str());
    std::fprintf(stderr, "font_bits_tool: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}
