/*
 * Builds a font from a picture, measures text with it and draws that text. Both loaders reset the
 * font, wrap the picture in a tileset and pass each letter's rectangle to setGlyph, which keeps
 * the tileset, the code-to-symbol map and the greatest height in step. getTextWidth and render
 * look codes up in that map, and renderToImg runs render over a temporary tilemap before painting
 * it into a bitmap. Loading must therefore come before drawing. A static map keeps fonts by name,
 * and the class definitions at the end open all this to scripts.
 */
#include "com/quorvel/graphics/fonts/BitmapFont.h"

#include <cmath>
#include <limits>

#include "kit/geom/ColorTransform.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Utf8.h"

namespace quorvel::graphics::fonts {

namespace detail {
// Gives -1 for a character that is no hex digit, which parseInt takes as the end of the number.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace detail

namespace {

// A missing attribute reads as 0, the same as one without digits.
int32_t attributeInt(const kit::XmlElement& e, std::string_view name) {
  const std::string* value = e.attribute(name);
  return value ? BitmapFont::parseInt(*value) : 0;
}

}  // namespace

BitmapFont::BitmapFont() = default;

// Skips leading blanks, takes one sign and an optional 0x, then reads digits up to the first
// character that is none. "12px" gives 12, "-0x1F" gives -31, and text without digits gives 0.
int32_t BitmapFont::parseInt(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int base = 10;
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Saturates rather than overflowing: a damaged file must not be undefined
  // behaviour.
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    const int d = detail::hexDigit(text[i]);
    // hexDigit also accepts letters, so the base check is what ends a decimal number at one: "1a"
    // reads as 1.
    if (d < 0 || d >= base) break;
    value = value * base + d;
    // The cap is one above the int32 maximum so that -2147483648 can still be reached after
    // negation; a positive value is cut to 2147483647 below. Capping at each digit also keeps the
    // next multiplication within 64 bits.
    if (value > int64_t(std::numeric_limits<int32_t>::max()) + 1)
      value = int64_t(std::numeric_limits<int32_t>::max()) + 1;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int32_t>::max()) value = std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

// Leaves lineSpacing alone, so it survives a reload unless the new description sets it.
void BitmapFont::reset() {
  _tileset = nullptr;
  _num_letters = 0;
  _glyphs.clear();
  _maxHeight = 0;
  _glyphString.clear();
}

// Unlike reset, this keeps _glyphString and _maxHeight: containsCharacter still answers as before,
// while glyph finds nothing and renderToImg returns at once.
void BitmapFont::dispose() {
  _tileset = nullptr;
  _num_letters = 0;
  _glyphs.clear();
}

// Returns this same font on every path. Without an image it stays empty; without a description or
// a chars element it has a tileset but no glyphs.
BitmapFontPtr BitmapFont::loadAngelCode(const kit::BitmapDataPtr& image, const kit::XmlPtr& description) {
  reset();
  if (!image) return self<BitmapFont>();
  _tileset = std::make_shared<kit::Tileset>(image);
  if (!description) return self<BitmapFont>();
  // Remembered rather than read on the spot, so common and chars may come in either order. With
  // several chars elements the last one counts.
  const kit::XmlElement* chars = nullptr;
  for (const auto& font : description->elements()) {
    if (font.name != "font") continue;
    for (const auto& child : font.children) {
      if (child.name == "common") lineSpacing = attributeInt(child, "lineHeight");
      if (child.name == "chars") chars = &child;
    }
  }
  if (!chars) return self<BitmapFont>();
  // Counts char elements only, in step with the rectangles setGlyph adds to the new tileset, so it
  // serves as the tile index.
  int32_t counter = 0;
  for (const auto& c : chars->children) {
    if (c.name != "char") continue;
    kit::Rectangle rect(attributeInt(c, "x"), attributeInt(c, "y"), attributeInt(c, "width"),
                        attributeInt(c, "height"));
    int32_t xoffset = attributeInt(c, "xoffset");
    const int32_t yoffset = attributeInt(c, "yoffset");
    const int32_t code = attributeInt(c, "id");
    int32_t advance = attributeInt(c, "xadvance");
    runtime::appendUtf8(_glyphString, code);  // codes above 127 as UTF-8
    // A picture wider than its advance would run into the next letter, so the advance grows to the
    // width and the offset is dropped. Width 12, xadvance 10 and xoffset -1 become advance 12 and
    // offset 0.
    if (rect.width > advance) {
      advance = static_cast<int32_t>(rect.width);
      xoffset = 0;
    }
    // The space (code 32) gets offset 1 whatever the description says. render places no tile for
    // it, so here the offset counts only towards _maxHeight.
    setGlyph(code, rect, counter, xoffset, code == 32 ? 1 : yoffset, advance);
    ++counter;
  }
  return self<BitmapFont>();
}

// Finds letter cells in a picture where background-coloured gaps separate them, and appends their
// rectangles row by row, left to right. That order matters, because loadPixelizer pairs rectangles
// with letters by position.
kit::BitmapDataPtr BitmapFont::prepareBitmapData(const kit::BitmapData& image, std::vector<kit::Rectangle>& rects) {
  const int w = image.width(), h = image.height();
  // The top left pixel defines the background, so no cell may cover it.
  const uint32_t background = image.getPixel32(0, 0);
  const uint32_t backgroundRGB = background & 0xFFFFFF;
  auto rgb = [&](int x, int y) { return image.getPixel32(x, y) & 0xFFFFFF; };
  int y = 0;
  while (y < h) {
    int bandHeight = 0;
    int x = 0;
    while (x < w) {
      if (rgb(x, y) != backgroundRGB) {
        // The width is measured along the cell's top row and the height down its left column, so
        // both edges must be free of the background colour. A cell at (1, 1) with right = 6 and
        // bottom = 8 gives the rectangle 1, 1, 5, 7.
        int right = x;
        while (right < w && rgb(right, y) != backgroundRGB) ++right;
        int bottom = y + 1;
        while (bottom < h && rgb(x, bottom) != backgroundRGB) ++bottom;
        rects.emplace_back(x, y, right - x, bottom - y);
        bandHeight = std::max(bandHeight, bottom - y);
        _maxHeight = std::max(_maxHeight, bottom - y);
        // The pixel at right is already known to be background or past the edge, so the scan
        // resumes one beyond it.
        x = right + 1;
      } else {
        ++x;
      }
    }
    // Skips the tallest cell of the band and the gap row under it: from y = 1 with height 7 to y =
    // 9. A row without cells advances by 1. Cells of one band must start on the same row.
    y += bandHeight + 1;
  }
  // Works on a copy, leaving the caller's picture unchanged. Here the alpha must match too, and
  // background-coloured pixels inside a cell also turn transparent.
  auto prepared = image.clone();
  for (int py = 0; py < h; ++py)
    for (int px = 0; px < w; ++px)
      if (prepared->getPixel32(px, py) == background) prepared->setPixel32(px, py, 0);
  return prepared;
}

BitmapFontPtr BitmapFont::loadPixelizer(const kit::BitmapDataPtr& image, const std::string& letters) {
  reset();
  _glyphString = letters;
  if (!image) return self<BitmapFont>();
  std::vector<kit::Rectangle> rects;
  auto prepared = prepareBitmapData(*image, rects);
  _tileset = std::make_shared<kit::Tileset>(prepared);
  for (size_t i = 0; i < rects.size(); ++i) {
    // Rectangles take the bytes of letters in order; surplus ones all go to code 0, each replacing
    // the last. With "AB" and three rectangles the codes are 65, 66 and 0.
    const int32_t code = i < letters.size() ? static_cast<unsigned char>(letters[i]) : 0;
    setGlyph(code, rects[i], static_cast<int32_t>(i), 0, 0, runtime::floorToInt(rects[i].width));
  }
  return self<BitmapFont>();
}

// The caller must pass the index the rectangle will get in the tileset; it is not checked here.
// The rectangle is corrected in place, so the caller sees the change.
void BitmapFont::setGlyph(int32_t code, kit::Rectangle& rect, int32_t tileIndex, int32_t xoffset, int32_t yoffset,
                          int32_t xadvance) {
  // A side of 0 becomes 1, as the format has it; a negative side (a damaged
  // description) too, so that every tile is a real rectangle.
  if (!(rect.width > 0)) rect.width = 1;
  if (!(rect.height > 0)) rect.height = 1;
  if (_tileset) _tileset->addRect(rect);
  auto symbol = std::make_shared<FontSymbol>();
  symbol->tileID = tileIndex;
  symbol->xoffset = xoffset;
  symbol->yoffset = yoffset;
  symbol->xadvance = xadvance;
  // A repeated code replaces the earlier symbol, but its tile stays in the tileset and
  // _num_letters still grows, which keeps later indexes valid.
  _glyphs[code] = symbol;
  ++_num_letters;
  // Summed in 64 bits because parseInt can deliver offsets at the int32 limit. Height 10 with
  // yoffset 3 reaches 13.
  const int64_t bottom = int64_t(runtime::floorToInt(rect.height)) + yoffset;
  if (bottom > _maxHeight)
    _maxHeight = static_cast<int32_t>(std::min<int64_t>(bottom, std::numeric_limits<int32_t>::max()));
}

// The map owns the symbol, so the pointer must not be kept across a reload or a replaced glyph.
// Null means the font lacks the code.
const FontSymbol* BitmapFont::glyph(int32_t code) const {
  auto at = _glyphs.find(code);
  return at == _glyphs.end() ? nullptr : at->second.get();
}

int32_t BitmapFont::getTextWidth(std::string_view text, int32_t letterSpacing, double fontScale) const {
  double sum = 0;
  forEachCode(text, [&](int32_t code) {
    if (const FontSymbol* g = glyph(code)) sum += g->xadvance;
  });
  // Adding 0.5 before the floor rounds to the nearest pixel. Letter spacing comes afterwards and
  // is not scaled: "AB" with advances 10 and 12, scale 1.5 and spacing 2 gives 33 + 2 = 35.
  int32_t width = runtime::floorToInt(sum * fontScale + 0.5);
  if (text.size() >= 2) width = runtime::truncToInt(double(text.size() - 1) * letterSpacing + width);
  return width;
}

void BitmapFont::render(kit::Tilemap& target, std::string_view text, double alpha, int32_t xOffset, int32_t yOffset,
                        int32_t letterSpacing, double fontScale) {
  // The pen is a member shared by all drawing with this font, so each call must set it first.
  _point->setTo(xOffset, yOffset);
  forEachCode(text, [&](int32_t code) {
    const FontSymbol* g = glyph(code);
    // An unknown code neither draws nor moves the pen, in line with getTextWidth, which adds no
    // advance for it.
    if (!g) return;
    if (code != 32)
      target.addTile(std::make_shared<kit::Tile>(g->tileID, fontScale * g->xoffset + _point->x,
                                                 fontScale * g->yoffset + _point->y, fontScale, fontScale, alpha));
    // The space moves the pen too, though it has no tile. With scale 2, xoffset 1, xadvance 8 and
    // spacing 3, a pen at 0 puts the tile at 2 and moves on to 19.
    _point->x += fontScale * g->xadvance + letterSpacing;
  });
}

void BitmapFont::renderToImg(kit::BitmapData& target, std::string_view text, int32_t color, double alpha,
                             int32_t xOffset, int32_t yOffset, int32_t letterSpacing, double fontScale, bool useColor) {
  if (!_tileset) return;
  color &= 0xFFFFFF;
  kit::Tilemap map(target.width(), target.height(), _tileset);
  render(map, text, alpha, xOffset, yOffset, letterSpacing, fontScale);
  if (useColor) {
    // The tint multiplies each channel, so white letters take the colour exactly and black ones
    // stay black: 0xFF8000 gives factors 1, about 0.5 and 0. Alpha keeps factor 1 because the
    // tiles already carry it.
    const kit::ColorTransform tint(((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                                   (color & 0xFF) / 255.0, 1);
    target.draw(map, nullptr, &tint);
  } else {
    target.draw(map);
  }
  map.removeTiles();
}

bool BitmapFont::containsCharacter(std::string_view character) const {
  // Searches the loaded letters, not the glyph map, so a letter given to loadPixelizer without a
  // matching rectangle still counts.
  return _glyphString.find(character) != std::string::npos;
}

int32_t BitmapFont::toARGB(int32_t rgb, int32_t alpha) {
  // Unsigned arithmetic avoids signed overflow: 0x112233 with alpha 255 gives 0xFF112233, a
  // negative int32. The top byte of rgb must be 0, since alpha is added to it.
  return static_cast<int32_t>(static_cast<uint32_t>(rgb) + (static_cast<uint32_t>(alpha) << 24));
}

void BitmapFont::store(const std::string& name, const BitmapFontPtr& font) {
  // A font already stored under the name is replaced.
  _storedFonts.asStringMap().items[name] = runtime::Dynamic(font);
}

BitmapFontPtr BitmapFont::fetch(const std::string& name) {
  const auto& items = _storedFonts.asStringMap().items;
  auto at = items.find(name);
  // An unknown name and a value that is no BitmapFont both come back as null, so callers need one
  // check.
  if (at == items.end() || !at->second.isObject()) return nullptr;
  return std::dynamic_pointer_cast<BitmapFont>(at->second.asObject());
}

HELIX_DEFINE_CLASS(FontSymbol, "com.quorvel.graphics.fonts.FontSymbol", runtime::Object) {
  c.constructor<>()
      .field("xoffset", &FontSymbol::xoffset)
      .field("yoffset", &FontSymbol::yoffset)
      .field("xadvance", &FontSymbol::xadvance)
      .field("tileID", &FontSymbol::tileID);
}

namespace {
using runtime::Args;
using runtime::Dynamic;

Dynamic arg(Args a, size_t i) { return i < a.size() ? a[i] : Dynamic(); }
template <class T>
T argOr(Args a, size_t i, T fallback) {
  // A null argument counts as left out, so scripts can skip one in the middle.
  return i < a.size() && !a[i].isNull() ? runtime::Convert<T>::from(a[i]) : fallback;
}
kit::RectanglePtr rectArg(Args a, size_t i) {
  auto r = arg(a, i).as<kit::Rectangle>();
  if (!r) runtime::throwNullReference();
  return r;
}
}  // namespace

HELIX_DEFINE_CLASS(BitmapFont, "com.quorvel.graphics.fonts.BitmapFont", runtime::Object) {
  c.constructor<>()
      .property(
          "_glyphs",
          [](BitmapFont& f) {
            // Scripts get a newly built map, so adding or removing entries changes the font only
            // once the map is assigned back.
            auto map = Dynamic::intMap();
            for (const auto& [code, g] : f._glyphs) map.asIntMap().items[code] = Dynamic(g);
            return map;
          },
          // A glyph's tile past the end of `_tileset` draws nothing.
          [](BitmapFont& f, const Dynamic& v) {
            // Collected apart first, so a value the check rejects with an error leaves the current
            // glyphs in place.
            std::map<int32_t, FontSymbolPtr> glyphs;
            runtime::checkedIntMap<FontSymbolPtr>(f.getClass(), "_glyphs", v, runtime::Nulls::refused,
                                                  [&glyphs](int32_t code, FontSymbolPtr g) { glyphs[code] = g; });
            f._glyphs = std::move(glyphs);
          })
      .checkedField("_num_letters", &BitmapFont::_num_letters)
      .readOnly("numLetters", &BitmapFont::_num_letters)
      .checkedField("_tileset", &BitmapFont::_tileset, runtime::Nulls::allowed)
      .checkedField("_glyphString", &BitmapFont::_glyphString, runtime::Nulls::allowed)
      .checkedField("_maxHeight", &BitmapFont::_maxHeight)
      // The pen of every drawing: never null.
      .checkedField("_point", &BitmapFont::_point)
      .field("isDefault", &BitmapFont::isDefault)
      .field("lineSpacing", &BitmapFont::lineSpacing)
      .method("loadAngelCode", &BitmapFont::loadAngelCode)
      .method("loadPixelizer", &BitmapFont::loadPixelizer)
      .rawMethod("prepareBitmapData",
                 [](BitmapFont& f, Args a) -> Dynamic {
                   auto image = arg(a, 0).as<kit::BitmapData>();
                   if (!image) runtime::throwNullReference();
                   std::vector<kit::Rectangle> rects;
                   auto prepared = f.prepareBitmapData(*image, rects);
                   const Dynamic list = arg(a, 1);
                   // The rectangles are appended to the script's array; with anything else as
                   // second argument they are dropped and only the picture is returned.
                   if (list.isArray())
                     for (const auto& r : rects)
                       list.asArray().items.push_back(Dynamic(std::make_shared<kit::Rectangle>(r)));
                   return Dynamic(prepared);
                 })
      .rawMethod("setGlyph",
                 [](BitmapFont& f, Args a) -> Dynamic {
                   auto rect = rectArg(a, 1);
                   f.setGlyph(argOr<int32_t>(a, 0, 0), *rect, argOr<int32_t>(a, 2, 0), argOr<int32_t>(a, 3, 0),
                              argOr<int32_t>(a, 4, 0), argOr<int32_t>(a, 5, 0));
                   return Dynamic();
                 })
      .rawMethod("getTextWidth",
                 [](BitmapFont& f, Args a) -> Dynamic {
                   return f.getTextWidth(argOr<std::string>(a, 0, ""), argOr<int32_t>(a, 1, 0),
                                         argOr<double>(a, 2, 1.0));
                 })
      .rawMethod("render",
                 [](BitmapFont& f, Args a) -> Dynamic {
                   auto target = arg(a, 0).as<kit::Tilemap>();
                   if (!target) runtime::throwNullReference();
                   f.render(*target, argOr<std::string>(a, 1, ""), argOr<double>(a, 2, 0), argOr<int32_t>(a, 3, 0),
                            argOr<int32_t>(a, 4, 0), argOr<int32_t>(a, 5, 0), argOr<double>(a, 6, 0));
                   return Dynamic();
                 })
      .rawMethod("renderToImg",
                 [](BitmapFont& f, Args a) -> Dynamic {
                   auto target = arg(a, 0).as<kit::BitmapData>();
                   if (!target) runtime::throwNullReference();
                   // Index 8 is not read; useColor comes from index 9 and is true when left out.
                   f.renderToImg(*target, argOr<std::string>(a, 1, ""), argOr<int32_t>(a, 2, 0), argOr<double>(a, 3, 0),
                                 argOr<int32_t>(a, 4, 0), argOr<int32_t>(a, 5, 0), argOr<int32_t>(a, 6, 0),
                                 argOr<double>(a, 7, 0), argOr<bool>(a, 9, true));
                   return Dynamic();
                 })
      .method("reset", &BitmapFont::reset)
      .method("dispose", &BitmapFont::dispose)
      .rawMethod("containsCharacter",
                 [](BitmapFont& f, Args a) -> Dynamic { return f.containsCharacter(argOr<std::string>(a, 0, "")); })
      .method("getFontHeight", &BitmapFont::getFontHeight)
      .method("getTileset", &BitmapFont::getTileset)
      .method("get_numLetters", &BitmapFont::get_numLetters)
      .staticMethod("toARGB", &BitmapFont::toARGB)
      .staticMethod("store", &BitmapFont::store)
      .staticMethod("fetch", &BitmapFont::fetch)
      // Always a map: a written value of another kind is a "Bad Cast".
      .staticProperty(
          "_storedFonts", [] { return _storedFonts; },
          [](const Dynamic& v) {
            // store and fetch use the value as a string map without checking, so this test has to
            // keep other kinds out.
            if (!v.isStringMap()) runtime::throwBadCast();
            _storedFonts = v;
          });
}

}  // namespace quorvel::graphics::fonts
