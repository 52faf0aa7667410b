// Font files that cannot give a PC cell are refused with a message.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/render/pc_font.h"

namespace {

std::string FontSeed(const char* name) {
  return (std::filesystem::path(YRK_TEST_DATA).parent_path().parent_path() / "fuzz" / "corpus" /
          "pc_font" / name)
      .string();
}

TEST(PcFontDamagedTest, UnusableFontsAreRefused) {
  // unit_matrix.cff: a CFF font whose matrix gives one unit to the em, fewer
  // than the pixels it is drawn at; small.cff: a usable size but no cell.
  for (const char* name : {"unit_matrix.cff", "small.cff"}) {
    yrk::PcFont font;
    std::string error;
    EXPECT_FALSE(yrk::LoadPcFont(FontSeed(name), &font, &error)) << name;
    EXPECT_NE(error.find("the font "), std::string::npos) << name << ": " << error;
  }
}

}  // namespace
