// The screens' layout rule; see ScreenLayout.h.
#include "ScreenLayout.h"

#include "art/FigureShapes.h"
#include "fonts/BitmapFontBuilder.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>

namespace content {
namespace {

// Works out where the lines of text and the pictures of a described screen land, in pixels, and
// reports those that break a layout rule. checkScreenLayouts passes each entry of screenLayouts to
// one LayoutChecker; checkScene goes through the entry's faces, and checkFace turns a face into
// lists of boxes before it tests any rule on them. The rules append to one shared problems vector,
// so a finding does not stop the others. The glyph sizes come from fontMetrics, which has to run
// first; a scene, font or actor picture that cannot be looked up is skipped.
struct Box {
    double x0, y0, x1, y1;
    // The comparisons are strict, so boxes that only share an edge do not meet: one ending at x 10
    // and one starting at x 10 give 10 < 10, which is false.
    bool meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// The casts cut fractions off toward zero, so 10.7 to 20.2 reads as 10-20. The rules compare the
// uncut doubles; this text is for messages.
std::string describe(const Box& b) {
    std::ostringstream s;
    s << "x " << static_cast<int>(b.x0) << "-" << static_cast<int>(b.x1) << ", y " << static_cast<int>(b.y0) << "-"
      << static_cast<int>(b.y1);
    return s.str();
}

// Starts from an inside-out box, so that the first real box replaces all four sides. An empty list
// returns that inside-out box, which checkField relies on below.
Box spanOf(const std::vector<Box>& boxes) {
    Box span{1e9, 1e9, -1e9, -1e9};
    for (const Box& b : boxes)
        span = {std::min(span.x0, b.x0), std::min(span.y0, b.y0), std::max(span.x1, b.x1), std::max(span.y1, b.y1)};
    return span;
}

// Keeps references to the content, the fonts and the keys, so all three must outlive it. Problems
// pile up across checkScene calls in the order found.
class LayoutChecker {
public:
    LayoutChecker(const Content& c, const std::map<int, FontMetrics>& fonts, const Json& keys)
        : c_(c), fonts_(fonts), keys_(keys) {}

    void checkScene(const std::string& sceneKey, const Json& layout) {
        const std::string file = "scenes/scene-" + sceneKey + ".json";
        // std::stoi throws on a key that does not begin with a number, so the keys have to be
        // scene ids.
        auto sc = c_.scenes.find(std::stoi(sceneKey));
        if (sc == c_.scenes.end()) return;  // reported with the scenes
        for (const Json& face : layout.value("faces", Json::array())) checkFace(file, sc->second, face);
    }

    std::vector<std::string> problems;

private:
    // One thing on the screen and the words a message names it by. A line of text has one box per
    // visible glyph, not one around the whole, so a picture in the gap between two words is not
    // counted as covered.
    struct Drawn {
        std::string what;
        std::vector<Box> boxes;
    };

    // The width the engine measures: the advances, plus the spacing between characters.
    double width(const FontMetrics& f, const std::string& text) const {
        double w = 0;
        for (unsigned char ch : text)
            if (auto g = f.glyphs.find(ch); g != f.glyphs.end()) w += g->second.advance;
        // Spacing goes between characters, not after the last: three that advance 10 each with a
        // letterSpacing of 2 measure 30 + 4 = 34. An empty text must not get here, because size()
        // is unsigned and size() - 1 would wrap around.
        if (text.size() > 1) w += static_cast<double>(text.size() - 1) * f.letterSpacing;
        return w;
    }

