/*
 * Turns changes to a label's properties into fresh tilemaps. Most setters store a value, raise the
 * pending flag and call updateBitmapData, which asks buildRows for the rows, sizes the label from
 * them, makes its layers again and renders row by row. Measuring and rendering use the same letter
 * spacing and scale, so the breaks match what is drawn. Without a font a redraw returns early and
 * the flag stays up, so a later update() tries again. The script bindings at the end offer both
 * the raw fields, which skip the redraw, and the properties, which go through the setters.
 */
#include "com/quorvel/graphics/fonts/Label.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "com/quorvel/graphics/fonts/DefaultFontGenerator.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "com/quorvel/utils/ColorMatrix.h"
#include "com/quorvel/utils/Utils.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::graphics::fonts {

using runtime::Dynamic;

namespace {

// Keeps empty pieces: "a", two spaces and "b" cut at spaces give "a", "" and "b". An empty text
// gives one empty piece, so buildRows finds at least one line.
std::vector<std::string> split(const std::string& text, char at) {
  std::vector<std::string> parts;
  size_t start = 0;
  // Runs one step past the last byte so that the end of the text closes the final piece as a
  // separator would.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == at) {
      parts.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return parts;
}

// Works byte by byte. The cast to unsigned char is needed because toupper is undefined for
// negative values, which bytes above 127 can be.
std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Takes off the space that buildRows puts after each word; an empty text has nothing to drop and
// comes back as it is.
std::string withoutLast(const std::string& text) { return text.empty() ? text : text.substr(0, text.size() - 1); }

// INT32_MIN has no positive counterpart in 32 bits, so it becomes INT32_MAX instead of overflowing
// in std::abs.
int32_t absInt(int32_t v) { return v == INT32_MIN ? INT32_MAX : std::abs(v); }

}  // namespace

// Without a given font the stored "default" is used, and generated when the first fetch finds
// none. The font must be settled before the redraw at the end, which does nothing without one.
Label::Label(BitmapFontPtr font) : _font(std::move(font)), cacheParentAnchor(utils::Utils::s.zero) {
  if (!_font) {
    _font = BitmapFont::fetch("default");
    if (!_font) {
      DefaultFontGenerator::generateAndStoreDefaultFont();
      _font = BitmapFont::fetch("default");
    }
  }
  cacheAsBitmap = true;
  _pendingTextChange = true;
  updateBitmapData();
}

// The shared path of the plain setters. The flag goes up before the redraw, so with no font set
// the change stays pending instead of being lost.
template <class T>
bool Label::change(T& field, const T& value) {
  if (field == value) return false;
  field = value;
  _pendingTextChange = true;
  updateBitmapData();
  return true;
}

// A backslash followed by "n", as typed in plain data, becomes one newline: the four characters a,
// backslash, n, b end up as three. A backslash before anything else, or at the very end, is kept.
std::string Label::set_text(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      result += '\n';
      ++i;
    } else {
      result += text[i];
    }
  }
  if (result == _text) return _text;
  _text = _autoUpperCase ? upper(result) : result;
  _pendingTextChange = true;
  updateBitmapData();
  return _text;
}

BitmapFontPtr Label::set_font(const BitmapFontPtr& font) {
  change(_font, font);
  return _font;
}

// The face is a source for the bitmap font: its current one is copied into _font. If that is the
// font already in use, set_font does not redraw, and the flag raised here waits for the next
// update().
FontFacePtr Label::set_quorvelFont(const FontFacePtr& font) {
  // A null resource is remembered but leaves the bitmap font as it is:
  // there is no font to read from it.
  if (font == _quorvelFont) return _quorvelFont;
  _quorvelFont = font;
  _pendingTextChange = true;
  if (font)
    set_font(font->font);
  else
    updateBitmapData();
  return _quorvelFont;
}

// In these setters the comma runs change first and then returns the field, so the caller gets the
// stored value whether or not a redraw took place.
int32_t Label::set_color(int32_t v) { return change(_color, v), _color; }
bool Label::set_useColor(bool v) { return change(_useColor, v), _useColor; }
int32_t Label::set_outlineColor(int32_t v) { return change(_outlineColor, v), _outlineColor; }
int32_t Label::set_shadowColor(int32_t v) { return change(_shadowColor, v), _shadowColor; }
bool Label::set_background(bool v) { return change(_background, v), _background; }
int32_t Label::set_alignment(int32_t v) { return change(_alignment, v), _alignment; }
int32_t Label::set_padding(int32_t v) { return change(_padding, v), _padding; }
int32_t Label::set_letterSpacing(int32_t v) { return change(_letterSpacing, v), _letterSpacing; }
bool Label::set_wordWrap(bool v) { return change(_wordWrap, v), _wordWrap; }
bool Label::set_fixedWidth(bool v) { return change(_fixedWidth, v), _fixedWidth; }
bool Label::set_multiLine(bool v) { return change(_multiLine, v), _multiLine; }
double Label::setAlpha(double v) { return change(_alpha, v), _alpha; }

