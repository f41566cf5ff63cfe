// Banners, buttons, text pieces, illustrations and backgrounds; see Painters.h.
#include "Painters.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {
namespace {

// Used by the logo's tagline, the prompt lines and the illustration captions, so a change here
// shows in all of them.
const Rgb kInk = {0.06, 0.09, 0.18};

// One entry that is not a text rejects the whole list. An empty list is accepted and comes back as
// an empty vector, so a caller that divides by the number of lines must cope with zero.
std::vector<std::string> linesParam(const Json& art) {
    if (!art.contains("lines") || !art["lines"].is_array()) throw ArtError("art.lines", "expected a list of texts");
    std::vector<std::string> out;
    for (const auto& l : art["lines"]) {
        if (!l.is_string()) throw ArtError("art.lines", "expected a list of texts");
        out.push_back(l.get<std::string>());
    }
    return out;
}

// The edge is stroked centred on the outline, so half of edgeWidth falls outside the given box and
// callers leave a margin for it. In paintPrompt the box is inset by 2 and the edge is 2 wide, so
// it ends 1 px from the frame border.
void panel(cairo_t* cr, double x, double y, double w, double h, double r, Rgb top, Rgb bottom, Rgb edge, double edgeWidth) {
    roundedRect(cr, x, y, w, h, r);
    fillVertical(cr, y, y + h, top, bottom);
    roundedRect(cr, x, y, w, h, r);
    setColour(cr, edge);
    cairo_set_line_width(cr, edgeWidth);
    cairo_stroke(cr);
}

// Fits text into a width by shrinking the size; returns the size used.
double fitFont(cairo_t* cr, const std::string& face, double size, const std::string& text, double width) {
    // The width has to be measured at the requested size first, because the shrink factor is taken
    // from that measurement.
    setFont(cr, face, size);
    double w = textWidth(cr, text);
    // Text that already fits keeps its size; nothing is enlarged. A text 400 wide at size 40 in a
    // width of 300 gets 40 * 300 / 400 = 30. The font stays selected in the context at the
    // returned size, so callers can go straight on to centredText, which takes no size.
    if (w > width) {
        size *= width / w;
        setFont(cr, face, size);
    }
    return size;
}

}  // namespace

// The tails are drawn before the panel, which then covers their inner ends: a tail reaches in to
// 10% of the width and the panel starts at 6%. A style other than "gold" gives the blue ribbon and
// raises no error.
void paintBanner(const Json& art, const Frame& f) {
    cairo_t* cr = f.cr;
    std::string text = textParam(art, "text"), sub = textParam(art, "sub"), style = textParam(art, "style");
    Rgb top = style == "gold" ? rgb(0xFFE07A) : rgb(0x9FE4FF), bottom = style == "gold" ? rgb(0xD98A1C) : rgb(0x2F7BD9);
    double w = f.width, h = f.height;
    // ribbon tails
    for (int side = -1; side <= 1; side += 2) {
        // The sign of side mirrors one set of offsets for both ends. At w = 400 the left tail runs
        // from 0 to 40 with its notch at 16, and the right one from 400 to 360 with its notch at
        // 384.
        double x = side < 0 ? 0 : w;
        cairo_move_to(cr, x, h * 0.3);
        cairo_line_to(cr, x - side * w * 0.1, h * 0.3);
        cairo_line_to(cr, x - side * w * 0.1, h * 0.92);
        cairo_line_to(cr, x, h * 0.92);
        cairo_line_to(cr, x - side * w * 0.04, h * 0.61);
        cairo_close_path(cr);
        setColour(cr, darker(bottom, 0.25));
        cairo_fill(cr);
    }
    panel(cr, w * 0.06, h * 0.08, w * 0.88, h * 0.78, h * 0.2, top, bottom, {1, 1, 1}, 3);
    fitFont(cr, "DejaVuSans-Bold.ttf", h * 0.34, text, w * 0.8);
    centredText(cr, text, w / 2, h * 0.5, {1, 1, 1}, darker(bottom, 0.55), 3);
    // The font is state of the context, so each text is fitted just before it is drawn; fitting
    // both first would draw the heading in the font of the subtitle.
    fitFont(cr, "DejaVuSans.ttf", h * 0.15, sub, w * 0.7);
    centredText(cr, sub, w / 2, h * 0.74, darker(bottom, 0.7), {1, 1, 1}, 0);
}

