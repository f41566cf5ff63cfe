// Renders a DejaVu face with FreeType into a bitmap font: one page image with
// every printable ASCII glyph (coloured fill over an optional outline, since
// the game draws text in the colours of the font image) and the BMFont XML
// description that the engine's font loader reads.
// Depends on FreeType and cairo (PNG output); knows nothing about content files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace fonts {

struct FontStyle {
    std::string faceFile;  // full path of the .ttf
    std::string faceName;  // shown in the description's info element
    int size = 16;         // pixel size
    std::uint32_t colour = 0xFFFFFF, outlineColour = 0;
    int outline = 0;  // outline width in pixels
    int letterSpacing = 0;
};

// Where a glyph's image lands, as the engine draws it: from the pen at the
// top of the line, `advance` on to the next glyph.
struct GlyphMetrics {
    int code = 0;
    int width = 0, height = 0, xoffset = 0, yoffset = 0, advance = 0;
};

struct BuiltFont {
    int pageWidth = 0, pageHeight = 0;
    std::vector<GlyphMetrics> glyphs;   // as the description lists them
    std::vector<std::uint32_t> pixels;  // premultiplied ARGB, row by row
    std::string description;            // BMFont XML
};

// pageFile is the image's file name as the description names it.
// Throws std::runtime_error when the face cannot be loaded.
BuiltFont buildFont(const FontStyle& style, const std::string& pageFile);

// Writes the page as PNG; throws std::runtime_error on failure.
void writePage(const BuiltFont& font, const std::string& path);

}  // namespace fonts