// Outline and shadow exclude each other through the setters: a change to either one switches the
// other off before the single redraw.
bool Label::set_outline(bool v) {
  if (v == _outline) return _outline;
  _outline = v;
  _shadow = false;
  _pendingTextChange = true;
  updateBitmapData();
  return _outline;
}

bool Label::set_shadow(bool v) {
  if (v == _shadow) return _shadow;
  _shadow = v;
  _outline = false;
  _pendingTextChange = true;
  updateBitmapData();
  return _shadow;
}

int32_t Label::set_backgroundColor(int32_t v) {
  if (v == _backgroundColor) return _backgroundColor;
  _backgroundColor = v;
  // A hidden background needs no redraw; the stored colour is picked up when set_background shows
  // it.
  if (_background) {
    _pendingTextChange = true;
    updateBitmapData();
  }
  return _backgroundColor;
}

int32_t Label::set_lineSpacing(int32_t v) {
  // Compared as passed, stored as its size: a negative value redraws every
  // time it is set again.
  if (v == _lineSpacing) return v;
  _lineSpacing = absInt(v);
  _pendingTextChange = true;
  updateBitmapData();
  return v;
}

// Compared as passed and stored as its size, like the line spacing: -2 is kept as 2 but returned
// as -2.
double Label::set_fontScale(double v) {
  if (v == _fontScale) return v;
  _fontScale = std::fabs(v);
  _pendingTextChange = true;
  updateBitmapData();
  return v;
}

bool Label::set_autoUpperCase(bool v) {
  if (v == _autoUpperCase) return _autoUpperCase;
  _autoUpperCase = v;
  // Switching on converts the text already held. Switching off leaves it in upper case, since the
  // earlier spelling is not kept.
  if (v) set_text(upper(_text));
  return _autoUpperCase;
}

// labelX keeps the unscaled position so that updatePosition can work out x again when the scale
// changes. The parent anchor is not taken into account here.
double Label::set_labelX(double v) {
  labelX = v;
  x = v * settings::EngineSettings::s.SCALE;
  return v;
}

double Label::set_labelY(double v) {
  labelY = v;
  y = v * settings::EngineSettings::s.SCALE;
  return v;
}

// With a fixed width this is the limit rows are broken at; otherwise it is the least content
// width, which longer lines can exceed.
int32_t Label::setWidth(const Dynamic& width) {
  int32_t w = width.isNull() ? 1 : width.toInt();
  if (w <= 0) w = 1;
  change(_fieldWidth, w);
  return _fieldWidth;
}

void Label::update() {
  if (_pendingTextChange) updateBitmapData();
}

// Rebuilds x and y from the unscaled position, less the parent's anchor; a null anchor counts as
// zero. With labelX 10, a scale of 2 and an anchor x of 5, x becomes 15.
void Label::updatePosition() {
  const double scale = settings::EngineSettings::s.SCALE;
  const double ax = cacheParentAnchor ? cacheParentAnchor->x : 0;
  const double ay = cacheParentAnchor ? cacheParentAnchor->y : 0;
  x = labelX * scale - ax;
  y = labelY * scale - ay;
}

void Label::updateScale() {
  updatePosition();
  // Takes over the bitmap font the face holds now; set_font redraws if it is a different object. A
  // label without a face is just moved.
  if (_quorvelFont) set_font(_quorvelFont->font);
}

void Label::tint(kit::Tilemap& target, int32_t color) {
  auto matrix = std::make_shared<utils::ColorMatrix>();
  matrix->colorize(color, 1);
  // Assigning the list drops earlier filters, so repeated tints replace one another and do not add
  // up.
  target.filters = {matrix->getFilter()};
}

// With the font gone, later redraws return early and widths measure as 0, until a font is set
// again.
void Label::destroy() {
  _quorvelFont = nullptr;
  _font = nullptr;
  removeChildren();
  _shadowTilemap = _outlineTilemap = _characterTilemap = nullptr;
}

int32_t Label::textWidth(const std::string& text) const {
  return _font ? _font->getTextWidth(text, _letterSpacing, _fontScale) : 0;
}