// The panel follows the frame size, but the symbols use fixed pixel offsets from the centre, so a
// larger button gets more space around the same symbol.
void paintButtonIcon(const Json& art, const Frame& f) {
    cairo_t* cr = f.cr;
    std::string icon = textParam(art, "icon");
    double w = f.width, h = f.height, cx = w / 2, cy = h / 2;
    panel(cr, 3, 3, w - 6, h - 6, 14, rgb(0x3A5C9A), rgb(0x1B2D52), rgb(0xCFE0FF), 2.5);
    // This white and the round line ends serve all the symbols; only the cross of "sound-off" sets
    // another colour.
    setColour(cr, {1, 1, 1});
    cairo_set_line_width(cr, 3.5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (icon == "sound-on" || icon == "sound-off") {
        cairo_move_to(cr, cx - 16, cy - 6);
        cairo_line_to(cr, cx - 8, cy - 6);
        cairo_line_to(cr, cx + 2, cy - 15);
        cairo_line_to(cr, cx + 2, cy + 15);
        cairo_line_to(cr, cx - 8, cy + 6);
        cairo_line_to(cr, cx - 16, cy + 6);
        cairo_close_path(cr);
        cairo_fill(cr);
        if (icon == "sound-on") {
            // Cairo measures angles in radians from the positive x axis, so -0.8 to 0.8 opens the
            // wave to the right, about 46 degrees each way. Each arc is stroked by itself, since a
            // second cairo_arc on the same path would be joined to the first by a straight line.
            cairo_arc(cr, cx + 3, cy, 9, -0.8, 0.8);
            cairo_stroke(cr);
            cairo_arc(cr, cx + 3, cy, 16, -0.8, 0.8);
            cairo_stroke(cr);
        } else {
            setColour(cr, rgb(0xFF6B6B));
            cairo_move_to(cr, cx + 8, cy - 8);
            cairo_line_to(cr, cx + 20, cy + 8);
            cairo_move_to(cr, cx + 20, cy - 8);
            cairo_line_to(cr, cx + 8, cy + 8);
            cairo_stroke(cr);
        }
    } else if (icon == "fullscreen-enter" || icon == "fullscreen-exit") {
        bool out = icon == "fullscreen-enter";
        for (int sx = -1; sx <= 1; sx += 2)
            for (int sy = -1; sy <= 1; sy += 2) {
                // corner brackets pointing out (enter) or in (exit)
                double tipX = cx + sx * (out ? 15 : 6), tipY = cy + sy * (out ? 15 : 6);
                // Each bracket is one corner point with two arms of 9 px. For the lower right
                // corner, "enter" puts the point at (15, 15) from the centre with arms running
                // back to 6, and "exit" puts it at (6, 6) with arms running out to 15.
                cairo_move_to(cr, tipX, tipY + (out ? -sy * 9 : sy * 9));
                cairo_line_to(cr, tipX, tipY);
                cairo_line_to(cr, tipX + (out ? -sx * 9 : sx * 9), tipY);
                cairo_stroke(cr);
            }
    } else {
        // The panel is already drawn by now, but the exception leaves the caller before it saves
        // the picture, so no half-made button is written.
        throw ArtError("art.icon", "unknown icon \"" + icon + "\"");
    }
}

// Every style but "sky" falls back to the darker blue. The panel gradient and the second text
// colour are derived from this one base colour, so a new style needs only a new base.
void paintButtonText(const Json& art, const Frame& f) {
    cairo_t* cr = f.cr;
    std::string text = textParam(art, "text"), style = textParam(art, "style");
    Rgb base = style == "sky" ? rgb(0x3BA7E8) : rgb(0x3B5CB8);
    panel(cr, 3, 3, f.width - 6, f.height - 6, f.height * 0.35, lighter(base, 0.25), darker(base, 0.25), {1, 1, 1}, 2.5);
    fitFont(cr, "DejaVuSans-Bold.ttf", f.height * 0.42, text, f.width * 0.8);
    centredText(cr, text, f.width / 2.0, f.height * 0.64, {1, 1, 1}, darker(base, 0.5), 1.5);
}

// The wording is fixed here and the art object is ignored. The helix comes first so that the
// letters lie over it.
void paintTitleLogo(const Json&, const Frame& f) {
    cairo_t* cr = f.cr;
    double w = f.width, h = f.height;
    // a long helix behind the letters
    cairo_save(cr);
    // Cairo applies these to the drawing in reverse order: the helix is squeezed across its width,
    // then given a quarter turn, then moved into place. With the scale before the rotation the
    // squeeze would shorten its length instead.
    cairo_translate(cr, w / 2, h * 0.52);
    cairo_rotate(cr, M_PI / 2);
    cairo_scale(cr, 0.45, 1);  // a flat helix: its width runs along the logo's height
    drawDna(cr, 0, 0, w * 0.95, rgb(0x3D8BFF), 0.4, 0);
    cairo_restore(cr);
    fitFont(cr, "DejaVuSans-Bold.ttf", h * 0.5, "HELIX SENTINEL", w * 0.92);
    cairo_move_to(cr, 0, 0);
    centredText(cr, "HELIX SENTINEL", w / 2, h * 0.62, rgb(0xFFE07A), rgb(0x3A1D00), 5);
    setFont(cr, "DejaVuSans.ttf", h * 0.13);
    centredText(cr, "a CRISPR defence arcade", w / 2, h * 0.9, rgb(0xDDEBFF), kInk, 2);
}

void paintPrompt(const Json& art, const Frame& f) {
    cairo_t* cr = f.cr;
    std::vector<std::string> lines = linesParam(art);
    // The radius is capped at half the panel's height, beyond which the corners would overlap. A
    // frame 32 high has a panel of 28 and gets 32 / 2 - 2 = 14 instead of 18.
    panel(cr, 2, 2, f.width - 4, f.height - 4, std::min(18.0, f.height / 2.0 - 2), rgb(0x1E3560), rgb(0x101C36), rgb(0x8FB8FF), 2);
    // Lines share the height inside a 4 px margin. With a frame 88 high and two lines, lh is 40
    // and the texts are placed at 4 + 40 * 0.68 = 31.2 and 71.2. With no lines the loop does not
    // run and the quotient goes unused.
    double lh = (f.height - 8) / static_cast<double>(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Each line is fitted separately, so a long one may come out smaller than its neighbours;
        // paintBalloon instead uses one size for all.
        fitFont(cr, "DejaVuSans-Bold.ttf", lh * 0.55, lines[i], f.width * 0.9);
        centredText(cr, lines[i], f.width / 2.0, 4 + lh * (i + 0.68), {1, 1, 1}, kInk, 1.5);
    }
}

void paintSign(const Json& art, const Frame& f) {
    cairo_t* cr = f.cr;
    std::string text = textParam(art, "text"), sub = textParam(art, "sub");
    panel(cr, 4, 4, f.width - 8, f.height - 8, 16, rgb(0x2E9E62), rgb(0x17603A), rgb(0xE9FFF2), 3);
    fitFont(cr, "DejaVuSerif-Bold.ttf", f.height * 0.42, text, f.width * 0.85);
    centredText(cr, text, f.width / 2.0, f.height * 0.55, {1, 1, 1}, rgb(0x0B3320), 2);
    fitFont(cr, "DejaVuSans.ttf", f.height * 0.16, sub, f.width * 0.85);
    centredText(cr, sub, f.width / 2.0, f.height * 0.8, rgb(0xDFFFEA), {0, 0, 0}, 0);
}

void paintBalloon(const Json& art, const Frame& f) {
    cairo_t* cr = f.cr;
    std::vector<std::string> lines = linesParam(art);
    double w = f.width, h = f.height, bh = h * 0.8;
    // The body starts at 4 and is bh high, so it ends at bh + 4, while the tail starts at bh. This
    // overlap of 4 px leaves no gap between them. The fill closes the open tail triangle by
    // itself.
    roundedRect(cr, 4, 4, w - 8, bh, 26);
    cairo_move_to(cr, 40, bh);
    cairo_line_to(cr, 18, h - 4);
    cairo_line_to(cr, 80, bh);
    setColour(cr, {1, 1, 1});
    cairo_fill(cr);
    // cairo_fill has consumed the path, so the body is laid again for the stroke.
    roundedRect(cr, 4, 4, w - 8, bh, 26);
    setColour(cr, rgb(0x2A3A66));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // The minimum of 1 avoids dividing by zero for an empty list.
    double lh = (bh - 20) / std::max<std::size_t>(lines.size(), 1);
    double size = std::min(22.0, lh * 0.72);
    // Every line is fitted from the size the previous ones left, so the size can only go down. If
    // a long line takes it from 22 to 18, a short line after it stays at 18 and the whole balloon
    // reads evenly.
    for (const auto& line : lines) size = std::min(size, fitFont(cr, "DejaVuSans-Bold.ttf", size, line, w - 40));
    setFont(cr, "DejaVuSans-Bold.ttf", size);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        centredText(cr, lines[i], w / 2, 12 + lh * (i + 0.75), rgb(0x15204A), {1, 1, 1}, 0);
    }
}

