// DefaultFontGenerator: the built-in pixel font, kept in the code so that a
// text label can draw before, or without, any font file. The font is one
// string of 96 glyph records (character, width digit, height digit, then
// width × height pixels row by row, "1" for ink); generating paints them
// into a 700 × 9 glyph strip and loads it as the stored font "default".
//
// Depends on: BitmapFont, the kit's bitmaps. Does not: read files.
#pragma once

#include <string_view>

#include "runtime/Object.h"

namespace quorvel::graphics::fonts {

class DefaultFontGenerator : public runtime::Object {
  HELIX_CLASS(DefaultFontGenerator)
 public:
  static const std::string_view fontData;
  // Builds the font and stores it as "default", replacing an earlier one.
  static void generateAndStoreDefaultFont();
};

}  // namespace quorvel::graphics::fonts
