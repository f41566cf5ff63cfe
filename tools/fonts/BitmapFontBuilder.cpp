// Bitmap font building; see BitmapFontBuilder.h.
#include "BitmapFontBuilder.h"

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace fonts {
namespace {

// Turns one font face into a packed page of glyph images with a matching XML description, and
// saves such a page as a PNG. buildFont rasterises the printable ASCII characters into Glyph
// records, gives each a place on the page, blends fill and outline into the page's pixels and then
// lists the same records in the XML. The steps depend on that order: blending needs the places,
// and the line height and page height must be final before the XML is written. writePage takes the
// finished result and copies its pixels row by row into a cairo surface.
struct Glyph {
    int code = 0;
    int width = 0, height = 0;  // of the coloured image, outline included
    int left = 0, top = 0;      // bitmap offsets from the pen and the baseline
    int advance = 0;
    std::vector<float> fill, edge;  // coverage of the glyph and of its outline
    int x = 0, y = 0;               // place on the page
};

// Works on the original characters one at a time, so the ampersand of an inserted entity is not
// escaped again: a<b becomes a&lt;b. Single quotes pass through, which is enough because the
// attributes here are delimited by double quotes.
std::string xmlEscape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

}  // namespace

BuiltFont buildFont(const FontStyle& style, const std::string& pageFile) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib)) throw std::runtime_error("FreeType cannot start");
    // The guards are destroyed in reverse order, on a throw as well, so the face is released
    // before the library that owns it.
    std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> libGuard(lib, FT_Done_FreeType);
    FT_Face face = nullptr;
    if (FT_New_Face(lib, style.faceFile.c_str(), 0, &face))
        throw std::runtime_error(style.faceFile + ": font cannot be opened (is fonts-dejavu-core installed?)");
    std::unique_ptr<FT_FaceRec_, decltype(&FT_Done_Face)> faceGuard(face, FT_Done_Face);
    // A width of 0 tells FreeType to use the same value as the height.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(style.size));

    const int o = style.outline;
    // FreeType gives these metrics in 64ths of a pixel, so the shift yields whole pixels: 960
    // becomes 15.
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    int lineHeight = static_cast<int>(face->size->metrics.height >> 6) + 2 * o;
    std::vector<Glyph> glyphs;
    for (int code = 32; code <= 126; ++code) {
        if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER)) continue;
        // The slot belongs to the face and is overwritten by the next load, so everything needed
        // from it is copied within this pass.
        FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        Glyph g;
        g.code = code;
        // The advance grows by o while the image grows by 2 * o and starts o further left, so the
        // gap between neighbouring images shrinks by o: with o = 2, a gap of 3 becomes 1.
        g.advance = static_cast<int>(slot->advance.x >> 6) + o;
        g.width = static_cast<int>(bm.width) + 2 * o;
        g.height = static_cast<int>(bm.rows) + 2 * o;
        g.left = slot->bitmap_left - o;
        g.top = slot->bitmap_top + o;
        // Characters without ink, such as the space, keep their advance but get no image. The zero
        // width marks them for the later loops; without the reset they would occupy a blank box 2
        // * o wide on the page.
        if (bm.width == 0 || bm.rows == 0) {
            g.width = g.height = 0;
            glyphs.push_back(std::move(g));
            continue;
        }
        // The zeroed border of o pixels gives the outline room to spread. With o = 2 a 5 by 7
        // bitmap becomes 9 by 11, and its first pixel lands at (2, 2).
        g.fill.assign(static_cast<std::size_t>(g.width) * g.height, 0.f);
        for (unsigned r = 0; r < bm.rows; ++r)
            for (unsigned c = 0; c < bm.width; ++c)
                g.fill[(r + o) * g.width + (c + o)] = bm.buffer[r * bm.pitch + c] / 255.f;
        // The outline is the glyph's coverage spread over a disc of radius o.
        g.edge = g.fill;
        if (o > 0) {
            for (int y = 0; y < g.height; ++y)
                for (int x = 0; x < g.width; ++x) {
                    // Takes the strongest weighted neighbour, not a sum, so coverage cannot exceed
                    // 1. Samples come from fill, so edge values already written do not spread
                    // further.
                    float best = 0;
                    for (int dy = -o; dy <= o; ++dy)
                        for (int dx = -o; dx <= o; ++dx) {
                            int sx = x + dx, sy = y + dy;
                            if (sx < 0 || sy < 0 || sx >= g.width || sy >= g.height) continue;
                            double d = std::sqrt(dx * dx + dy * dy);
                            if (d > o + 0.5) continue;
                            // The weight fades over the last pixel of the radius. For o = 2,
                            // offset (1, 1) at distance 1.41 counts fully, (2, 0) counts half, (2,
                            // 1) at 2.24 counts about 0.26, and (2, 2) at 2.83 is dropped.
                            float weight = d <= o - 0.5 ? 1.f : static_cast<float>(o + 0.5 - d);
                            best = std::max(best, g.fill[sy * g.width + sx] * weight);
                        }
                    g.edge[y * g.width + x] = best;
                }
        }
        glyphs.push_back(std::move(g));
    }

    // Shelf packing into a page 512 wide; pixel (0, 0) stays transparent for empty glyphs.
    BuiltFont out;
    out.pageWidth = 512;
    // x and y are the next free position; shelf is the height of the tallest glyph on the current
    // row.
    int x = 2, y = 2, shelf = 0;
    for (auto& g : glyphs) {
        if (g.width == 0) continue;
        // One clear column must remain on the right: at x = 500 a glyph 11 wide still fits, while
        // one 12 wide starts a new shelf below the tallest glyph of this one.
        if (x + g.width + 1 > out.pageWidth) {
            x = 2;
            y += shelf + 1;
            shelf = 0;
        }
        g.x = x;
        g.y = y;
        x += g.width + 1;
        shelf = std::max(shelf, g.height);
    }
    out.pageHeight = y + shelf + 2;
    out.pixels.assign(static_cast<std::size_t>(out.pageWidth) * out.pageHeight, 0u);
    // Extracts one byte of a 0xRRGGBB colour as 0 to 1; for 0xFF8000 a shift of 8 gives 128 / 255,
    // about 0.5.
    auto channel = [](std::uint32_t c, int shift) { return ((c >> shift) & 255) / 255.f; };
    for (const auto& g : glyphs) {
        for (int gy = 0; gy < g.height; ++gy)
            for (int gx = 0; gx < g.width; ++gx) {
                // The outline shows only through the part the fill leaves open. With f = 0.25 and
                // e = 1 the alpha is 1 and the colour is a quarter fill and three quarters
                // outline. The colour sums already carry the coverage, so they are not multiplied
                // by alpha again.
                float f = g.fill[gy * g.width + gx], e = g.edge[gy * g.width + gx];
                // fill over outline, premultiplied
                float a = f + e * (1 - f);
                if (a <= 0) continue;
                float rr = channel(style.colour, 16) * f + channel(style.outlineColour, 16) * e * (1 - f);
                float gg = channel(style.colour, 8) * f + channel(style.outlineColour, 8) * e * (1 - f);
                float bb = channel(style.colour, 0) * f + channel(style.outlineColour, 0) * e * (1 - f);
                auto q = [](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
                out.pixels[(g.y + gy) * out.pageWidth + (g.x + gx)] = (q(a) << 24) | (q(rr) << 16) | (q(gg) << 8) | q(bb);
            }
    }

    // A line is at least as tall as its tallest glyph, descenders included.
    for (const auto& g : glyphs)
        if (g.width > 0) lineHeight = std::max(lineHeight, ascender + o - g.top + g.height);

    std::ostringstream xml;
    xml << "<?xml version=\"1.0\"?>\n<font>\n";
    xml << "  <info face=\"" << xmlEscape(style.faceName) << "\" size=\"" << style.size
        << "\" bold=\"0\" italic=\"0\" charset=\"\" unicode=\"1\" stretchH=\"100\" smooth=\"1\" aa=\"1\" padding=\"0,0,0,0\" spacing=\"1,1\" outline=\""
        << o << "\" lspace=\"" << style.letterSpacing << "\"/>\n";
    xml << "  <common lineHeight=\"" << lineHeight << "\" base=\"" << ascender + o << "\" scaleW=\"" << out.pageWidth
        << "\" scaleH=\"" << out.pageHeight << "\" pages=\"1\" packed=\"0\"/>\n";
    xml << "  <pages>\n    <page id=\"0\" file=\"" << xmlEscape(pageFile) << "\"/>\n  </pages>\n";
    xml << "  <chars count=\"" << glyphs.size() << "\">\n";
    for (const auto& g : glyphs) {
        // Distance from the top of the line to the top of the image, with the baseline at ascender
        // + o. For ascender 15, o = 1 and top 12 it is 4.
        int yoffset = g.width == 0 ? 0 : ascender + o - g.top;
        // The metrics and the XML take the same values in the same order, so a change to one must
        // be made to the other.
        out.glyphs.push_back({g.code, g.width, g.height, g.width == 0 ? 0 : g.left, yoffset, g.advance});
        xml << "    <char id=\"" << g.code << "\" x=\"" << g.x << "\" y=\"" << g.y << "\" width=\"" << g.width
            << "\" height=\"" << g.height << "\" xoffset=\"" << (g.width == 0 ? 0 : g.left) << "\" yoffset=\"" << yoffset
            << "\" xadvance=\"" << g.advance << "\" page=\"0\" chnl=\"15\"/>\n";
    }
    xml << "  </chars>\n</font>\n";
    out.description = xml.str();
    return out;
}

void writePage(const BuiltFont& font, const std::string& path) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, font.pageWidth, font.pageHeight);
    // cairo requires a flush before its pixels are touched directly and mark_dirty afterwards, or
    // it may work from stale contents.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    // The stride is in bytes and may be larger than four times the width, hence the copy by rows.
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < font.pageHeight; ++y)
        std::copy(font.pixels.begin() + static_cast<std::ptrdiff_t>(y) * font.pageWidth,
                  font.pixels.begin() + static_cast<std::ptrdiff_t>(y + 1) * font.pageWidth,
                  reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride));
    cairo_surface_mark_dirty(s);
    // The status is kept so that the surface is destroyed before a failure is thrown.
    cairo_status_t status = cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error(path + ": cannot be written");
}

}  // namespace fonts