void paintSpeaker(const Json& art, const Frame& f) {
    int mood = art.value("mood", 1);
    glow(f.cr, f.width / 2.0, f.height / 2.0, f.width / 2.0, rgb(0x9FD8FF), 0.35);
    static const char* guides[] = {"Blue", "Blue", "Green", "Orange", "Red", "Purple"};
    Rgb g;
    // Maps mood to an index from 0: mood 1 gives Blue, 3 gives Green, 6 gives Purple. Adding 6
    // before the remainder keeps the index from going negative for moods down to -5, so mood 0
    // wraps round to Purple. The defender itself receives the mood unwrapped.
    namedColour(guides[(mood - 1 + 6) % 6], g);
    drawDefender(f.cr, f.width / 2.0, f.height * 0.58, f.width * 0.8, g, 0.5, mood);
}

// A box to type into, or (style "plate") a quiet plate that only shows a
// text, so it does not look like a second field.
void paintNameBox(const Json& art, const Frame& f) {
    // A missing style gives the input box. The plate returns early, before the panel with its
    // bright edge is drawn.
    if (art.value("style", std::string()) == "plate") {
        roundedRect(f.cr, 2, 2, f.width - 4, f.height - 4, 10);
        setColour(f.cr, rgb(0x0E1A33), 0.55);
        cairo_fill(f.cr);
        return;
    }
    panel(f.cr, 3, 3, f.width - 6, f.height - 6, 12, rgb(0x1E3560), rgb(0x0E1A33), rgb(0x9FC2FF), 3);
}

