// The lines of text the story, card, title and result screens draw every
// frame: each in a font of the game data (or the one the line before left
// on the context), at a fixed y, its x centred at a fraction of the
// screen's width, either on its own width or, for a left-aligned block, on
// the width of the block's first line.
//
// The same values say where each line ends up on screen, which is what
// the content check reads back (tools/script-needs.json, "screenTexts") to
// refuse text drawn over text or over a picture.
//
// Depends on: the drawing context, the fonts, the script API (screen size,
// fonts). Does not: wrap or clip (a line wider than the screen runs off it).
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quorvel::graphics {
class G;
}

namespace scripts::screens {

enum class LineWidth { own, firstLine };

struct TextLine {
  int32_t font;  // 0: the font the line before left on the context
  double y;
  std::string text;
  LineWidth width = LineWidth::own;
  double fraction = 0.5;  // of the screen's width, where the line is centred
};

// The width of the text in the context's current font, in screen pixels.
double textWidth(const quorvel::graphics::G& g, const std::string& text);

// Makes the font current unless it is missing (0 or not in the game data),
// which leaves the context's font as it was.
void useFont(quorvel::graphics::G& g, int32_t font);

// Draws one line; `firstLine` is the text whose width places a block.
void drawLine(quorvel::graphics::G& g, const TextLine& line, const std::string& firstLine = "");

// Draws the lines in order; a first-line block is placed by lines[0].
void drawLines(quorvel::graphics::G& g, std::span<const TextLine> lines);

}  // namespace scripts::screens
