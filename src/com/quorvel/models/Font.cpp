/*
 * Loads and unloads a font's bitmap data and exposes the font to the runtime by name. Loading
 * picks the paths from `isDefault`, reads the image and then the description, and fills a new
 * bitmap font. A loaded default font is also kept in the static `defaultFont`, which other fonts
 * share once they are unloaded, so it has to load before they can fall back on it.
 */
#include "com/quorvel/models/Font.h"

#include "com/quorvel/settings/EngineSettings.h"
#include "kit/assets/AssetLibrary.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::models {

using graphics::fonts::BitmapFont;

Font::Font(int32_t ID, int32_t atlasID, std::string name, bool isDefault)
    : Resource(ID, std::move(name), atlasID), isDefault(isDefault) {
  // `isDefault` must already be set here, because loading chooses its file paths by it.
  if (isAtlasActive()) loadGraphics();
}

std::string Font::descriptionPath() const {
  if (isDefault) return "assets/graphics/default-font.fnt";
  return settings::EngineSettings::graphicsPath("font-" + std::to_string(ID) + ".fnt");
}

std::string Font::imagePath() const {
  if (isDefault) return "assets/graphics/default-font.png";
  return settings::EngineSettings::graphicsPath("font-" + std::to_string(ID) + ".png");
}

kit::XmlPtr Font::readDescription() const {
  const std::string path = descriptionPath();
  const std::string text = kit::Assets::getText(path);
  if (text.empty()) runtime::throwText("Font " + std::to_string(ID) + ": " + path + " is missing or empty");
  return kit::Xml::parse(text, path);
}

void Font::loadGraphics() {
  if (graphicsLoaded) return;
  // Neither file there (no assets at all, as when only the game data is
  // read): nothing to load yet, and a later call tries again, as an
  // animation's missing sheet does.
  if (!kit::Assets::exists(imagePath()) && !kit::Assets::exists(descriptionPath())) return;
  font = std::make_shared<BitmapFont>();
  // A missing or damaged font file leaves an empty font (it measures text
  // by its spacing only and draws nothing) and says why; the game goes on.
  try {
    auto image = kit::Assets::getBitmapData(imagePath(), isDefault);
    if (!image) runtime::throwText("Font " + std::to_string(ID) + ": " + imagePath() + " is missing or not an image");
    font->loadAngelCode(image, readDescription());
  } catch (const runtime::Error& e) {
    // Any other kind of error leaves `graphicsLoaded` false, so a later call tries again.
    if (!e.isText()) throw;
    runtime::trace(e.value());
    font->reset();
  }
  if (isDefault) {
    defaultFont = font;
    fontScale = settings::EngineSettings::s.SCALE;
    font->isDefault = true;
  } else {
    fontScale = 1.0;
  }
  letterSpacing = 0;
  // Set after a text error too, so a damaged font is not read again until `unloadGraphics` clears
  // the flag.
  graphicsLoaded = true;
}

void Font::unloadGraphics() {
  if (!graphicsLoaded) return;
  // Shares the default's bitmap font rather than copying it; this is null if no default has loaded
  // since `resetStatics`.
  font = defaultFont;
  fontScale = 1.0;
  letterSpacing = 0;
  graphicsLoaded = false;
}

bool Font::isBitmapFont(const kit::XmlPtr& description) const {
  kit::XmlPtr xml = description;
  // Only a null description is read from the file; a failed read is traced and answers false.
  if (!xml) {
    try {
      xml = readDescription();
    } catch (const runtime::Error& e) {
      if (!e.isText()) throw;
      runtime::trace(e.value());
      return false;
    }
  }
  for (const auto& font : xml->elements()) {
    if (font.name != "font") continue;
    // Only the attribute's presence counts: lspace="0" still gives true.
    for (const auto& child : font.children)
      if (child.name == "info" && child.hasAttribute("lspace")) return true;
  }
  return false;
}

HELIX_DEFINE_CLASS(Font, "com.quorvel.models.Font", Resource) {
  c.constructor<int32_t, int32_t, std::string, bool>()
      .field("font", &Font::font)
      .field("fontScale", &Font::fontScale)
      .field("letterSpacing", &Font::letterSpacing)
      .field("isDefault", &Font::isDefault)
      .field("graphicsLoaded", &Font::graphicsLoaded)
      .staticField("defaultFont", &Font::defaultFont)
      .method("getHeight", &Font::getHeight)
      .method("setLetterSpacing", &Font::setLetterSpacing)
      .method("isBitmapFont", &Font::isBitmapFont)
      .staticMethod("resetStatics", &Font::resetStatics);
}

}  // namespace quorvel::models

namespace quorvel::graphics::fonts {

// The ID of -1 never reaches a path, since a default font's paths are fixed. If this font loads,
// it replaces `defaultFont`.
FontFacePtr makeDefaultFontFace() { return std::make_shared<models::Font>(-1, 0, "", true); }

}  // namespace quorvel::graphics::fonts