// Without a fixed width each line is one row and wordWrap has no effect. With it, words are added
// while they fit, and an overflow either wraps or cuts the line. If every glyph, the space
// included, advances 6 and the field is 20, "ab cd" gives "ab" and "cd": "ab " measures 18, "ab cd
// " 36.
std::vector<std::string> Label::buildRows(int32_t& contentWidth) const {
  std::vector<std::string> rows;
  contentWidth = _fieldWidth;
  if (!_font) return rows;
  std::vector<std::string> lines = split(_text, '\n');
  // A single-line label keeps the text before the first newline and ignores the rest.
  if (!_multiLine) lines.resize(1);
  for (const auto& line : lines) {
    if (!_fixedWidth) {
      rows.push_back(line);
      contentWidth = std::max(contentWidth, textWidth(line));
      continue;
    }
    std::vector<std::string> words = split(line, ' ');
    std::string current;
    size_t index = 0;
    bool broke = false;
    while (index < words.size()) {
      broke = false;
      const std::string word = words[index];
      // The space after the word counts towards the fit. With advances of 6 and a field of 20,
      // "abc" alone would take 18, but "abc " takes 24 and does not fit.
      const std::string trial = current + word + " ";
      if (textWidth(trial) <= _fieldWidth) {
        current = trial;
        ++index;
        continue;
      }
      if (_wordWrap) {
        // A word wider than the field on a row of its own is not shown.
        if (!current.empty())
          rows.push_back(withoutLast(current));
        else
          words.erase(words.begin());
        // The row is finished, so the words it used are removed and counting starts again at 0
        // with the word that overflowed. A single-line label drops all remaining words instead,
        // which ends the loop after at most one row.
        current.clear();
        if (!_multiLine)
          words.clear();
        else
          words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(std::min(index, words.size())));
        index = 0;
        // If no words are left the loop ends with this still set, and no empty row is added below.
        // Otherwise the next pass resets it.
        broke = true;
        continue;
      }
      // Cut at the character that no longer fits; the rest of the line goes.
      const int32_t before = textWidth(current);
      for (char c : word) {
        if (textWidth(current + c) > _fieldWidth) {
          rows.push_back(withoutLast(current));
          current.clear();
          broke = true;
          break;
        }
        current += c;
      }
      if (broke) break;
      // Every character fitted but the word and its space did not: the
      // word is tried again after itself. When that made the row no wider
      // (an empty word, characters without glyphs, a negative spacing) it
      // would never end, so the row ends here.
      if (textWidth(current) <= before) {
        rows.push_back(withoutLast(current));
        current.clear();
        broke = true;
        break;
      }
    }
    // All words were placed, so the last row is still open. Its closing space was part of the fit;
    // taking it off can widen the row when the letter spacing is more negative than the space's
    // advance, hence the maximum.
    if (!broke) {
      rows.push_back(withoutLast(current));
      contentWidth = std::max(contentWidth, textWidth(rows.back()));
    }
  }
  return rows;
}

// Needs a font, which updateBitmapData checks before calling. The layer draws from that font's
// tileset, so a new font needs new layers.
kit::TilemapPtr Label::layer(int32_t width, int32_t height) {
  auto map = std::make_shared<kit::Tilemap>(width, height, _font->getTileset());
  return map;
}

