// Font: a font resource of the game data, or the engine's default font. It
// owns one bitmap font, loaded from a BMFont description and its image
// ("assets/graphics/<scale>/font-<ID>.fnt/.png", or for the default font
// "assets/graphics/default-font.fnt/.png", drawn at the engine's scale),
// and the letter spacing and font scale it is drawn with. Unloaded, it
// draws with the default font's bitmap font at scale 1. It is the font face
// that the drawing context and labels draw with.
//
// Depends on: the resource base, the font face and bitmap fonts, the kit's
// assets and XML, the engine settings. Does not: draw (the drawing context
// and labels do).
#pragma once

#include <memory>

#include "com/quorvel/graphics/fonts/BitmapFont.h"
#include "com/quorvel/graphics/fonts/FontFace.h"
#include "com/quorvel/models/Resource.h"
#include "kit/xml/Xml.h"

namespace quorvel::models {

class Font : public Resource, public graphics::fonts::FontFace {
  HELIX_CLASS(Font)
 public:
  // Loads its graphics at once when its atlas is active.
  Font(int32_t ID, int32_t atlasID, std::string name, bool isDefault);

  void loadGraphics() override;
  void unloadGraphics() override;
  int32_t faceID() const override { return ID; }
  // Whether the description (read from the font's file when null) has
  // font/info@lspace.
  bool isBitmapFont(const kit::XmlPtr& description) const;

  // "assets/graphics/<scale>/font-<ID>.fnt" (or the default font's file).
  std::string descriptionPath() const;
  std::string imagePath() const;

  static void resetStatics() { defaultFont = nullptr; }

  bool isDefault;
  bool graphicsLoaded = false;

  static inline graphics::fonts::BitmapFontPtr defaultFont{};

 private:
  // The description parsed; a text error naming the file when it is
  // missing or not well-formed.
  kit::XmlPtr readDescription() const;
};
using FontPtr = std::shared_ptr<Font>;

}  // namespace quorvel::models