// The kind chooses one fixed composition. Sizes are mostly fractions of the frame, so a picture
// keeps its layout when the frame changes; figures drawn later in a branch cover the earlier ones.
void paintIllustration(const Json& art, const Frame& f) {
    cairo_t* cr = f.cr;
    std::string kind = textParam(art, "kind");
    double w = f.width, h = f.height;
    Rgb blue, red, orange, green, purple;
    namedColour("Blue", blue);
    namedColour("Red", red);
    namedColour("Orange", orange);
    namedColour("Green", green);
    namedColour("Purple", purple);
    if (kind == "title-cell") {
        drawCell(cr, w / 2, h / 2, w * 0.22, h * 0.36, 3);
        drawDefender(cr, w / 2 + w * 0.17, h * 0.74, h * 0.3, blue, 1, 3);
        // The fixed seed gives the same arrangement on each run. The numbers are drawn in
        // sequence, so adding or removing a call moves everything placed after it.
        Random rnd(7);
        for (int i = 0; i < 6; ++i) {
            double side = i % 2 ? 1 : -1;
            // The distance of 0.3 to 0.46 of the width keeps the phages' centres outside the cell,
            // whose half-width is 0.22.
            double x = w / 2 + side * w * rnd.range(0.3, 0.46), y = h * rnd.range(0.15, 0.85);
            cairo_save(cr);
            cairo_translate(cr, x, y);
            // The left phages turn by about +90 degrees and the right ones by about -90, each
            // varied by up to 23, which points their local up axis roughly towards the cell.
            cairo_rotate(cr, side * (M_PI / 2 + rnd.range(-0.4, 0.4)) * -1);
            drawPhage(cr, 0, 0, 0.9 + rnd.range(0, 0.3), rgb(0x9B6BD6), 0, false);
            cairo_restore(cr);
        }
    } else if (kind == "hero") {
        glow(cr, w / 2, h / 2, w / 2, rgb(0xFFE07A), 0.45);
        drawDefender(cr, w / 2, h * 0.55, w * 0.78, blue, 1, 1);
    } else if (kind == "small-cell") {
        drawCell(cr, w / 2, h / 2, w * 0.44, h * 0.36, 0);
    } else if (kind == "army") {
        for (int i = 0; i < 9; ++i) {
            // Nine phages span 7% to about 93% of the width, the odd ones 12% of the height lower
            // to form two rows. At h = 160 their scales cycle through 1.6, 1.75 and 1.9, and every
            // third one, starting with the first, is red and glowing.
            double x = w * (0.07 + i * 0.107), y = h * (0.55 + (i % 2) * 0.12);
            drawPhage(cr, x, y, (1.6 + (i % 3) * 0.15) * h / 160.0, rgb(i % 3 == 0 ? 0xE0524A : 0x9B6BD6), i % 2 ? 1 : -1, i % 3 == 0);
        }
    } else if (kind == "town") {
        drawCell(cr, w / 2, h / 2, w * 0.46, h * 0.4, 0);
        setFont(cr, "DejaVuSerif-Bold.ttf", h * 0.12);
        centredText(cr, "Dozuverov", w / 2, h * 0.93, {1, 1, 1}, kInk, 2);
    } else if (kind == "ready") {
        drawDefender(cr, w * 0.3, h * 0.5, h * 0.8, blue, 1, 3);
        cairo_save(cr);
        cairo_translate(cr, w * 0.72, h * 0.5);
        cairo_rotate(cr, 0.6);
        drawDna(cr, 0, 0, h * 0.8, red, 0.5, 0);
        cairo_restore(cr);
    } else if (kind == "big-phage") {
        // The tighter side decides the scale: a frame of 520 by 330 gives min(10, 5) = 5.
        drawPhage(cr, w / 2, h / 2, std::min(w / 52.0, h / 66.0), rgb(0x9B6BD6), 1, false);
    } else if (kind == "sad-cell") {
        drawCell(cr, w / 2, h / 2, w * 0.42, h * 0.4, 1);
    } else if (kind == "scarred-cell") {
        drawCell(cr, w / 2, h / 2, w * 0.42, h * 0.4, 2);
    } else if (kind == "happy-cell") {
        // The glow fills the frame as an ellipse, so it has faded out before
        // any edge of the picture and shows no straight border on screen.
        cairo_save(cr);
        cairo_translate(cr, w / 2, h / 2);
        cairo_scale(cr, 1, h / w);
        glow(cr, 0, 0, w / 2, rgb(0xFFE07A), 0.4);
        cairo_restore(cr);
        drawCell(cr, w / 2, h * 0.55, w * 0.36, h * 0.32, 3);
        for (int i = 0; i < 12; ++i) {  // confetti
            Rgb cols[] = {blue, red, orange, green};
            // Twelve pieces stand 30 degrees apart on an ellipse just inside the frame;
            // subtracting 4 and 3 centres each 8 by 6 piece on its point. The four colours repeat
            // three times round the ring.
            double a = i * M_PI / 6;
            roundedRect(cr, w / 2 + std::cos(a) * w * 0.44 - 4, h * 0.5 + std::sin(a) * h * 0.42 - 3, 8, 6, 2);
            setColour(cr, cols[i % 4]);
            cairo_fill(cr);
        }
    } else if (kind == "logo") {
        drawCell(cr, w / 2, h / 2, w * 0.36, h * 0.26, 3);
        setFont(cr, "DejaVuSans-Bold.ttf", h * 0.11);
        centredText(cr, "HELIX SENTINEL", w / 2, h * 0.92, {1, 1, 1}, kInk, 2);
    } else {
        throw ArtError("art.kind", "unknown illustration \"" + kind + "\"");
    }
}

