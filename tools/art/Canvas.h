// Drawing helpers for the art tool on top of cairo: colours by name, rounded
// shapes, soft glows, and text in the DejaVu faces through FreeType (so the
// art does not depend on the machine's font configuration).
// Depends on cairo and FreeType; knows nothing about the content files.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>

namespace art {

struct Rgb {
    double r, g, b;
};

Rgb rgb(std::uint32_t packed);
// The game's named colours ("Red", "Blue", "Orange", "Green", "Purple", "Silver");
// returns false for an unknown name.
bool namedColour(const std::string& name, Rgb& out);
Rgb mix(Rgb a, Rgb b, double t);
Rgb lighter(Rgb c, double t);  // towards white
Rgb darker(Rgb c, double t);   // towards black

void setColour(cairo_t* cr, Rgb c, double alpha = 1.0);
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void circle(cairo_t* cr, double x, double y, double r);
// A radial glow of colour c centred at (x, y), fading out at radius r.
void glow(cairo_t* cr, double x, double y, double r, Rgb c, double alpha);
// A vertical linear gradient over the current path, then fills it.
void fillVertical(cairo_t* cr, double y0, double y1, Rgb top, Rgb bottom, double alpha = 1.0);

// Selects a DejaVu face by file name ("DejaVuSans-Bold.ttf") at a pixel size.
void setFont(cairo_t* cr, const std::string& face, double size);
double textWidth(cairo_t* cr, const std::string& text);
// Draws text centred on x with its baseline at y, with an optional outline.
void centredText(cairo_t* cr, const std::string& text, double x, double y, Rgb fill, Rgb outline, double outlineWidth);

// Small deterministic random numbers, so every build draws the same pictures.
class Random {
public:
    explicit Random(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    double next();  // 0 <= value < 1
    double range(double lo, double hi) { return lo + (hi - lo) * next(); }

private:
    std::uint32_t state_;
};

// Where the DejaVu font files are (the folder fonts-dejavu-core installs).
const char* dejavuFolder();

}  // namespace art
