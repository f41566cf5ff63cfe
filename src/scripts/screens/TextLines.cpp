/*
 * Places and draws text on the context it is given, whose current font carries over from one line
 * to the next, so the order of the lines matters.
 */
#include "scripts/screens/TextLines.h"

#include "com/quorvel/api/ScriptScenes.h"
#include "com/quorvel/api/ScriptScreen.h"
#include "com/quorvel/api/ScriptText.h"
#include "com/quorvel/graphics/G.h"
#include "com/quorvel/models/Font.h"

namespace scripts::screens {

double textWidth(const quorvel::graphics::G& g, const std::string& text) {
  return quorvel::api::ScriptText::getTextWidth(g.font, text);
}

void useFont(quorvel::graphics::G& g, int32_t font) {
  if (font == 0) return;
  g.setFont(quorvel::api::ScriptScenes::getFont(font));
}

void drawLine(quorvel::graphics::G& g, const TextLine& line, const std::string& firstLine) {
  // Comes before the measuring, which uses the context's current font. A block's first line is
  // therefore measured in this line's font, and left edges match only where the fonts do.
  useFont(g, line.font);
  const std::string& measured = line.width == LineWidth::firstLine ? firstLine : line.text;
  const double x = quorvel::api::ScriptScreen::getScreenWidth() * line.fraction - textWidth(g, measured) * 0.5;
  g.drawString(line.text, x, line.y);
}

void drawLines(quorvel::graphics::G& g, std::span<const TextLine> lines) {
  if (lines.empty()) return;
  for (const TextLine& line : lines) drawLine(g, line, lines.front().text);
}

}  // namespace scripts::screens