namespace {

// The field is the path of the enclosing object and goes into the message, as in
// "art.figures[2].rx: expected a number". A value of the wrong type is an error even for an
// optional key; the fallback stands in only for an absent one.
double numberParam(const Json& art, const std::string& field, const char* key, double fallback, bool required) {
    if (!art.contains(key)) {
        if (required) throw ArtError(field + "." + key, "expected a number");
        return fallback;
    }
    if (!art[key].is_number()) throw ArtError(field + "." + key, "expected a number");
    return art[key].get<double>();
}

}  // namespace

void paintFigures(const Json& art, const Frame& f) {
    if (!art.contains("figures") || !art["figures"].is_array()) throw ArtError("art.figures", "expected a list of figures");
    // Figures are checked and drawn one at a time, so an error in a later entry comes after
    // earlier ones are on the surface.
    for (std::size_t i = 0; i < art["figures"].size(); ++i) {
        const Json& fig = art["figures"][i];
        const std::string field = "art.figures[" + std::to_string(i) + "]";
        // The key must be known to exist before it is read, because operator[] on a const nlohmann
        // object does not add or report a missing key.
        if (!fig.is_object() || !fig.contains("figure") || !fig["figure"].is_string())
            throw ArtError(field + ".figure", "expected a text");
        const std::string figure = fig["figure"].get<std::string>();
        // Called with a key alone, the number is required; the optional ones pass a fallback and
        // false.
        const auto num = [&](const char* key, double fallback = 0, bool required = true) {
            return numberParam(fig, field, key, fallback, required);
        };
        const auto colour = [&]() {
            Rgb c;
            const std::string name = fig.value("colour", std::string());
            if (!namedColour(name, c)) throw ArtError(field + ".colour", "unknown colour \"" + name + "\"");
            return c;
        };
        // Each parameter read in turn, so a missing one is named in the order written.
        if (figure == "cell") {
            const double x = num("x"), y = num("y"), rx = num("rx"), ry = num("ry");
            // The cast cuts off the fraction, so a mood of 2.9 is drawn as 2.
            drawCell(f.cr, x, y, rx, ry, static_cast<int>(num("mood", 0, false)));
        } else if (figure == "defender") {
            const double x = num("x"), y = num("y"), size = num("size");
            const Rgb guide = colour();
            drawDefender(f.cr, x, y, size, guide, 1, static_cast<int>(num("mood", 0, false)));
        } else if (figure == "dna") {
            const double x = num("x"), y = num("y"), length = num("length"), angle = num("angle", 0, false);
            const double phase = num("phase", 0, false);
            const Rgb c = colour();
            // The origin is moved to the figure before turning, so the helix rotates about its own
            // centre, with the angle in radians. Restoring keeps the turn from affecting the next
            // figure.
            cairo_save(f.cr);
            cairo_translate(f.cr, x, y);
            cairo_rotate(f.cr, angle);
            drawDna(f.cr, 0, 0, length, c, phase, 0);
            cairo_restore(f.cr);
        } else {
            throw ArtError(field + ".figure", "unknown figure \"" + figure + "\"");
        }
    }
}

