// The creature painters and the painter table; see Painters.h.
#include "Painters.h"

#include "FigureShapes.h"

#include <cmath>
#include <map>

namespace art {

// Draws one frame of art from a JSON description. paint looks up the "painter" text in a table and
// calls that function with the JSON and the frame; the painter reads its other settings through
// textParam, colourParam or intParam, which raise ArtError naming the bad key. Sprite painters
// turn the frame's index and count into a phase or a pose and pass it to a draw function such as
// drawPhage or drawDna. Those draw functions move the origin or scale inside cairo_save and
// cairo_restore, and paint from back to front, so the order of their calls decides what covers
// what.
std::string textParam(const Json& art, const char* key) {
    if (!art.contains(key) || !art[key].is_string()) throw ArtError(std::string("art.") + key, "expected a text");
    return art[key].get<std::string>();
}

// Names must match namedColour's table exactly, so "red" is refused where "Red" is taken. A
// missing or non-text value already fails in textParam.
Rgb colourParam(const Json& art, const char* key) {
    std::string name = textParam(art, key);
    Rgb c;
    if (!namedColour(name, c)) throw ArtError(std::string("art.") + key, "unknown colour \"" + name + "\"");
    return c;
}

namespace {

// Only an absent key gives the fallback. A key that is present but holds null, a text or 2.0 is an
// error.
int intParam(const Json& art, const char* key, int fallback) {
    if (!art.contains(key)) return fallback;
    if (!art[key].is_number_integer()) throw ArtError(std::string("art.") + key, "expected a whole number");
    return art[key].get<int>();
}

}  // namespace

namespace {

// The phage's pieces in phage units: the head spans y -33..-7, the tail
// -9..14 and the fibres 13..30; x stays within -25..25.
void phageFibres(cairo_t* cr, Rgb head, double legPhase) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, darker(head, 0.35));
    cairo_set_line_width(cr, 2.2);
    for (int side = -1; side <= 1; side += 2) {
        for (int k = 0; k < 3; ++k) {
            // Knees and feet move outward with k: at phase 0 the feet stand at x 10, 16 and 22.
            // Multiplying by side mirrors them, so a positive legPhase spreads both sides at once.
            double spread = 5 + 6 * k;
            cairo_move_to(cr, side * 3, 16);
            cairo_line_to(cr, side * (spread + 2 + legPhase * 1.5), 20 + k * 1.5);
            cairo_line_to(cr, side * (spread + 5 + legPhase), 29 - k * 0.5);
            cairo_stroke(cr);
        }
    }
    setColour(cr, darker(head, 0.25));
    // The plate covers y 13 to 17 and is drawn last, to hide where the legs start at y 16.
    roundedRect(cr, -8, 13, 16, 4, 1.5);
    cairo_fill(cr);
}

void phageTail(cairo_t* cr, Rgb head) {
    roundedRect(cr, -4, -6, 8, 20, 2);
    setColour(cr, lighter(head, 0.35));
    cairo_fill_preserve(cr);
    setColour(cr, darker(head, 0.4));
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // The rings, at y -3, 1, 5, 9 and 13, share one path and one stroke, in the outline's colour
    // and width.
    for (int i = 0; i < 5; ++i) {
        cairo_move_to(cr, -4, -3 + i * 4);
        cairo_line_to(cr, 4, -3 + i * 4);
    }
    cairo_stroke(cr);
    // The collar spans y -9 to -5 and covers the tube's top edge at -6.
    roundedRect(cr, -7, -9, 14, 4, 1.5);
    setColour(cr, darker(head, 0.2));
    cairo_fill(cr);
}

