#pragma once
// Where the text screen's picture goes in an output area: its shape (the
// proportions of a 4:3 monitor, or square pixels), the largest rectangle of
// that shape that fits, centred, and the integer pre-scale of the sharp
// scaler. Free of SDL, so every front-end that scales the picture shares it.
#include <string>

namespace yrk {

enum class PictureAspect { Monitor4x3, Square };

// "4:3" or "square"; false for anything else.
bool ParsePictureAspect(const std::string& text, PictureAspect* aspect);
std::string PictureAspectName(PictureAspect aspect);

struct PictureRect {
  int X = 0, Y = 0, Width = 0, Height = 0;
  bool operator==(const PictureRect&) const = default;
};

// The shown height of a picture image_w x image_h pixels wide at width
// shown_w: with 4:3 the 80x25 text area (the image less its border) takes
// the proportions of a 4:3 screen and the border stretches with it.
int ShownHeightFor(int image_w, int image_h, int shown_w, PictureAspect aspect, int border_px);

// The largest picture of the chosen shape inside area_w x area_h, centred
// (at least 1 x 1).
PictureRect FitPicture(int image_w, int image_h, PictureAspect aspect, int border_px, int area_w, int area_h);

// The window size at an integer scale of the unstretched picture: the width
// is scale x image_w, the height follows the shape.
PictureRect ScaledPicture(int image_w, int image_h, PictureAspect aspect, int border_px, int scale);

// Sharp scaling: the integer factors (per axis) by which the picture is
// first enlarged with nearest-neighbour, the smallest at or above the final
// size, so the linear scale after it only shrinks, by less than one pixel
// of the enlarged picture.
struct PreScale {
  int X = 1, Y = 1;
};
PreScale SharpPreScale(int image_w, int image_h, const PictureRect& shown);

}  // namespace yrk