    // Moves a pen along the line from x. With x at 100, an advance of 10 and a letterSpacing of 2,
    // the second glyph is placed from 112. A text without visible glyphs gives an empty list.
    std::vector<Box> glyphBoxes(const FontMetrics& f, const std::string& text, double x, double y) const {
        std::vector<Box> boxes;
        double pen = x;
        for (unsigned char ch : text) {
            auto g = f.glyphs.find(ch);
            if (g == f.glyphs.end()) continue;
            const GlyphBox& b = g->second;
            // A glyph without area gets no box, as it can cover nothing, but it still moves the
            // pen.
            if (b.width > 0 && b.height > 0)
                boxes.push_back({pen + b.xoffset, y + b.yoffset, pen + b.xoffset + b.width, y + b.yoffset + b.height});
            pen += b.advance + f.letterSpacing;
        }
        return boxes;
    }

    // A picture as placed on the face. box repeats the single box in drawn so that rules can
    // compare its sides directly. The pointers are borrowed from the content, not owned.
    struct Picture {
        int aid;
        Drawn drawn;
        Box box;
        bool holdsText;
        const ActorInstance* actor;
        const Animation* animation;
        int sprite;
    };

    // Gathers first and judges after, since a rule may need any line or picture of the face,
    // whatever its place in the data. y grows downward.
    void checkFace(const std::string& file, const Scene& scene, const Json& face) {
        const std::string faceName = face.value("name", std::string("the screen"));
        const double screenWidth = 1024;
        std::vector<Drawn> texts;
        std::vector<std::string> lineTexts;
        // Carried from line to line: a line that names no font uses that of the line before it,
        // even if that line was skipped.
        int font = 0;
        std::string firstLine;
        for (const Json& line : face.value("texts", Json::array())) {
            font = line.value("font", font);
            const std::string text = line["text"].get<std::string>();
            if (firstLine.empty()) firstLine = text;
            auto f = fonts_.find(font);
            if (f == fonts_.end()) continue;  // reported with the fonts
            const std::string measured = line.value("width", std::string("own")) == "firstLine" ? firstLine : text;
            // Centres the measured text on a fraction of the screen's width: 100 wide at 0.5
            // starts at 512 - 50 = 462. With "firstLine" the first line is measured in this line's
            // font, so lines of one font and fraction share a left edge whatever their length.
            const double x = screenWidth * line.value("fraction", 0.5) - width(f->second, measured) * 0.5;
            // A line placed above the screen's bottom stands the font's height
            // (its tallest glyph and offset) and the margin above it.
            double y = line["y"].get<double>();
            // y has been read by now, so a line needs one even when it is replaced here. A tallest
            // glyph reaching 30 and an aboveBottom of 10 give 520 - 40 = 480.
            if (line.contains("aboveBottom")) {
                int height = 0;
                for (const auto& [code, g] : f->second.glyphs) height = std::max(height, g.height + g.yoffset);
                y = 520 - (height + line["aboveBottom"].get<double>());
            }
            texts.push_back({"\"" + text + "\" (font " + std::to_string(font) + ")", glyphBoxes(f->second, text, x, y)});
            // Grows in step with texts: checkField finds a prompt here and uses its index there,
            // so add to both or to neither.
            lineTexts.push_back(text);
        }
        std::vector<Picture> pictures;
        for (const Json& p : face.value("pictures", Json::array())) {
            const int aid = p["aid"].get<int>();
            const ActorInstance* a = scene.actor(aid);
            const ActorType* t = a ? c_.actorType(a->id) : nullptr;
            const Sprite* s = t ? c_.sprite(t->sprite) : nullptr;
            if (!s || s->animations.empty()) continue;  // reported with the scene's actors
            const auto& anim = s->animations.front();
            const double w = anim.frameWidth, h = anim.frameHeight;
            const double scaleX = p.value("scale", a->scaleX), scaleY = p.value("scale", a->scaleY);
            // The scripts set the left edge from the frame's width; the
            // picture scales about its centre.
            double left = a->x;
            const std::string rule = p.value("x", std::string("data"));
            // For a frame 200 wide, "centre" without factor or offset gives 512 - 100 = 412, and
            // "right" without margin gives 824. Any other rule keeps the actor's own x.
            if (rule == "centre") left = screenWidth * 0.5 - w * p.value("widthFactor", 0.5) - p.value("offset", 0.0);
            else if (rule == "right") left = screenWidth - w - p.value("margin", 0.0);
            // The centre comes from the unscaled frame and the scaled size spreads from it: 100
            // wide at left 0 with scale 2 has its centre at 50 and covers -50 to 150.
            const double cx = left + w * 0.5, cy = a->y + h * 0.5;
            const Box box{cx - w * scaleX * 0.5, cy - h * scaleY * 0.5, cx + w * scaleX * 0.5, cy + h * scaleY * 0.5};
            pictures.push_back({aid, {"the picture of actor " + std::to_string(aid), {box}}, box, p.value("holdsText", false), a, &anim, s->id});
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            for (size_t j = i + 1; j < texts.size(); ++j) report(file, faceName, texts[i], texts[j]);
            // A box made to hold a line (a name plate) may lie under text.
            for (const Picture& p : pictures)
                if (!p.holdsText) report(file, faceName, texts[i], p.drawn);
        }
        for (const Json& field : face.value("fields", Json::array()))
            checkField(file, faceName, field, texts, lineTexts, pictures);
        for (const Picture& p : pictures) checkFigures(file, faceName, p);
        checkPrompt(file, faceName, scene, face);
    }

