// The screens' layout rules: on the story, card and result screens no line
// of text the scripts draw lies over another line or over the picture of
// an actor; a text field is the box right under its prompt and holds what
// is typed; a figure drawn in front of a cell's face hides all of its eyes
// or none; a screen that waits for a control shows a prompt naming its key. What each screen draws, and where, is in script-needs.json
// ("screenLayouts": lines with their font, y, text and centring; pictures
// with the scale and the x the scripts give them); where the glyphs land
// comes from the fonts as the font tool renders them.
//
// Depends on: the content model, the font tool's renderer (for the glyph
// metrics). Does not: draw anything.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "content/Content.h"

namespace content {

struct GlyphBox {
    int width = 0, height = 0, xoffset = 0, yoffset = 0, advance = 0;
};
struct FontMetrics {
    std::map<int, GlyphBox> glyphs;  // by character code
    int letterSpacing = 0;
};

// Each font's glyphs as the font tool renders them; a font the tool cannot
// render is left out (the font tool reports it).
std::map<int, FontMetrics> fontMetrics(const Content& c);

// `config` is the game's configuration: the keys its controls are bound to.
std::vector<std::string> checkScreenLayouts(const Content& c, const Json& needs, const std::map<int, FontMetrics>& fonts,
                                            const Json& config);

}  // namespace content