void Label::updateBitmapData() {
  if (!_font) return;
  int32_t contentWidth = 0;
  const std::vector<std::string> rows = buildRows(contentWidth);
  const int32_t n = static_cast<int32_t>(rows.size());
  const int32_t fontHeight = _font->getFontHeight();
  // Padding counts on both sides, and the outline adds 2 because its copies reach 2 pixels
  // further. For a content width of 100, padding 4 and an outline this gives 110.
  width_ = runtime::truncToInt(double(contentWidth) + 2.0 * _padding + (_outline ? 2 : 0));
  // Two rows of a font 10 high at scale 1.5 with an outline make 32; padding 4 makes it 40, and a
  // line spacing of 3 between the rows gives a height of 43. The minimum of 1 keeps a label
  // without rows from having no height.
  const double inner = std::max(1.0, n * fontHeight * _fontScale + (_shadow ? 1 : 0) + (_outline ? 2 : 0));
  height_ = runtime::truncToInt((n > 0 ? double(n - 1) * _lineSpacing : 0.0) +
                                double(runtime::truncToInt(inner + 2.0 * _padding)));

  graphics->clear();
  if (_background) {
    graphics->beginFill(_backgroundColor, _alpha);
    graphics->drawRect(0, 0, width_, height_);
    graphics->endFill();
  }
  // Removes every child, including any added from outside. The new layers go in from back to
  // front, the characters last, so that they lie over outline and shadow.
  removeChildren();
  _outlineTilemap = _shadowTilemap = _characterTilemap = nullptr;
  if (_outline) {
    _outlineTilemap = layer(width_, height_);
    tint(*_outlineTilemap, _outlineColor);
    addChild(_outlineTilemap);
  }
  if (_shadow) {
    _shadowTilemap = layer(width_, height_);
    tint(*_shadowTilemap, _shadowColor);
    addChild(_shadowTilemap);
  }
  _characterTilemap = layer(width_, height_);
  if (_useColor) tint(*_characterTilemap, _color);
  addChild(_characterTilemap);

  // Cut to a whole number, so rows start on whole pixels: a height of 9 at scale 1.5 gives 13.
  // With line spacing 2 and padding 4 the third row then starts at (2 + 13) · 2 + 4 = 34.
  const int32_t lineHeight = runtime::truncToInt(fontHeight * _fontScale);
  for (int32_t r = 0; r < n; ++r) {
    const std::string& t = rows[r];
    int32_t rowTop = runtime::truncToInt((double(_lineSpacing) + lineHeight) * r + _padding);
    const int32_t w = textWidth(t);
    int32_t offset = 0;
    // For a fixed field of 100 and a row of 37, centring gives floor(31.5) = 31 and right
    // alignment 63; the padding is added when rendering. Left alignment, or an unknown value,
    // stays at 0.
    if (_alignment == TextAlign::CENTER)
      offset = runtime::floorToInt(((_fixedWidth ? _fieldWidth : width_) - double(w)) / 2);
    else if (_alignment == TextAlign::RIGHT)
      offset = _fixedWidth ? _fieldWidth - w : width_ - w - 2 * _padding;
    if (_outline) {
      // Nine copies, shifted 0 to 2 pixels each way, form the outline.
      for (int dx = 0; dx <= 2; ++dx)
        for (int dy = 0; dy <= 2; ++dy)
          _font->render(*_outlineTilemap, t, _alpha, offset + _padding + dx, rowTop + dy, _letterSpacing, _fontScale);
      // The characters move by one pixel both ways to sit in the middle of the nine copies.
      ++offset;
      ++rowTop;
    }
    if (_shadow)
      _font->render(*_shadowTilemap, t, _alpha, offset + _padding + 1, rowTop + 1, _letterSpacing, _fontScale);
    _font->render(*_characterTilemap, t, _alpha, offset + _padding, rowTop, _letterSpacing, _fontScale);
  }
  // Lowered once everything is drawn; if a step before this throws, the redraw remains pending.
  _pendingTextChange = false;
}

// Scripts read the alignment values through getters; no setters are given.
HELIX_DEFINE_CLASS(TextAlign, "com.quorvel.graphics.fonts.TextAlign", runtime::Object) {
  c.staticProperty("LEFT", [] { return TextAlign::LEFT; })
      .staticProperty("RIGHT", [] { return TextAlign::RIGHT; })
      .staticProperty("CENTER", [] { return TextAlign::CENTER; });
}