// The playfield: the bacterium's cell filling the middle of the screen; its
// inner membrane edge lies 215 px from the centre, just outside the level's
// region (a circle of radius 210 about the screen centre).
void paintCellPlayfield(const Json&, const Frame& f) {
    // Painted from the back forwards: medium, glow, wall, cytoplasm, ribosomes, nucleoid. The
    // centre follows the frame, but the radii are fixed pixels so that they match the level's
    // region.
    cairo_t* cr = f.cr;
    double w = f.width, h = f.height, cx = w / 2, cy = h / 2;
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, h, rgb(0x0C2A52), rgb(0x071A36));
    // One generator serves both the particles and the ribosomes, so changing the number of
    // particles also moves the ribosomes.
    Random rnd(11);
    for (int i = 0; i < 90; ++i) {  // particles of the medium
        double x = rnd.range(0, w), y = rnd.range(0, h), r = rnd.range(1, 3.5);
        circle(cr, x, y, r);
        setColour(cr, rgb(0x7FB4FF), rnd.range(0.08, 0.25));
        cairo_fill(cr);
    }
    glow(cr, cx, cy, 290, rgb(0x3CCB6A), 0.25);
    // outer membrane and wall
    circle(cr, cx, cy, 238);
    // The cytoplasm later covers this disc out to 222, leaving a ring 16 px wide. The lighter line
    // at 231 lies within that ring.
    setColour(cr, rgb(0x1F7A4A));
    cairo_fill(cr);
    circle(cr, cx, cy, 231);
    setColour(cr, rgb(0x49B87A));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // cytoplasm
    circle(cr, cx, cy, 222);
    // The inner circle sits up and to the left of the centre, which shifts the light part there
    // and makes the cell look rounded.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 60, cy - 70, 20, cx, cy, 222);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.34, 0.62, 0.46);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.13, 0.36, 0.27);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    // The context holds its own reference to the pattern since cairo_set_source; this releases the
    // one from its creation.
    cairo_pattern_destroy(p);
    circle(cr, cx, cy, 215);
    setColour(cr, rgb(0xBFF5D2), 0.55);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // ribosomes and a faint nucleoid
    for (int i = 0; i < 70; ++i) {
        // The square root spreads the dots evenly over the area; a plain uniform radius would
        // crowd them in the middle. A draw of 0.25 gives radius 100, and a quarter of the disc's
        // area lies within it. The limit of 200 keeps the dots inside the membrane line at 215.
        double a = rnd.range(0, 2 * M_PI), r = std::sqrt(rnd.next()) * 200;
        circle(cr, cx + r * std::cos(a), cy + r * std::sin(a), rnd.range(1.5, 3));
        setColour(cr, rgb(0xDFFFE8), 0.18);
        cairo_fill(cr);
    }
    setColour(cr, rgb(0x9FE8BD), 0.12);
    cairo_set_line_width(cr, 5);
    cairo_move_to(cr, cx - 120, cy + 20);
    // Sixty steps of 4 px cross from 120 left of the centre to 120 right. Two waves of different
    // lengths are added so that the strand does not look like a regular sine.
    for (int i = 1; i <= 60; ++i) cairo_line_to(cr, cx - 120 + i * 4, cy + 20 + std::sin(i * 0.31) * 22 + std::cos(i * 0.17) * 14);
    cairo_stroke(cr);
}