// An icosahedral head: a hexagon with a lit face and facet lines.
void phageHead(cairo_t* cr, Rgb head) {
    const double hr = 13, hy = -20;
    cairo_move_to(cr, 0, hy - hr);
    // Corners are 60 degrees apart, starting from the top one at y -33. With radius 13 about y -20
    // the lowest corner falls at -7.
    for (int i = 1; i < 6; ++i) cairo_line_to(cr, hr * std::sin(i * M_PI / 3), hy - hr * std::cos(i * M_PI / 3));
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(-hr, hy - hr, hr, hy + hr);
    Rgb lit = lighter(head, 0.45), dark = darker(head, 0.3);
    cairo_pattern_add_color_stop_rgb(p, 0, lit.r, lit.g, lit.b);
    cairo_pattern_add_color_stop_rgb(p, 1, dark.r, dark.g, dark.b);
    cairo_set_source(cr, p);
    // The path is kept for the outline stroke below.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, darker(head, 0.5));
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    setColour(cr, lighter(head, 0.6), 0.55);
    cairo_set_line_width(cr, 0.8);
    // Only every other corner, 0, 2 and 4, gets a line from the centre, which splits the hexagon
    // into three faces like a cube seen corner on.
    for (int i = 0; i < 6; i += 2) {
        cairo_move_to(cr, 0, hy);
        cairo_line_to(cr, hr * std::sin(i * M_PI / 3), hy - hr * std::cos(i * M_PI / 3));
    }
    cairo_stroke(cr);
}

}  // namespace

// Head up; (cx, cy) is the middle of the phage's height, s the size in phage
// units (about 50 by 64 at 1).
void drawPhage(cairo_t* cr, double cx, double cy, double s, Rgb head, double legPhase, bool glowing) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, s, s);
    // The pieces span y -33 to 30, whose middle is -1.5; this shift brings it to the origin. It
    // comes after the scale, so it is in phage units.
    cairo_translate(cr, 0, 1.5);
    if (glowing) glow(cr, 0, -8, 34, {1.0, 0.3, 0.2}, 0.55);
    // Back to front: the tail's end at 14 overlaps the plate, and the head's lower corner at -7
    // overlaps the collar.
    phageFibres(cr, head, legPhase);
    phageTail(cr, head);
    phageHead(cr, head);
    cairo_restore(cr);
}

