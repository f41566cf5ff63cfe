// FontFace: what drawing needs of a font — its bitmap font, the letter
// spacing and scale it is drawn with, a number that tells it from other
// fonts in the text cache, and loading on demand. The game's font resources
// (models::Font) are font faces: the drawing context and labels hold them
// as such, and scripts hand them over and read them back as the resources
// they are.
//
// makeDefaultFontFace is the engine's default font, which a drawing context
// starts with. It is one of the font resources, made and loaded as they
// are, so the font resources define it (models/Font.cpp); graphics only
// declares it.
//
// Depends on: BitmapFont. Does not: read font files (the resources do).
#pragma once

#include <cstdint>
#include <memory>
#include <type_traits>

#include "com/quorvel/graphics/fonts/BitmapFont.h"
#include "runtime/Convert.h"

namespace quorvel::graphics::fonts {

class FontFace {
 public:
  virtual ~FontFace() = default;

  // Loads the bitmap font now; once only.
  virtual void loadGraphics() = 0;
  // Tells the face from other faces in the text cache.
  virtual int32_t faceID() const = 0;

  // The bitmap font's height (not scaled), 0 without a font.
  int32_t getHeight() const { return font ? font->getFontHeight() : 0; }
  void setLetterSpacing(double spacing) { letterSpacing = runtime::truncToInt(spacing); }

  BitmapFontPtr font;
  double fontScale = 0;
  int32_t letterSpacing = 0;
};
using FontFacePtr = std::shared_ptr<FontFace>;

FontFacePtr makeDefaultFontFace();

}  // namespace quorvel::graphics::fonts

namespace runtime {
template <>
struct ObjectInterface<quorvel::graphics::fonts::FontFace> : std::true_type {};
}  // namespace runtime
