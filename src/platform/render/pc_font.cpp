/*
 * Loads a TrueType font through FreeType and flattens it into the fixed cell bitmaps of PcFont.
 * PcFontPath turns a setting into a file path; LoadPcFont opens that file, picks a pixel size,
 * derives the cell from the font's metrics and renders the 256 codes through DrawGlyph.
 * DefaultPcFont runs the same two steps once for the process and hands out the shared result. The
 * checks that can fail a load come before the first write to the font, so a failed load leaves it
 * unchanged.
 */
#include "platform/render/pc_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <mutex>

#include "platform/cp437.h"

namespace yrk {
namespace {

constexpr const char* kFontDir = "/usr/share/fonts/pc/";

struct LibraryCloser {
  void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryPtr = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryCloser>;
using FacePtr = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

// The fonts-pc conversions draw one ROM pixel as 100 font units; other fonts
// are taken at 16 pixels to the em.
FT_UInt PixelsPerEm(const FT_Face face) {
  // 1600 units to the em give 16 pixels, 800 give 8.
  if (face->units_per_EM % 100 == 0) return face->units_per_EM / 100;
  return 16;
}

// Copies code's monochrome rendering into its cell, the baseline at
// baseline_px rows from the top; pixels outside the cell are dropped.
void DrawGlyph(FT_Face face, int baseline_px, PcFont* font, std::vector<std::uint8_t>* cell) {
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  // bitmap_top counts upwards from the baseline while cell rows count down: a baseline of 11 and a
  // bitmap_top of 9 put the first bitmap row at cell row 2.
  const int top = baseline_px - face->glyph->bitmap_top;
  const int left = face->glyph->bitmap_left;
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    const int y = top + static_cast<int>(row);
    if (y < 0 || y >= font->CellHeight) continue;
    // The pitch is the signed byte step from one row to the next, padding included, so the offset
    // is computed in a signed type.
    const unsigned char* line = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    for (unsigned col = 0; col < bitmap.width; ++col) {
      const int x = left + static_cast<int>(col);
      if (x < 0 || x >= font->CellWidth) continue;
      if (((line[col / 8] >> (7 - col % 8)) & 1) != 0) {
        (*cell)[static_cast<std::size_t>(y * font->CellWidth + x)] = 1;
      }
    }
  }
}

}  // namespace

std::string PcFontPath(const std::string& name_or_path) {
  if (name_or_path.find('/') != std::string::npos ||
      (name_or_path.size() > 4 && name_or_path.ends_with(".ttf"))) {
    return name_or_path;
  }
  // Stays in force for an empty name, "ega" and "ega8".
  std::string file = "Px_IBM_EGA8.ttf";
  if (name_or_path == "vga8" || name_or_path == "vga") file = "Px_IBM_VGA8.ttf";
  if (name_or_path == "vga9") file = "Px_IBM_VGA9.ttf";
  if (!name_or_path.empty() && name_or_path != "ega" && name_or_path != "ega8" &&
      name_or_path != "vga8" && name_or_path != "vga" && name_or_path != "vga9") {
    return name_or_path;  // an unknown name is tried as a file and fails clearly
  }
  return std::string(kFontDir) + file;
}

bool LoadPcFont(const std::string& path, PcFont* font, std::string* error) {
  FT_Library raw_lib = nullptr;
  if (FT_Init_FreeType(&raw_lib) != 0) {
    if (error != nullptr) *error = "cannot start the font rasteriser";
    return false;
  }
  LibraryPtr lib(raw_lib);
  FT_Face raw_face = nullptr;
  if (FT_New_Face(lib.get(), path.c_str(), 0, &raw_face) != 0) {
    if (error != nullptr) *error = "cannot read the font " + path;
    return false;
  }
  // Declared after lib and so destroyed before it: FT_Done_FreeType also discards the library's
  // remaining faces, and closing a face after that would use freed memory.
  FacePtr face(raw_face);
  const FT_UInt ppem = PixelsPerEm(face.get());
  // The pixel size must be set before 'M' is loaded, because the advance of that glyph is read
  // below as the cell width for every code.
  if (!FT_IS_SCALABLE(face.get()) || FT_Set_Pixel_Sizes(face.get(), 0, ppem) != 0 ||
      FT_Load_Char(face.get(), 'M', FT_LOAD_DEFAULT) != 0) {
    if (error != nullptr) *error = "the font " + path + " has no usable size";
    return false;
  }
  const long units_per_px = face->units_per_EM / static_cast<long>(ppem);
  // A font with fewer units to the em than pixels (a CFF font matrix of 1)
  // would divide by zero below.
  if (units_per_px < 1) {
    if (error != nullptr) *error = "the font " + path + " has no usable size";
    return false;
  }
  const int ascender_px = static_cast<int>(face->ascender / units_per_px);
  // The descender is negative below the baseline, so subtracting it adds its depth: 1100 and -300
  // at 100 units a pixel give 14 rows, with the baseline 11 rows down.
  const int height_px = static_cast<int>((face->ascender - face->descender) / units_per_px);
  // FreeType gives advances in 1/64 pixel: 512 >> 6 is 8 pixels. The value is read here because
  // the glyph loads in the loop below overwrite the slot.
  const int width_px = static_cast<int>(face->glyph->advance.x >> 6);
  if (height_px < 4 || height_px > 64 || width_px < 4 || width_px > 32) {
    if (error != nullptr) *error = "the font " + path + " has no usable cell size";
    return false;
  }
  font->CellWidth = width_px;
  font->CellHeight = height_px;
  for (int code = 0; code < 256; ++code) {
    auto& cell = font->Glyphs[static_cast<std::size_t>(code)];
    // Sized and cleared before the lookups, so that each continue below leaves a full blank cell
    // which Ink can still index.
    cell.assign(static_cast<std::size_t>(width_px * height_px), 0);
    const FT_UInt index = FT_Get_Char_Index(face.get(), kCp437Unicode[static_cast<std::size_t>(code)]);
    if (index == 0) continue;  // not in the font: drawn blank
    if (FT_Load_Glyph(face.get(), index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) continue;
    if (face->glyph->bitmap.pixel_mode != FT_PIXEL_MODE_MONO) continue;
    DrawGlyph(face.get(), ascender_px, font, &cell);
  }
  return true;
}

const PcFont* DefaultPcFont(std::string* error) {
  static std::once_flag once;
  static PcFont font;
  static bool loaded = false;
  static std::string load_error;
  // A failed load is not tried again: the lambda returns normally, so the flag counts as done and
  // later callers get the stored message. Callers on other threads wait here until the first load
  // ends.
  std::call_once(once, [] { loaded = LoadPcFont(PcFontPath(""), &font, &load_error); });
  if (!loaded) {
    if (error != nullptr) *error = load_error;
    return nullptr;
  }
  return &font;
}

}  // namespace yrk