    // A screen that waits for a control says so: its prompt picture names the
    // key the configuration binds the control to.
    void checkPrompt(const std::string& file, const std::string& face, const Scene& scene, const Json& layout) {
        const auto controls = layout.value("waitsFor", std::vector<std::string>());
        if (controls.empty()) return;
        const std::string where = file + ": actorInstances: on " + face + ", ";
        const ActorInstance* a = layout.contains("prompt") ? scene.actor(layout["prompt"].get<int>()) : nullptr;
        const ActorType* t = a ? c_.actorType(a->id) : nullptr;
        const Sprite* s = t ? c_.sprite(t->sprite) : nullptr;
        // The newline after each line keeps the end of one and the start of the next from joining
        // into one word. said stays empty if the actor, its type or its sprite is not found, or if
        // the art has no lines.
        std::string said;
        if (s && !s->animations.empty())
            for (const Json& line : s->animations.front().art.value("lines", Json::array()))
                if (line.is_string()) said += line.get<std::string>() + "\n";
        for (const std::string& control : controls) {
            const Json bound = keys_.contains(control) ? keys_[control] : Json::array();
            // Just the first key of a binding counts, so a prompt that names a second one instead
            // does not pass.
            const std::string key = bound.is_array() && !bound.empty() && bound[0].is_string() ? bound[0].get<std::string>() : "";
            if (key.empty()) continue;  // reported with the controls
            // One report covers the whole screen, hence the return; a prompt with text is tested
            // against each bound control.
            if (said.empty()) {
                problems.push_back(where + "the screen waits for \"" + control + "\" (" + key +
                                   ") and shows no prompt that says so");
                return;
            }
            // said is filled only by way of a, so a is not null here.
            if (!namesWord(said, key))
                problems.push_back(where + "the prompt, actor " + std::to_string(a->aid) + ", does not name " + key +
                                   ", the key of \"" + control + "\" that the screen waits for");
        }
    }

    // The word must stand alone, without a letter or digit on either side. "ENTER" is found in
    // "CENTER" at 1 but follows a C, so the search goes on from 2. Case matters.
    static bool namesWord(const std::string& text, const std::string& word) {
        const auto alnum = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) != 0; };
        for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
            if ((at == 0 || !alnum(text[at - 1])) && (at + word.size() == text.size() || !alnum(text[at + word.size()])))
                return true;
        return false;
    }

