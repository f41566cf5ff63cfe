// BitmapFont and FontSymbol: a glyph atlas (one image cut into one tile per
// glyph) with each glyph's metrics, measuring and drawing one line of text
// as tiles. Fonts load from a BMFont XML description and its image, or
// from a glyph strip (glyphs in rows on one background colour). Fonts can be
// kept process-wide by name; the built-in pixel font lives there as
// "default".
//
// Text is read byte by byte; "~x" and four hexadecimal digits stand for the
// one character of that code, so any glyph can be reached (also above 127).
//
// Depends on: runtime, the kit's tiles, bitmaps and XML. Does not: read
// files (the font resource does) or cache drawn text (the drawing context
// does).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "kit/display/BitmapData.h"
#include "kit/display/Tilemap.h"
#include "kit/geom/Point.h"
#include "kit/xml/Xml.h"
#include "runtime/Object.h"

namespace quorvel::graphics::fonts {

class FontSymbol : public runtime::Object {
  HELIX_CLASS(FontSymbol)
 public:
  int32_t xoffset = 0;   // pen to the glyph's left edge
  int32_t yoffset = 0;   // line top to the glyph's top edge
  int32_t xadvance = 0;  // how far the pen moves after the glyph
  int32_t tileID = 0;    // the glyph's rectangle in the font's tileset
};
using FontSymbolPtr = std::shared_ptr<FontSymbol>;

class BitmapFont;
using BitmapFontPtr = std::shared_ptr<BitmapFont>;

class BitmapFont : public runtime::Object {
  HELIX_CLASS(BitmapFont)
 public:
  BitmapFont();

  // Loads from a BMFont description: font/common@lineHeight and every
  // font/chars/char (the last chars element). A null image gives an empty
  // font. Returns this.
  BitmapFontPtr loadAngelCode(const kit::BitmapDataPtr& image, const kit::XmlPtr& description);
  // Loads from a glyph strip; `letters` names the glyphs in strip order.
  BitmapFontPtr loadPixelizer(const kit::BitmapDataPtr& image, const std::string& letters);
  // Finds the glyph rectangles of a strip (appended to `rects`) and returns
  // a copy of it with the background made transparent.
  kit::BitmapDataPtr prepareBitmapData(const kit::BitmapData& image, std::vector<kit::Rectangle>& rects);

  // Adds a glyph: its rectangle becomes the next tile (a side of 0 or less
  // becomes 1); a later glyph of the same code replaces the earlier one.
  void setGlyph(int32_t code, kit::Rectangle& rect, int32_t tileIndex, int32_t xoffset = 0, int32_t yoffset = 0,
                int32_t xadvance = 0);

  // floor(sum of advances · scale + 0.5) + (length − 1) · spacing, where the
  // length is the raw byte length of the text.
  int32_t getTextWidth(std::string_view text, int32_t letterSpacing = 0, double fontScale = 1.0) const;
  // Adds one tile per drawn glyph of the line to `target`, the pen starting
  // at (xOffset, yOffset).
  void render(kit::Tilemap& target, std::string_view text, double alpha, int32_t xOffset, int32_t yOffset,
              int32_t letterSpacing, double fontScale);
  // Draws the line onto `target` (over what is there), tinted by `color`
  // when `useColor`.
  void renderToImg(kit::BitmapData& target, std::string_view text, int32_t color, double alpha, int32_t xOffset,
                   int32_t yOffset, int32_t letterSpacing, double fontScale, bool useColor = true);

  void reset();
  void dispose();
  bool containsCharacter(std::string_view character) const;
  int32_t getFontHeight() const { return _maxHeight; }
  kit::TilesetPtr getTileset() const { return _tileset; }
  int32_t get_numLetters() const { return _num_letters; }
  // The glyph of a code, or null.
  const FontSymbol* glyph(int32_t code) const;
  const std::map<int32_t, FontSymbolPtr>& glyphs() const { return _glyphs; }

  static int32_t toARGB(int32_t rgb, int32_t alpha);
  static void store(const std::string& name, const BitmapFontPtr& font);
  static BitmapFontPtr fetch(const std::string& name);

  // A BMFont attribute as an integer: "0x"/"0X" hexadecimal, else decimal,
  // an optional sign, the leading digits only; 0 when there are none.
  static int32_t parseInt(std::string_view text);
  // The character codes of a text, the "~xHHHH" escape resolved; `each` is
  // called with each position's code.
  template <class F>
  static void forEachCode(std::string_view text, F&& each);

  std::map<int32_t, FontSymbolPtr> _glyphs;
  int32_t _num_letters = 0;
  kit::TilesetPtr _tileset;
  std::string _glyphString;
  int32_t _maxHeight = 0;
  kit::PointPtr _point = std::make_shared<kit::Point>();
  bool isDefault = false;
  int32_t lineSpacing = 0;

  // Name to BitmapFont, the same map by name: a script that reads it sees
  // later stores, and what it puts in is fetched (anything but a bitmap
  // font fetches as null).
  static inline runtime::Dynamic _storedFonts = runtime::Dynamic::stringMap();
};

namespace detail {
int hexDigit(char c);
}

template <class F>
void BitmapFont::forEachCode(std::string_view text, F&& each) {
  for (size_t i = 0; i < text.size(); ++i) {
    int32_t code = static_cast<unsigned char>(text[i]);
    if (code == '~' && i + 5 < text.size() && text[i + 1] == 'x') {
      int32_t value = 0;
      bool hex = true;
      for (size_t k = i + 2; k < i + 6; ++k) {
        const int d = detail::hexDigit(text[k]);
        if (d < 0) {
          hex = false;
          break;
        }
        value = value * 16 + d;
      }
      if (hex) {
        code = value;
        i += 5;
      }
    }
    each(code);
  }
}

}  // namespace quorvel::graphics::fonts
