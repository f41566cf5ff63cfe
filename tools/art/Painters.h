// The art tool's painters: each draws one frame of a sprite animation or a
// background from the "art" object of the content ({"painter": name, ...}).
// Creatures (phages, viral DNA, the defender, proteins) are drawn by shared
// figure functions so the illustrations can reuse them.
// Depends on cairo and Canvas.h; knows nothing about files.
#pragma once

#include "Canvas.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace art {

using Json = nlohmann::ordered_json;

struct Frame {
    cairo_t* cr;
    int width, height;
    int index, count;  // this frame and the number of frames of the animation
};

// A painter parameter that is missing or wrong; `field` names it ("art.color").
class ArtError : public std::runtime_error {
public:
    ArtError(const std::string& field, const std::string& message) : std::runtime_error(field + ": " + message) {}
};

// Draws one frame with the painter the art names; throws ArtError.
void paint(const Json& art, const Frame& frame);

// Parameter helpers for painters.
std::string textParam(const Json& art, const char* key);
Rgb colourParam(const Json& art, const char* key);

// Figures, drawn centred on (cx, cy) at a size given by `s` (1 = the sprite size).
void drawPhage(cairo_t* cr, double cx, double cy, double s, Rgb head, double legPhase, bool glowing);
void drawDna(cairo_t* cr, double cx, double cy, double length, Rgb colour, double phase, double cut);
void drawDefender(cairo_t* cr, double cx, double cy, double size, Rgb guide, double pulse, int mood);
void drawCell(cairo_t* cr, double cx, double cy, double rx, double ry, int mood);

// Pictures (Pictures.cpp): banners, buttons, text pieces, illustrations, backgrounds.
void paintBanner(const Json& art, const Frame& f);
void paintButtonIcon(const Json& art, const Frame& f);
void paintButtonText(const Json& art, const Frame& f);
void paintTitleLogo(const Json& art, const Frame& f);
void paintPrompt(const Json& art, const Frame& f);
void paintSign(const Json& art, const Frame& f);
void paintBalloon(const Json& art, const Frame& f);
void paintSpeaker(const Json& art, const Frame& f);
void paintIllustration(const Json& art, const Frame& f);
// A picture made of figures ("cell", "defender", "dna") placed in frame pixels,
// drawn in list order, so a later figure stands in front of an earlier one.
void paintFigures(const Json& art, const Frame& f);
void paintNameBox(const Json& art, const Frame& f);
void paintCellPlayfield(const Json& art, const Frame& f);
void paintStoryBackdrop(const Json& art, const Frame& f);
void paintTitleBackdrop(const Json& art, const Frame& f);

}  // namespace art
