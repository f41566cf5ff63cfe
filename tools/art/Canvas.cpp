// Drawing helpers; see Canvas.h.
#include "Canvas.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <map>
#include <stdexcept>

namespace art {

// Turns colours, shapes, gradients and text into cairo calls on a context the caller owns. Packed
// 0xRRGGBB values become Rgb parts from 0 to 1, which mix blends and setColour makes the current
// source. The shape functions only add to the current path; glow, fillVertical and centredText
// also fill, which uses the path up. Text needs setFont first, which takes its faces from a cache
// shared by the whole process.
Rgb rgb(std::uint32_t p) { return {((p >> 16) & 255) / 255.0, ((p >> 8) & 255) / 255.0, (p & 255) / 255.0}; }

bool namedColour(const std::string& name, Rgb& out) {
    static const std::map<std::string, std::uint32_t> table = {
        {"Red", 0xE8414B}, {"Blue", 0x3D8BFF}, {"Orange", 0xFF9A2E}, {"Green", 0x3CCB6A}, {"Purple", 0xA070E0}, {"Silver", 0xB8C4D6}};
    auto it = table.find(name);
    if (it == table.end()) return false;
    out = rgb(it->second);
    return true;
}

Rgb mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb lighter(Rgb c, double t) { return mix(c, {1, 1, 1}, t); }
Rgb darker(Rgb c, double t) { return mix(c, {0, 0, 0}, t); }

void setColour(cairo_t* cr, Rgb c, double alpha) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius over half the shorter side would make the corner arcs overlap; for 10 by 4 it is
    // cut to 2.
    r = std::min(r, std::min(w, h) / 2);
    // Without a new sub-path, cairo would draw a line from the old current point to the first arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double x, double y, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x, y, r, 0, 2 * M_PI);
    cairo_close_path(cr);
}

void glow(cairo_t* cr, double x, double y, double r, Rgb c, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    // The circle joins whatever path is pending, and the fill would paint that too, so call this
    // with an empty path.
    circle(cr, x, y, r);
    cairo_fill(cr);
    // The context keeps its own reference to the pattern, so only the one held here is dropped.
    cairo_pattern_destroy(p);
}

void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, alpha);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, alpha);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

const char* dejavuFolder() { return "/usr/share/fonts/truetype/dejavu/"; }

namespace {

struct FaceCache {
    FT_Library library = nullptr;
    std::map<std::string, cairo_font_face_t*> faces;
    FaceCache() {
        // If this throws, the static in cache() stays unbuilt and the next call tries again.
        if (FT_Init_FreeType(&library)) throw std::runtime_error("FreeType cannot start");
    }
    cairo_font_face_t* get(const std::string& file) {
        auto it = faces.find(file);
        if (it != faces.end()) return it->second;
        FT_Face face = nullptr;
        std::string path = std::string(dejavuFolder()) + file;
        if (FT_New_Face(library, path.c_str(), 0, &face))
            throw std::runtime_error(path + ": font cannot be opened (is fonts-dejavu-core installed?)");
        // The FreeType face lives as long as the process; the cache is never emptied.
        cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
        // Stored only once the file has opened, so a failed name is tried afresh next time.
        faces[file] = cf;
        return cf;
    }
};

FaceCache& cache() {
    static FaceCache c;
    return c;
}

}  // namespace

void setFont(cairo_t* cr, const std::string& face, double size) {
    cairo_set_font_face(cr, cache().get(face));
    cairo_set_font_size(cr, size);
}

double textWidth(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    // The advance, not the inked width, so trailing spaces count.
    return e.x_advance;
}

void centredText(cairo_t* cr, const std::string& text, double x, double y, Rgb fill, Rgb outline, double outlineWidth) {
    double w = textWidth(cr, text);
    cairo_move_to(cr, x - w / 2, y);
    cairo_text_path(cr, text.c_str());
    if (outlineWidth > 0) {
        setColour(cr, outline);
        // A stroke lies half inside the outline and the fill then covers that half, so doubling
        // leaves outlineWidth visible outside.
        cairo_set_line_width(cr, outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColour(cr, fill);
    cairo_fill(cr);
}

double Random::next() {
    state_ = state_ * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 0 to 16777215, so dividing by 16777216 stays below 1.
    return (state_ >> 8) / 16777216.0;
}

}  // namespace art