    // A text field: the box a player sees under its prompt is the field, and
    // what is typed into it stays inside that box.
    void checkField(const std::string& file, const std::string& face, const Json& field, const std::vector<Drawn>& texts,
                    const std::vector<std::string>& lineTexts, const std::vector<Picture>& pictures) {
        const int aid = field["aid"].get<int>();
        const std::string prompt = field["under"].get<std::string>();
        const std::string where = file + ": actorInstances: on " + face + ", ";
        const Picture* box = nullptr;
        for (const Picture& p : pictures)
            if (p.aid == aid) box = &p;
        auto line = std::find(lineTexts.begin(), lineTexts.end(), prompt);
        // Everything below needs both: box is dereferenced, and the line's position picks the
        // entry of texts.
        if (!box || line == lineTexts.end()) {
            problems.push_back(where + "the text field, actor " + std::to_string(aid) + ", and its prompt \"" + prompt +
                               "\" must both be drawn on the screen");
            return;
        }
        const Box said = spanOf(texts[static_cast<size_t>(line - lineTexts.begin())].boxes);
        const Picture* under = nullptr;
        // Finds the nearest picture below: its top is at or under the prompt's bottom, it overlaps
        // the prompt sideways, and on equal tops the earlier one stays. For a prompt ending at y
        // 120, a top of 130 wins over 200. A prompt without visible glyphs has an inside-out span
        // that no picture can match, which leaves under null.
        for (const Picture& p : pictures)
            if (p.box.y0 >= said.y1 && p.box.x0 < said.x1 && said.x0 < p.box.x1 && (!under || p.box.y0 < under->box.y0))
                under = &p;
        // Both point into pictures, so equal addresses mean the same picture.
        if (under != box)
            problems.push_back(where + "the box under \"" + prompt + "\" is " +
                               (under ? under->drawn.what : std::string("nothing")) + ", not the text field, actor " +
                               std::to_string(aid) + " at " + describe(box->box));
        // The typed text: the field's own font and offsets from its frame's corner.
        const ActorType* t = c_.actorType(box->actor->id);
        double textX = 0, textY = 0;
        // Stays -1 unless a TextInput behaviour of the actor's type gives a number.
        int fieldFont = -1;
        for (const Snippet& sn : t ? t->snippets : std::vector<Snippet>()) {
            const SnippetDef* def = c_.behavior(sn.id);
            if (!def || def->name != "TextInput") continue;
            for (const Attribute& a : sn.properties) {
                const AttributeDef* ad = def->attribute(a.id);
                if (!ad || !a.value.is_number()) continue;
                if (ad->fullname == "text X") textX = a.value.get<double>();
                if (ad->fullname == "text Y") textY = a.value.get<double>();
                if (ad->fullname == "CFont") fieldFont = a.value.get<int>();
            }
        }
        auto f = fonts_.find(fieldFont);
        if (f == fonts_.end()) return;  // reported with the behaviours
        const std::string sample = field.value("sample", std::string("W"));
        const std::vector<Box> typed = glyphBoxes(f->second, sample, box->box.x0 + textX, box->box.y0 + textY);
        if (typed.empty()) return;
        const Box span = spanOf(typed);
        // Touching an edge is allowed: text that ends exactly at the box's right side passes.
        if (span.x0 < box->box.x0 || span.y0 < box->box.y0 || span.x1 > box->box.x1 || span.y1 > box->box.y1)
            problems.push_back(where + "the text typed into actor " + std::to_string(aid) + " (\"" + sample + "\") at " +
                               describe(span) + " runs outside its box at " + describe(box->box));
    }