void paintStoryBackdrop(const Json&, const Frame& f) {
    cairo_t* cr = f.cr;
    cairo_rectangle(cr, 0, 0, f.width, f.height);
    fillVertical(cr, 0, f.height, rgb(0x122448), rgb(0x060D1E));
    for (int i = 0; i < 5; ++i) {
        cairo_save(cr);
        cairo_translate(cr, f.width * (0.1 + i * 0.2), f.height * 0.5);
        cairo_rotate(cr, 0.25 * (i % 2 ? 1 : -1));
        // The helix is drawn at full strength into a group and then laid down once at 12%. Drawing
        // it directly with transparent colours would make its overlapping parts show darker or
        // lighter. At 1.3 times the frame height it runs past the top and bottom even when tilted.
        cairo_push_group(cr);
        drawDna(cr, 0, 0, f.height * 1.3, rgb(0x5C7CC8), i, 0);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.12);
        cairo_restore(cr);
    }
}

void paintTitleBackdrop(const Json&, const Frame& f) {
    cairo_t* cr = f.cr;
    cairo_rectangle(cr, 0, 0, f.width, f.height);
    fillVertical(cr, 0, f.height, rgb(0x1A3A6E), rgb(0x07142C));
    Random rnd(3);
    // Each cell has a group of its own, so its parts do not show through one another, though two
    // cells that overlap still add up. Centres may fall anywhere in the frame, and cells near an
    // edge are cut off.
    for (int i = 0; i < 14; ++i) {
        cairo_push_group(cr);
        drawCell(cr, rnd.range(0, f.width), rnd.range(0, f.height), rnd.range(20, 44), rnd.range(12, 22), 0);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.16);
    }
}

}  // namespace art
