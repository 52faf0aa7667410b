#include "platform/render/picture_shape.h"

#include <gtest/gtest.h>

#include "platform/render/frame_pixels.h"

namespace yrk {
namespace {

// The 8x14 font's picture: 640x350 and the 8-pixel border.
constexpr int kW = 656, kH = 366;

TEST(PictureShapeTest, FourByThreeGivesTheTextAreaAMonitorsProportions) {
  // 640 wide text area shown 480 high: the border stretches alike.
  EXPECT_EQ(ShownHeightFor(kW, kH, kW, PictureAspect::Monitor4x3, kBorderPx), 502);
  EXPECT_EQ(ShownHeightFor(kW - 16, kH - 16, 640, PictureAspect::Monitor4x3, 0), 480);
  EXPECT_EQ(ShownHeightFor(736 - 16, 416 - 16, 720, PictureAspect::Monitor4x3, 0), 540);  // 9x16 font
  EXPECT_EQ(ShownHeightFor(kW, kH, 2 * kW, PictureAspect::Square, kBorderPx), 2 * kH);
}

TEST(PictureShapeTest, LargestPictureOfTheShapeFitsCentred) {
  struct Case {
    PictureAspect Aspect;
    int AreaW, AreaH;
    PictureRect Expected;
  };
  const Case cases[] = {
      // 90% of 1280x1024 and of 1920x1080: limited by the width, then by the height.
      {PictureAspect::Monitor4x3, 1152, 921, {0, 20, 1152, 881}},
      {PictureAspect::Monitor4x3, 1728, 972, {229, 0, 1270, 972}},
      {PictureAspect::Square, 1152, 921, {0, (921 - 643) / 2, 1152, 643}},
      {PictureAspect::Square, 1728, 972, {0, (972 - 964) / 2, 1728, 964}},
      // A window of another shape: letterboxed (bars above and below, or beside).
      {PictureAspect::Monitor4x3, 1000, 1000, {0, (1000 - 765) / 2, 1000, 765}},
      {PictureAspect::Monitor4x3, 2000, 502, {(2000 - 656) / 2, 0, 656, 502}},
      // Degenerate areas still give a picture of at least a pixel.
      {PictureAspect::Square, 0, 0, {0, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitPicture(kW, kH, c.Aspect, kBorderPx, c.AreaW, c.AreaH), c.Expected)
        << PictureAspectName(c.Aspect) << " in " << c.AreaW << "x" << c.AreaH;
  }
}

TEST(PictureShapeTest, IntegerScaleSetsTheWidthAndTheHeightFollows) {
  EXPECT_EQ(ScaledPicture(kW, kH, PictureAspect::Square, kBorderPx, 2), (PictureRect{0, 0, 1312, 732}));
  EXPECT_EQ(ScaledPicture(kW, kH, PictureAspect::Monitor4x3, kBorderPx, 2), (PictureRect{0, 0, 1312, 1004}));
  EXPECT_EQ(ScaledPicture(kW, kH, PictureAspect::Monitor4x3, kBorderPx, 0).Width, kW);
}

// The nearest-neighbour enlargement is the smallest whole one at or above
// the final size on each axis, so the linear step only ever shrinks.
TEST(PictureShapeTest, SharpPreScaleIsTheWholeFactorAtOrAboveTheShownSize) {
  struct Case {
    int ShownW, ShownH;
    int X, Y;
  };
  const Case cases[] = {
      {656, 366, 1, 1},  {656, 502, 1, 2}, {1312, 1004, 2, 3},       {1152, 881, 2, 3},
      {1270, 972, 2, 3}, {300, 200, 1, 1}, {100000, 100000, 16, 16},
  };
  for (const Case& c : cases) {
    const PreScale pre = SharpPreScale(kW, kH, {0, 0, c.ShownW, c.ShownH});
    EXPECT_EQ(pre.X, c.X) << c.ShownW << "x" << c.ShownH;
    EXPECT_EQ(pre.Y, c.Y) << c.ShownW << "x" << c.ShownH;
  }
}

TEST(PictureShapeTest, AspectNames) {
  PictureAspect aspect = PictureAspect::Square;
  EXPECT_TRUE(ParsePictureAspect("4:3", &aspect));
  EXPECT_EQ(aspect, PictureAspect::Monitor4x3);
  EXPECT_TRUE(ParsePictureAspect("square", &aspect));
  EXPECT_EQ(PictureAspectName(aspect), "square");
  EXPECT_FALSE(ParsePictureAspect("16:9", &aspect));
}

}  // namespace
}  // namespace yrk