// A vertical double helix of the given length; `phase` turns it; `cut`
// (0 = whole, 1 = fully apart) opens a gap in the middle and fades the ends.
void drawDna(cairo_t* cr, double cx, double cy, double length, Rgb colour, double phase, double cut) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    const double amp = length * 0.16, half = length / 2;
    // Each half moves by this much, so at cut 1 the inner ends are 0.56 of the length apart
    // vertically.
    double gap = cut * length * 0.28;
    double fade = 1 - 0.75 * cut;
    // A flash for the start of the cut only: its alpha is 0.4 at cut 0.25 and reaches 0 at 0.5,
    // where the condition also ends it.
    if (cut > 0 && cut < 0.5) glow(cr, 0, 0, length * 0.35, {1, 1, 0.8}, 0.8 * (1 - cut * 2));
    for (int piece = 0; piece < 2; ++piece) {
        double dir = piece == 0 ? -1 : 1;
        cairo_save(cr);
        // Moving before turning makes each half pivot about its inner end, which is y 0 in its own
        // coordinates. At cut 0 both steps do nothing and the halves meet as one helix.
        cairo_translate(cr, cut * dir * length * 0.06, dir * gap);
        cairo_rotate(cr, cut * dir * 0.5);
        double y0 = piece == 0 ? -half : 0, y1 = piece == 0 ? 0 : half;
        // rungs
        cairo_set_line_width(cr, 1.6);
        for (double y = y0 + 3; y < y1 - 1; y += 5) {
            // The angle is measured along the whole length, one and a half turns of it, so the
            // twist runs on across the join between the halves. The backbones must use the same
            // formula or the rungs would miss them.
            double t = (y + half) / length * 2 * M_PI * 1.5 + phase;
            // The second strand is half a turn behind, and sin(t + pi) is -sin(t), so the rung's
            // other end is simply mirrored.
            double x1 = amp * std::sin(t), x2 = -x1;
            setColour(cr, lighter(colour, 0.55), 0.8 * fade);
            cairo_move_to(cr, x1, y);
            cairo_line_to(cr, x2, y);
            cairo_stroke(cr);
        }
        // backbones, the far one darker
        for (int strand = 0; strand < 2; ++strand) {
            cairo_new_path(cr);
            // The small margin keeps the last point when adding up the steps lands just past y1.
            for (double y = y0; y <= y1 + 0.01; y += 1) {
                double t = (y + half) / length * 2 * M_PI * 1.5 + phase + strand * M_PI;
                double x = amp * std::sin(t);
                // An exact comparison works because y starts as a copy of y0, so it holds on the
                // first pass.
                if (y == y0) cairo_move_to(cr, x, y);
                else cairo_line_to(cr, x, y);
            }
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            setColour(cr, darker(colour, 0.45), fade);
            cairo_set_line_width(cr, 4.2);
            // The same path is stroked twice: 4.2 wide in the dark tone, then 2.6 on top, leaving
            // a rim of 0.8 on each side.
            cairo_stroke_preserve(cr);
            setColour(cr, strand == 0 ? lighter(colour, 0.15) : colour, fade);
            cairo_set_line_width(cr, 2.6);
            cairo_stroke(cr);
        }
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

// The defender: a rounded two-lobed protein holding a guide RNA loop on top,
// with two eyes; `mood` changes the face (0 plain, 1..6 the speaker's moods).
void drawDefender(cairo_t* cr, double cx, double cy, double size, Rgb guide, double pulse, int mood) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Everything below is in defender units; a size of 138, for example, gives a scale of 2.
    double s = size / shapes::kDefenderUnits;
    cairo_scale(cr, s, s);
    // Drawn first so that it lies behind the body. A pulse from 0 to 1 raises its alpha from 0.25
    // to 0.4.
    glow(cr, 0, 2, 36, guide, 0.25 + 0.15 * pulse);
    Rgb body = rgb(0xC9B6F2), shade = rgb(0x6E56B8);
    // lobes
    using namespace shapes;
    // The lobes and the body take their geometry from the constants that defenderHolds also uses,
    // so changing those moves the solid area with the picture. The guide loop and blades are not
    // part of that test.
    for (int side = -1; side <= 1; side += 2) {
        circle(cr, side * kLobeX, kLobeY, kLobeRadius);
        cairo_pattern_t* p = cairo_pattern_create_radial(side * 9, 0, 2, side * kLobeX, kLobeY, kLobeRadius + 2);
        cairo_pattern_add_color_stop_rgb(p, 0, lighter(body, 0.5).r, lighter(body, 0.5).g, lighter(body, 0.5).b);
        cairo_pattern_add_color_stop_rgb(p, 1, shade.r, shade.g, shade.b);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    // central body
    roundedRect(cr, kBodyLeft, kBodyTop, kBodySize, kBodySize, kBodyCorner);
    // The gradient runs from kBodyTop to kBodyTop + kBodySize, written out as -10 and 24, so it
    // has to follow if those constants change.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -10, 0, 24);
    cairo_pattern_add_color_stop_rgb(p, 0, lighter(body, 0.35).r, lighter(body, 0.35).g, lighter(body, 0.35).b);
    cairo_pattern_add_color_stop_rgb(p, 1, shade.r, shade.g, shade.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // guide RNA loop, the colour the player picks
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, -8, -8);
    // The control points at -34 only pull the curve: its top is at y -27.5, a quarter of -8 plus
    // three quarters of -34.
    cairo_curve_to(cr, -18, -34, 18, -34, 8, -8);
    setColour(cr, darker(guide, 0.4));
    cairo_set_line_width(cr, 6.5);
    // The wide dark stroke stays visible as a rim of 1.25 on each side of the 4-wide one that
    // follows.
    cairo_stroke_preserve(cr);
    setColour(cr, lighter(guide, 0.1 + 0.2 * pulse));
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // cutting blades on both lobes
    setColour(cr, rgb(0xF4F6FF));
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, side * 22, -6);
        cairo_line_to(cr, side * 31, -14);
        cairo_line_to(cr, side * 27, -2);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    // face
    double eyeY = 4;
    for (int side = -1; side <= 1; side += 2) {
        circle(cr, side * 7, eyeY, 4.2);
        setColour(cr, {1, 1, 1});
        cairo_fill(cr);
        // The shift is not multiplied by side, so both pupils look the same way.
        double look = (mood == 4 || mood == 5) ? 1.2 : 0;
        circle(cr, side * 7 + look, eyeY + (mood == 6 ? -0.8 : 0.6), 2.1);
        setColour(cr, rgb(0x1B1035));
        cairo_fill(cr);
    }
    setColour(cr, rgb(0x2A1850));
    cairo_set_line_width(cr, 1.8);
    if (mood == 6) {  // worried
        // Running backwards from -0.3 to -pi + 0.3 passes over the top of the circle, which gives
        // a mouth turned down.
        cairo_arc_negative(cr, 0, 19, 4.5, -0.3, -M_PI + 0.3);
    } else if (mood == 3) {  // determined
        cairo_move_to(cr, -5, 15);
        cairo_line_to(cr, 5, 15);
    } else {
        // This arc passes under the centre and so smiles; moods 1 and 2 widen its radius from 5 to
        // 6.5.
        cairo_arc(cr, 0, 11.5, 5 + (mood == 1 || mood == 2 ? 1.5 : 0), 0.35, M_PI - 0.35);
    }
    cairo_stroke(cr);
    if (mood == 3 || mood == 6) {  // brows
        for (int side = -1; side <= 1; side += 2) {
            // In mood 3 the inner ends sit lower than the outer ones, -3 against -5, for a frown;
            // in mood 6 they sit higher, for a worried look.
            cairo_move_to(cr, side * 3.5, mood == 3 ? -3 : -4.5);
            cairo_line_to(cr, side * 10.5, mood == 3 ? -5 : -2.5);
        }
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// A rod-shaped bacterium with a double membrane; mood 0 plain, 1 sad, 2 scarred, 3 happy.
void drawCell(cairo_t* cr, double cx, double cy, double rx, double ry, int mood) {
    cairo_save(cr);
    // Half the shorter side, used as the corner radius, makes the ends full half circles. The face
    // and line widths scale with it too.
    double r = std::min(rx, ry);
    roundedRect(cr, cx - rx, cy - ry, 2 * rx, 2 * ry, r);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - rx * 0.3, cy - ry * 0.4, r * 0.1, cx, cy, std::max(rx, ry));
    Rgb in = mood == 2 ? rgb(0x9DB58A) : rgb(0x8FE3A8), out = mood == 2 ? rgb(0x4E6B45) : rgb(0x2F9A62);
    cairo_pattern_add_color_stop_rgb(p, 0, in.r, in.g, in.b);
    cairo_pattern_add_color_stop_rgb(p, 1, out.r, out.g, out.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, rgb(0x1D5E3C));
    // The lower limits on line widths here and below keep the strokes visible on a small cell.
    cairo_set_line_width(cr, std::max(2.0, r * 0.08));
    cairo_stroke(cr);
    // Inset by 0.12 r with the radius cut to 0.88 r, so the inner membrane keeps an even distance
    // from the outer one round the ends.
    roundedRect(cr, cx - rx + r * 0.12, cy - ry + r * 0.12, 2 * rx - r * 0.24, 2 * ry - r * 0.24, r * 0.88);
    setColour(cr, rgb(0xD8FFE4), 0.5);
    cairo_set_line_width(cr, std::max(1.0, r * 0.03));
    cairo_stroke(cr);
    if (mood == 2) {  // scars where phages burst out
        setColour(cr, rgb(0x5A2A1A));
        cairo_set_line_width(cr, std::max(1.5, r * 0.05));
        for (int k = 0; k < 3; ++k) {
            // The three crosses sit at -0.6, 0 and 0.6 of rx, the middle one near the bottom edge
            // and the outer two near the top.
            double x = cx - rx * 0.6 + k * rx * 0.6, y = cy - ry * 0.85 + (k % 2) * ry * 1.6;
            cairo_move_to(cr, x - r * 0.12, y - r * 0.1);
            cairo_line_to(cr, x + r * 0.12, y + r * 0.1);
            cairo_move_to(cr, x + r * 0.12, y - r * 0.1);
            cairo_line_to(cr, x - r * 0.12, y + r * 0.1);
        }
        cairo_stroke(cr);
    }
    // face
    double e = r * 0.16;
    for (const shapes::Disc& eye : shapes::cellEyes(cx, cy, rx, ry)) {
        circle(cr, eye.x, eye.y, eye.r);
        setColour(cr, {1, 1, 1});
        cairo_fill(cr);
        // The pupil takes its x from the eye but its height from the cell, a little below the
        // eye's centre, and lower still when sad.
        circle(cr, eye.x, cy - r * 0.12 + (mood == 1 ? e * 0.3 : 0), e * 0.5);
        setColour(cr, rgb(0x10301F));
        cairo_fill(cr);
    }
    setColour(cr, rgb(0x10301F));
    cairo_set_line_width(cr, std::max(1.5, r * 0.05));
    // Moods 1 and 2 turn the mouth down; any other value smiles, so 0 and 3 share this mouth.
    if (mood == 1 || mood == 2) cairo_arc_negative(cr, cx, cy + r * 0.45, r * 0.22, -0.4, -M_PI + 0.4);
    else cairo_arc(cr, cx, cy + r * 0.12, r * 0.28, 0.45, M_PI - 0.45);
    cairo_stroke(cr);
    if (mood == 1) {  // a tear
        circle(cr, cx + r * 0.45, cy + r * 0.12, e * 0.45);
        setColour(cr, rgb(0x7CC8FF));
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

namespace {

// The result stays below 1: frame 7 of 8 gives 0.875. A looped turn therefore does not show its
// first pose twice, and a single frame gives 0.
double phaseOf(const Frame& f) { return f.count > 1 ? static_cast<double>(f.index) / f.count : 0.0; }

void paintBlank(const Json&, const Frame&) {}

void paintDot(const Json&, const Frame& f) {
    glow(f.cr, f.width / 2.0, f.height / 2.0, f.width / 2.0, rgb(0xFFE680), 1.0);
}

void paintPhageSprite(const Json& art, const Frame& f) {
    std::string tone = textParam(art, "tone");
    Rgb head;
    if (tone == "injecting") head = rgb(0x8A7FB0);
    else if (tone == "assembled") head = rgb(0x9B6BD6);
    else if (tone == "escaping") head = rgb(0xE0524A);
    else throw ArtError("art.tone", "unknown tone \"" + tone + "\" (injecting, assembled, escaping)");
    // The divisors leave a small margin round the phage's 50 by 64 units, and the smaller ratio
    // keeps its proportions: a 104 by 99 frame gives 1.5, not 2.
    double s = std::min(f.width / 52.0, f.height / 66.0);
    // Even and odd frames alternate between legs drawn in and legs spread; only the escaping tone
    // glows.
    drawPhage(f.cr, f.width / 2.0, f.height / 2.0, s, head, f.index % 2 ? 1.0 : -1.0, tone == "escaping");
}

// One piece of a phage, scaled to fill the part's box.
void paintPhagePart(const Json& art, const Frame& f) {
    std::string part = textParam(art, "part");
    cairo_t* cr = f.cr;
    Rgb head = rgb(0x9B6BD6);
    double top, bottom, halfWidth;  // extent of the piece in phage units
    // Each range goes one unit past the piece at top and bottom, so that outlines are not cut off:
    // the head's -33 to -7 becomes -34 to -6.
    if (part == "head") top = -34, bottom = -6, halfWidth = 14;
    else if (part == "tail") top = -10, bottom = 15, halfWidth = 8;
    else if (part == "fibres") top = 12, bottom = 31, halfWidth = 23;
    else if (part == "head+tail") top = -34, bottom = 15, halfWidth = 14;
    else throw ArtError("art.part", "unknown part \"" + part + "\" (head, tail, fibres, head+tail)");
    // Two pixels stay free on each side. For the head, 28 units both ways, a 60 by 60 frame gives
    // a scale of 2.
    double s = std::min((f.height - 4) / (bottom - top), (f.width - 4) / (2 * halfWidth));
    cairo_save(cr);
    cairo_translate(cr, f.width / 2.0, f.height / 2.0);
    cairo_scale(cr, s, s);
    // Brings the middle of the chosen range to the frame's centre; the glow is centred on that
    // same point.
    cairo_translate(cr, 0, -(top + bottom) / 2);
    glow(cr, 0, (top + bottom) / 2, (bottom - top) * 0.7, rgb(0xE0B0FF), 0.25);
    if (part == "fibres") phageFibres(cr, head, 0);
    // For "head+tail" the tail has to come first, so that the head covers the collar as in
    // drawPhage.
    if (part == "tail" || part == "head+tail") phageTail(cr, head);
    if (part == "head" || part == "head+tail") phageHead(cr, head);
    cairo_restore(cr);
}

void paintDnaSprite(const Json& art, const Frame& f) {
    Rgb c = colourParam(art, "color");
    bool cut = art.value("cut", false);
    // A cut strand does not turn; its frames show the gap opening instead.
    double phase = cut ? 0 : phaseOf(f) * 2 * M_PI;
    // Counting from index + 1 makes the first frame already cut and the last fully apart: four
    // frames give 0.25, 0.5, 0.75 and 1.
    double amount = cut ? (f.count > 1 ? static_cast<double>(f.index + 1) / f.count : 1.0) : 0.0;
    drawDna(f.cr, f.width / 2.0, f.height / 2.0, f.height * 0.86, c, phase, amount);
}

void paintDefenderSprite(const Json& art, const Frame& f) {
    Rgb c = colourParam(art, "color");
    // The loop reaches about 31 units above the centre and the body 24 below, so moving down 4
    // pixels helps balance the figure. The glow and loop brighten on odd frames.
    drawDefender(f.cr, f.width / 2.0, f.height / 2.0 + 4, f.width, c, f.index % 2 ? 1.0 : 0.0, 0);
}

// The bar runs along the frame's longer side: an upright frame holds it
// standing, so that the orbit's quarter turn lays it along its course.
void paintSpacerArray(const Json& art, const Frame& f) {
    cairo_t* cr = f.cr;
    // The same seed gives the same row of spacers, and a missing one counts as 1.
    Random rnd(static_cast<std::uint32_t>(intParam(art, "seed", 1)));
    const bool upright = f.height > f.width;
    const int length = upright ? f.height : f.width, across = upright ? f.width : f.height;
    if (upright) {  // drawn lying, then stood up: its start at the top
        // Together these send a point (x, y) to (width - y, x), so the bar's start lands at the
        // top and the code below can draw as if it were lying.
        cairo_translate(cr, f.width, 0);
        cairo_rotate(cr, M_PI / 2);
    }
    roundedRect(cr, 1, 6, length - 2, across - 12, 8);
    setColour(cr, rgb(0x24344F), 0.9);
    cairo_fill_preserve(cr);
    setColour(cr, rgb(0xA8C8FF));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    const char* names[] = {"Red", "Blue", "Orange", "Green", "Purple"};
    double x = 6;
    // Repeats advance x by 10 and spacers by 14. The limit leaves room for a 12-wide spacer: with
    // length 60, pieces start at 6, 16, 30 and 40, and the loop ends at 54.
    for (int i = 0; x < length - 12; ++i) {
        double y = across / 2.0;
        if (i % 2 == 0) {  // a repeat: a small diamond
            cairo_move_to(cr, x + 4, y - 6);
            cairo_line_to(cr, x + 8, y);
            cairo_line_to(cr, x + 4, y + 6);
            cairo_line_to(cr, x, y);
            cairo_close_path(cr);
            setColour(cr, rgb(0xDDE6F5));
            cairo_fill(cr);
            x += 10;
        } else {  // a spacer: a stored piece of viral DNA
            Rgb c;
            // next() stays below 1, so the cast gives 0 to 4 and the remainder keeps the index
            // inside names. The five names are in namedColour's table, so c is always set.
            namedColour(names[(i / 2 + static_cast<int>(rnd.next() * 5)) % 5], c);
            roundedRect(cr, x, y - 7, 12, 14, 3);
            setColour(cr, c);
            cairo_fill(cr);
            x += 14;
        }
    }
}

void paintProtein(const Json& art, const Frame& f) {
    int v = intParam(art, "variant", 1);
    cairo_t* cr = f.cr;
    double cx = f.width / 2.0, cy = f.height / 2.0, r = f.width * 0.36;
    // Odd frames are 6 percent larger, so the protein throbs as the frames alternate.
    double wob = f.index % 2 ? 1.06 : 1.0;
    static const std::uint32_t tones[] = {0x9AE03C, 0xE04BC0, 0x36D6D0, 0xF2C94C};
    // Has to come before the lookup below, since tones has only four entries.
    if (v < 1 || v > 4) throw ArtError("art.variant", "must be 1 to 4");
    Rgb c = rgb(tones[v - 1]);
    glow(cr, cx, cy, r * 1.35, c, 0.35);
    cairo_new_path(cr);
    // A whole number of lobes, 3 to 6, makes the outline meet itself after a full turn.
    int lobes = v + 2;
    for (int i = 0; i <= 72; ++i) {
        double t = i * 2 * M_PI / 72;
        // The cosine moves the radius between 0.56 r and r. Variant 2 also pushes out two of every
        // six points by a tenth, which gives it twelve spikes.
        double rr = r * (0.78 + 0.22 * std::cos(lobes * t + (v == 2 ? 0.3 : 0))) * (v == 2 && i % 6 < 2 ? wob * 1.1 : wob);
        double x = cx + rr * std::cos(t), y = cy + rr * std::sin(t);
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, 1, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(p, 0, lighter(c, 0.6).r, lighter(c, 0.6).g, lighter(c, 0.6).b);
    cairo_pattern_add_color_stop_rgb(p, 1, darker(c, 0.3).r, darker(c, 0.3).g, darker(c, 0.3).b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, darker(c, 0.55));
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // a grabbing claw in the middle
    setColour(cr, darker(c, 0.6));
    cairo_set_line_width(cr, 2);
    // Stopping 0.6 radians short on either side of angle 0 leaves the claw open to the right.
    cairo_arc(cr, cx, cy, r * 0.3, 0.6, 2 * M_PI - 0.6);
    cairo_stroke(cr);
}

void paintCatchLight(const Json&, const Frame& f) {
    cairo_t* cr = f.cr;
    double cx = f.width / 2.0, cy = f.height / 2.0;
    double t = phaseOf(f);
    glow(cr, cx, cy, f.width / 2.0, rgb(0xFFF4A0), 0.9 - 0.4 * t);
    setColour(cr, {1, 1, 1}, 0.9);
    cairo_set_line_width(cr, 2.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 8; ++i) {
        // The rays lie 45 degrees apart; as t grows they turn, move outward and lengthen, from 12
        // pixels at the start towards 16.
        double a = i * M_PI / 4 + t * 0.8, r0 = 10 + 6 * t, r1 = 22 + 10 * t;
        cairo_move_to(cr, cx + r0 * std::cos(a), cy + r0 * std::sin(a));
        cairo_line_to(cr, cx + r1 * std::cos(a), cy + r1 * std::sin(a));
    }
    cairo_stroke(cr);
    // A cut of 0.6 is past the range where drawDna adds its own flash, so only the glow above
    // lights the frame.
    drawDna(cr, cx, cy, f.height * 0.45, rgb(0xFFFFFF), 0, 0.6);
}

void paintSelector(const Json& art, const Frame& f) {
    Rgb c = colourParam(art, "color");
    std::string key = textParam(art, "key");
    cairo_t* cr = f.cr;
    roundedRect(cr, 2, 2, f.width - 4, f.height - 4, 9);
    fillVertical(cr, 2, f.height - 2, lighter(c, 0.3), darker(c, 0.25));
    // fillVertical has used the path up, so the same box is built again for its border.
    roundedRect(cr, 2, 2, f.width - 4, f.height - 4, 9);
    setColour(cr, {1, 1, 1}, 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // Must come before centredText, which measures the key with the current font to centre it.
    setFont(cr, "DejaVuSans-Bold.ttf", f.height * 0.5);
    centredText(cr, key, f.width / 2.0, f.height * 0.68, {1, 1, 1}, darker(c, 0.6), 1.5);
}

void paintMarker(const Json&, const Frame& f) {
    cairo_t* cr = f.cr;
    cairo_move_to(cr, f.width / 2.0, 0);
    cairo_line_to(cr, f.width / 2.0 + 8, f.height * 0.6);
    cairo_line_to(cr, f.width / 2.0 - 8, f.height * 0.6);
    cairo_close_path(cr);
    setColour(cr, {1, 1, 1});
    cairo_fill(cr);
    // The bar begins where the triangle's base ends, at 0.6 of the height, so the two join into
    // one white shape.
    roundedRect(cr, 2, f.height * 0.6, f.width - 4, f.height * 0.4, 2);
    setColour(cr, {1, 1, 1});
    cairo_fill(cr);
}

void paintLivesIcon(const Json&, const Frame& f) {
    drawCell(f.cr, f.width / 2.0, f.height / 2.0, f.width * 0.46, f.height * 0.34, 3);
}

}  // namespace

// The table is built on the first call and then reused. Adding a painter means adding its name
// here; names are matched exactly, and an unknown one raises ArtError before anything is drawn.
void paint(const Json& art, const Frame& frame) {
    using Painter = void (*)(const Json&, const Frame&);
    static const std::map<std::string, Painter> painters = {
        {"blank", paintBlank}, {"dot", paintDot}, {"phage", paintPhageSprite}, {"phage-part", paintPhagePart}, {"dna", paintDnaSprite}, {"defender", paintDefenderSprite}, {"spacer-array", paintSpacerArray}, {"protein", paintProtein}, {"catch-light", paintCatchLight}, {"selector", paintSelector}, {"marker", paintMarker}, {"lives-icon", paintLivesIcon}, {"banner", paintBanner}, {"button-icon", paintButtonIcon}, {"button-text", paintButtonText}, {"title-logo", paintTitleLogo}, {"prompt", paintPrompt}, {"sign", paintSign}, {"balloon", paintBalloon}, {"speaker", paintSpeaker}, {"illustration", paintIllustration}, {"figures", paintFigures}, {"name-box", paintNameBox}, {"cell-playfield", paintCellPlayfield}, {"story-backdrop", paintStoryBackdrop}, {"title-backdrop", paintTitleBackdrop}};
    // Checked first so that art of the wrong kind is reported as such, not as a missing painter.
    if (!art.is_object()) throw ArtError("art", "expected an object with a painter");
    std::string name = textParam(art, "painter");
    auto it = painters.find(name);
    if (it == painters.end()) throw ArtError("art.painter", "unknown painter \"" + name + "\"");
    it->second(art, frame);
}

}  // namespace art
