// Label and TextAlign: a block of text drawn with a bitmap font. The label
// breaks its text into rows (at newlines, and with a fixed width between
// words or at the character that no longer fits), aligns each row, and
// draws up to three tilemaps over the font's tileset — an outline (nine
// offset copies), a drop shadow and the characters, each tinted — above an
// optional background rectangle. Every property setter compares first and
// redraws at once on a real change.
//
// Depends on: BitmapFont and the built-in pixel font, font faces (a font
// resource's bitmap font), the kit's sprites and tilemaps, ColorMatrix
// (tints), the engine settings (scale). Does not: place itself on an actor
// (the actor does).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "com/quorvel/graphics/fonts/BitmapFont.h"
#include "com/quorvel/graphics/fonts/FontFace.h"
#include "com/quorvel/settings/ScaleMode.h"
#include "kit/display/Bitmap.h"
#include "kit/display/Tilemap.h"
#include "runtime/Dynamic.h"

namespace quorvel::graphics::fonts {

class TextAlign : public runtime::Object {
  HELIX_CLASS(TextAlign)
 public:
  static constexpr int LEFT = 1;
  static constexpr int RIGHT = 2;
  static constexpr int CENTER = 3;
};

class Label : public kit::Sprite, public settings::EngineScaleUpdateListener {
  HELIX_CLASS(Label)
 public:
  // Without a font the built-in pixel font "default" (made on first need).
  explicit Label(BitmapFontPtr font = nullptr);

  // ---- setters: each redraws on a real change
  std::string set_text(const std::string& text);
  BitmapFontPtr set_font(const BitmapFontPtr& font);
  FontFacePtr set_quorvelFont(const FontFacePtr& font);
  int32_t set_color(int32_t v);
  bool set_useColor(bool v);
  bool set_outline(bool v);
  int32_t set_outlineColor(int32_t v);
  bool set_shadow(bool v);
  int32_t set_shadowColor(int32_t v);
  bool set_background(bool v);
  int32_t set_backgroundColor(int32_t v);
  int32_t set_alignment(int32_t v);
  int32_t set_padding(int32_t v);
  int32_t set_lineSpacing(int32_t v);
  int32_t set_letterSpacing(int32_t v);
  double set_fontScale(double v);
  bool set_autoUpperCase(bool v);
  bool set_wordWrap(bool v);
  bool set_fixedWidth(bool v);
  bool set_multiLine(bool v);
  double set_labelX(double v);
  double set_labelY(double v);
  // Null or a width below 1 gives 1.
  int32_t setWidth(const runtime::Dynamic& width);
  double setAlpha(double v);
  double getAlpha() const { return _alpha; }

  void update();
  void updateBitmapData();
  void updatePosition();
  void updateScale() override;
  void updateGlyphs(bool, bool, bool) {}
  // The target's filters become one colorize filter of `color`.
  void tint(kit::Tilemap& target, int32_t color);
  void destroy();

  // The rows the text breaks into (the first half of a redraw), and the
  // content width they need; empty without a font.
  std::vector<std::string> buildRows(int32_t& contentWidth) const;
  // The label's size for the rows of the last layout.
  int32_t labelWidth() const { return width_; }
  int32_t labelHeight() const { return height_; }

  FontFacePtr _quorvelFont;
  BitmapFontPtr _font;
  std::string _text;
  int32_t _color = 0;
  bool _useColor = true;
  bool _outline = false;
  int32_t _outlineColor = 0;
  bool _shadow = false;
  int32_t _shadowColor = 0;
  bool _background = false;
  int32_t _backgroundColor = 0xFFFFFF;
  int32_t _alignment = TextAlign::LEFT;
  int32_t _padding = 0;
  int32_t _lineSpacing = 0;
  int32_t _letterSpacing = 0;
  double _fontScale = 1.0;
  bool _autoUpperCase = false;
  bool _wordWrap = true;
  bool _fixedWidth = true;
  bool _pendingTextChange = true;
  int32_t _fieldWidth = 1;
  bool _multiLine = false;
  double _alpha = 1.0;
  double labelX = 0, labelY = 0;
  kit::TilemapPtr _shadowTilemap, _outlineTilemap, _characterTilemap;
  kit::PointPtr cacheParentAnchor;

 private:
  // Stores a changed value and redraws; false when the value was the same.
  template <class T>
  bool change(T& field, const T& value);
  int32_t textWidth(const std::string& text) const;
  kit::TilemapPtr layer(int32_t width, int32_t height);
  int32_t width_ = 1, height_ = 1;
};
using LabelPtr = std::shared_ptr<Label>;

}  // namespace quorvel::graphics::fonts
