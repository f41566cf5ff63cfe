// libFuzzer target for bitmap-font descriptions: any bytes parsed as a BMFont
// XML description, loaded over a small image, then used as the engine uses
// a font: text measured (with the "~x" escape), rendered as tiles and drawn
// onto an image. A text error from the XML reader is the expected outcome of
// a malformed file; anything else (a crash, a sanitizer report, another
// exception, a hang) is a finding.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "com/quorvel/graphics/fonts/BitmapFont.h"
#include "kit/display/Tilemap.h"
#include "kit/xml/Xml.h"
#include "runtime/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using quorvel::graphics::fonts::BitmapFont;
  const std::string text(reinterpret_cast<const char*>(data), size);
  kit::XmlPtr xml;
  try {
    xml = kit::Xml::parse(text, "font.fnt");
  } catch (const runtime::Error& e) {
    if (!e.isText()) throw;
    return 0;
  }
  auto font = std::make_shared<BitmapFont>();
  font->loadAngelCode(std::make_shared<kit::BitmapData>(32, 32, true, 0xFFFFFFFF), xml);
  const std::string sample = "Ab ~x0041~x20AC~xZZ\n\x80\xff~";
  for (double scale : {1.0, 1.5, 0.0, -2.0}) font->getTextWidth(sample, 3, scale);
  kit::Tilemap map(64, 32, font->getTileset());
  font->render(map, sample, 0.5, 1, 2, -1, 1.5);
  kit::BitmapData image(64, 32, true, 0);
  font->renderToImg(image, sample, 0xFF8000, 1.0, 0, 0, 1, 1.0, true);
  font->renderToImg(image, sample, 0, 0.5, -5, -5, 0, 2.0, false);
  return 0;
}