// Each property reads its field and writes through its setter; the getter
// and setter are also reachable by their own names.
#define LABEL_PROPERTY(name, field, T)                                                                   \
  c.property(                                                                                            \
       #name, [](Label& l) { return runtime::Convert<T>::to(l.field); },                                 \
       [](Label& l, const Dynamic& v) { l.set_##name(runtime::Convert<T>::from(v)); })                   \
      .rawMethod("get_" #name, [](Label& l, runtime::Args) { return runtime::Convert<T>::to(l.field); }) \
      .method("set_" #name, &Label::set_##name);

HELIX_DEFINE_CLASS(Label, "com.quorvel.graphics.fonts.Label", kit::Sprite) {
  c.constructor<BitmapFontPtr>();
  // The backing fields, in declaration order. A write stores the value as
  // it is, past the setters' comparisons and conversions, and shows at the
  // next redraw; a value of another kind is refused.
  c.property(
       "_quorvelFont", [](Label& l) { return runtime::Convert<FontFacePtr>::to(l._quorvelFont); },
       [](Label& l, const Dynamic& v) {
         // A FontFace is not itself a runtime object, so the cast goes from the object to its face
         // side and gives null for other kinds. Such a value is refused before the assignment, and
         // the old face stays.
         auto face = v.isObject() ? std::dynamic_pointer_cast<FontFace>(v.asObject()) : nullptr;
         if (!v.isNull() && !face) runtime::throwWrongValue(l.getClass(), "_quorvelFont", "a font resource", v);
         l._quorvelFont = face;
       })
      .checkedField("_font", &Label::_font, runtime::Nulls::allowed)
      .checkedField("_text", &Label::_text)
      .checkedField("_color", &Label::_color)
      .checkedField("_useColor", &Label::_useColor)
      .checkedField("_outline", &Label::_outline)
      .checkedField("_outlineColor", &Label::_outlineColor)
      .checkedField("_shadow", &Label::_shadow)
      .checkedField("_shadowColor", &Label::_shadowColor)
      .checkedField("_background", &Label::_background)
      .checkedField("_backgroundColor", &Label::_backgroundColor)
      .checkedField("_alignment", &Label::_alignment)
      .checkedField("_padding", &Label::_padding)
      .checkedField("_lineSpacing", &Label::_lineSpacing)
      .checkedField("_letterSpacing", &Label::_letterSpacing)
      .checkedField("_fontScale", &Label::_fontScale)
      .checkedField("_autoUpperCase", &Label::_autoUpperCase)
      .checkedField("_wordWrap", &Label::_wordWrap)
      .checkedField("_fixedWidth", &Label::_fixedWidth)
      // Read by the next redraw; the tilemaps are made again by it.
      .checkedField("_pendingTextChange", &Label::_pendingTextChange)
      .checkedField("_fieldWidth", &Label::_fieldWidth)
      .checkedField("_multiLine", &Label::_multiLine)
      .checkedField("_alpha", &Label::_alpha);
  // Unlike the underscore fields above, these take effect at once. labelX and labelY move the
  // label without a redraw.
  LABEL_PROPERTY(text, _text, std::string)
  LABEL_PROPERTY(font, _font, BitmapFontPtr)
  LABEL_PROPERTY(quorvelFont, _quorvelFont, FontFacePtr)
  LABEL_PROPERTY(color, _color, int32_t)
  LABEL_PROPERTY(useColor, _useColor, bool)
  LABEL_PROPERTY(outline, _outline, bool)
  LABEL_PROPERTY(outlineColor, _outlineColor, int32_t)
  LABEL_PROPERTY(shadow, _shadow, bool)
  LABEL_PROPERTY(shadowColor, _shadowColor, int32_t)
  LABEL_PROPERTY(background, _background, bool)
  LABEL_PROPERTY(backgroundColor, _backgroundColor, int32_t)
  LABEL_PROPERTY(alignment, _alignment, int32_t)
  LABEL_PROPERTY(padding, _padding, int32_t)
  LABEL_PROPERTY(lineSpacing, _lineSpacing, int32_t)
  LABEL_PROPERTY(letterSpacing, _letterSpacing, int32_t)
  LABEL_PROPERTY(fontScale, _fontScale, double)
  LABEL_PROPERTY(autoUpperCase, _autoUpperCase, bool)
  LABEL_PROPERTY(wordWrap, _wordWrap, bool)
  LABEL_PROPERTY(fixedWidth, _fixedWidth, bool)
  LABEL_PROPERTY(multiLine, _multiLine, bool)
  LABEL_PROPERTY(labelX, labelX, double)
  LABEL_PROPERTY(labelY, labelY, double)
  c.checkedField("_shadowTilemap", &Label::_shadowTilemap, runtime::Nulls::allowed)
      .checkedField("_outlineTilemap", &Label::_outlineTilemap, runtime::Nulls::allowed)
      .checkedField("_characterTilemap", &Label::_characterTilemap, runtime::Nulls::allowed)
      .field("cacheParentAnchor", &Label::cacheParentAnchor)
      .method("setWidth", &Label::setWidth)
      .method("setAlpha", &Label::setAlpha)
      .method("getAlpha", &Label::getAlpha)
      .method("update", &Label::update)
      .method("updateBitmapData", &Label::updateBitmapData)
      .method("updatePosition", &Label::updatePosition)
      .method("updateScale", &Label::updateScale)
      .method("updateGlyphs", &Label::updateGlyphs)
      .rawMethod("tint",
                 [](Label& l, runtime::Args a) -> Dynamic {
                   auto target = a.empty() ? nullptr : a[0].as<kit::Tilemap>();
                   // A call without a target stops here, before the reference is taken. A missing
                   // colour counts as 0.
                   if (!target) runtime::throwNullReference();
                   l.tint(*target, a.size() > 1 ? a[1].toInt() : 0);
                   return Dynamic();
                 })
      .method("destroy", &Label::destroy);
}
#undef LABEL_PROPERTY

}  // namespace quorvel::graphics::fonts