    // A picture made of figures: a figure in front of a face hides all of its
    // eyes or none of them, never a part that leaves the rest peeking out.
    void checkFigures(const std::string& file, const std::string& face, const Picture& p) {
        const Json& art = p.animation->art;
        // is_object comes first because value() throws on JSON that is not an object.
        if (!art.is_object() || art.value("painter", std::string()) != "figures" || !art.contains("figures")) return;
        const Json& figures = art["figures"];
        const auto num = [](const Json& j, const char* k) { return j.value(k, 0.0); };
        for (size_t i = 0; i < figures.size(); ++i) {
            if (figures[i].value("figure", std::string()) != "cell") continue;
            const auto eyes = art::shapes::cellEyes(num(figures[i], "x"), num(figures[i], "y"), num(figures[i], "rx"),
                                                    num(figures[i], "ry"));
            for (size_t j = i + 1; j < figures.size(); ++j) {
                const Json& front = figures[j];
                if (front.value("figure", std::string()) != "defender") continue;
                // Counted over all eyes of the cell together, so a defender that covers one eye
                // fully and leaves the other in view is reported as well.
                int hidden = 0, seen = 0;
                // Points over each eye, finer than a pixel at the sizes drawn.
                constexpr int steps = 24;
                for (const auto& eye : eyes)
                    for (int sx = -steps; sx <= steps; ++sx)
                        for (int sy = -steps; sy <= steps; ++sy) {
                            // Steps of r / 24 from one side of the eye's square to the other, 49 *
                            // 49 = 2401 points; holds drops those outside the eye.
                            const double px = eye.x + eye.r * sx / steps, py = eye.y + eye.r * sy / steps;
                            if (!eye.holds(px, py)) continue;
                            ++(art::shapes::defenderHolds(num(front, "x"), num(front, "y"), num(front, "size"), px, py)
                                   ? hidden
                                   : seen);
                        }
                if (hidden > 0 && seen > 0)
                    problems.push_back(file + ": actorInstances: on " + face + ", " + p.drawn.what + " (sprite " + std::to_string(p.sprite) + "): the defender (art.figures[" +
                                       std::to_string(j) + "]) hides part of the cell's eyes (art.figures[" +
                                       std::to_string(i) + "]), which stick out behind it");
            }
        }
    }

    // Stops at the first boxes that meet, so two lines crossing in many glyphs give one problem.
    void report(const std::string& file, const std::string& face, const Drawn& text, const Drawn& other) {
        for (const Box& a : text.boxes)
            for (const Box& b : other.boxes)
                if (a.meets(b)) {
                    problems.push_back(file + ": actorInstances: on " + face + ", " + text.what + " at " +
                                       describe(spanOf(text.boxes)) + " is drawn over " + other.what + " at " +
                                       describe(spanOf(other.boxes)));
                    return;
                }
    }

    const Content& c_;
    const std::map<int, FontMetrics>& fonts_;
    const Json& keys_;
};

}  // namespace

std::map<int, FontMetrics> fontMetrics(const Content& c) {
    std::map<int, FontMetrics> out;
    for (const auto& f : c.fonts) {
        fonts::FontStyle style;
        style.faceFile = std::string("/usr/share/fonts/truetype/dejavu/") + f.face;
        style.size = f.size;
        style.outline = f.outline;
        style.letterSpacing = f.letterSpacing;
        try {
            FontMetrics m;
            m.letterSpacing = f.letterSpacing;
            for (const auto& g : fonts::buildFont(style, "").glyphs)
                m.glyphs[g.code] = {g.width, g.height, g.xoffset, g.yoffset, g.advance};
            // Stored only once all glyphs are in, so a font that throws leaves no entry and the
            // lookups in the checker miss it.
            out[f.id] = std::move(m);
        } catch (const std::runtime_error&) {
        }
    }
    return out;
}

std::vector<std::string> checkScreenLayouts(const Content& c, const Json& needs, const std::map<int, FontMetrics>& fonts,
                                            const Json& config) {
    // The checker refers to this copy, so it has to be declared before the checker and live
    // longer.
    const Json keys = config.contains("keys") ? config["keys"] : Json::object();
    LayoutChecker checker(c, fonts, keys);
    if (needs.contains("screenLayouts"))
        for (auto it = needs["screenLayouts"].begin(); it != needs["screenLayouts"].end(); ++it)
            checker.checkScene(it.key(), it.value());
    return checker.problems;
}

}  // namespace content
