// The program's --screenshot draws with the font --font chooses, as the
// window does, and a font it cannot use ends the run at start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/render/frame_pixels.h"
#include "platform/render/pc_font.h"
#include "platform/render/screenshot.h"
#include "window/run_program.h"

namespace yrk {
namespace {

using testing::kRunEnv;
using testing::RunCapture;
using testing::ScratchDir;

// The picture of the frame in the named font (the window's rendering).
PixelImage Rendered(const ScreenFrame& frame, const std::string& font_name) {
  PcFont font;
  std::string error;
  EXPECT_TRUE(LoadPcFont(PcFontPath(font_name), &font, &error)) << error;
  PixelImage image;
  RenderFrame(frame, font, /*blink_visible=*/true, &image);
  return image;
}

TEST(ScreenshotProgramTest, DrawsWithTheChosenFont) {
  ScratchDir dir("yrk_screenshot_font");
  for (const char* font : {"", "vga8", "vga9"}) {
    SCOPED_TRACE(*font != '\0' ? font : "default font");
    const std::string png = dir.File(std::string("shot_") + font + ".png");
    const std::string dump = dir.File(std::string("dump_") + font + ".txt");
    int status = 0;
    const std::string out =
        RunCapture(std::string(kRunEnv) + "cd '" + dir.File("") + "' && '" + YRK_BINARY +
                       "' --headless --seed 3 --keys 'K C ESC' --screenshot '" + png + "'" +
                       (*font != '\0' ? std::string(" --font ") + font : std::string()),
                   &status);
    ASSERT_EQ(status, 0) << out;
    PixelImage shot;
    std::string error;
    ASSERT_TRUE(ReadPixelImagePng(png, &shot, &error)) << error;
    // Only the cell size depends on the font; a screenshot drawn with another
    // font than the one asked for has another size.
    const PixelImage want = Rendered(ScreenFrame{}, font);
    EXPECT_EQ(shot.Width, want.Width);
    EXPECT_EQ(shot.Height, want.Height);
  }
}

TEST(ScreenshotProgramTest, AFontThatCannotBeUsedIsAStartError) {
  ScratchDir dir("yrk_screenshot_bad_font");
  int status = 0;
  const std::string out =
      RunCapture(std::string(kRunEnv) + "'" + YRK_BINARY + "' --headless --keys ESC --font /nonexistent/font.ttf " +
                     "--screenshot '" + dir.File("shot.png") + "'",
                 &status);
  EXPECT_NE(status, 0);
  EXPECT_NE(out.find("/nonexistent/font.ttf"), std::string::npos) << out;
  EXPECT_FALSE(std::filesystem::exists(dir.File("shot.png")));
}

}  // namespace
}  // namespace yrk
