#include "platform/render/picture_shape.h"

#include <algorithm>
#include <cstdint>

namespace yrk {
namespace {

// Height over width of the whole shown picture, as a fraction num/den.
struct Ratio {
  std::int64_t Num = 1, Den = 1;
};

Ratio ShapeOf(int image_w, int image_h, PictureAspect aspect, int border_px) {
  if (aspect == PictureAspect::Square) return {std::max(1, image_h), std::max(1, image_w)};
  // The text area (image less border) is shown 4 wide by 3 high; the border
  // keeps the same pixel proportions, so each image row is
  // (3 x text_w) / (4 x text_h) image columns high.
  const std::int64_t text_w = std::max(1, image_w - 2 * border_px);
  const std::int64_t text_h = std::max(1, image_h - 2 * border_px);
  return {static_cast<std::int64_t>(image_h) * 3 * text_w, static_cast<std::int64_t>(image_w) * 4 * text_h};
}

int RoundedDiv(std::int64_t num, std::int64_t den) { return static_cast<int>((num + den / 2) / den); }

}  // namespace

bool ParsePictureAspect(const std::string& text, PictureAspect* aspect) {
  if (text == "4:3")
    *aspect = PictureAspect::Monitor4x3;
  else if (text == "square")
    *aspect = PictureAspect::Square;
  else
    return false;
  return true;
}

std::string PictureAspectName(PictureAspect aspect) {
  return aspect == PictureAspect::Square ? "square" : "4:3";
}

int ShownHeightFor(int image_w, int image_h, int shown_w, PictureAspect aspect, int border_px) {
  const Ratio r = ShapeOf(image_w, image_h, aspect, border_px);
  return std::max(1, RoundedDiv(static_cast<std::int64_t>(shown_w) * r.Num, r.Den));
}

PictureRect FitPicture(int image_w, int image_h, PictureAspect aspect, int border_px, int area_w,
                       int area_h) {
  const Ratio r = ShapeOf(image_w, image_h, aspect, border_px);
  area_w = std::max(1, area_w);
  area_h = std::max(1, area_h);
  PictureRect rect;
  // Width-limited unless the height would then overflow the area.
  if (static_cast<std::int64_t>(area_w) * r.Num <= static_cast<std::int64_t>(area_h) * r.Den) {
    rect.Width = area_w;
    rect.Height = std::clamp(RoundedDiv(static_cast<std::int64_t>(area_w) * r.Num, r.Den), 1, area_h);
  } else {
    rect.Height = area_h;
    rect.Width = std::clamp(RoundedDiv(static_cast<std::int64_t>(area_h) * r.Den, r.Num), 1, area_w);
  }
  rect.X = (area_w - rect.Width) / 2;
  rect.Y = (area_h - rect.Height) / 2;
  return rect;
}

PictureRect ScaledPicture(int image_w, int image_h, PictureAspect aspect, int border_px, int scale) {
  PictureRect rect;
  rect.Width = image_w * std::max(1, scale);
  rect.Height = ShownHeightFor(image_w, image_h, rect.Width, aspect, border_px);
  return rect;
}

PreScale SharpPreScale(int image_w, int image_h, const PictureRect& shown) {
  auto factor = [](int shown_px, int image_px) {
    image_px = std::max(1, image_px);
    return std::clamp((shown_px + image_px - 1) / image_px, 1, 16);
  };
  return {factor(shown.Width, image_w), factor(shown.Height, image_h)};
}

}  // namespace yrk
