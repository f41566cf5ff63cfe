// The screens' layout rule; see ScreenLayout.h.
#include "ScreenLayout.h"

#include "fonts/BitmapFontBuilder.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace content {
namespace {

struct Box {
    double x0, y0, x1, y1;
    bool meets(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

std::string describe(const Box& b) {
    std::ostringstream s;
    s << "x " << static_cast<int>(b.x0) << "-" << static_cast<int>(b.x1) << ", y " << static_cast<int>(b.y0) << "-"
      << static_cast<int>(b.y1);
    return s.str();
}

Box spanOf(const std::vector<Box>& boxes) {
    Box span{1e9, 1e9, -1e9, -1e9};
    for (const Box& b : boxes)
        span = {std::min(span.x0, b.x0), std::min(span.y0, b.y0), std::max(span.x1, b.x1), std::max(span.y1, b.y1)};
    return span;
}

class LayoutChecker {
public:
    LayoutChecker(const Content& c, const std::map<int, FontMetrics>& fonts) : c_(c), fonts_(fonts) {}

    void checkScene(const std::string& sceneKey, const Json& layout) {
        const std::string file = "scenes/scene-" + sceneKey + ".json";
        auto sc = c_.scenes.find(std::stoi(sceneKey));
        if (sc == c_.scenes.end()) return;  // reported with the scenes
        for (const Json& face : layout.value("faces", Json::array())) checkFace(file, sc->second, face);
    }

    std::vector<std::string> problems;

private:
    struct Drawn {
        std::string what;
        std::vector<Box> boxes;
    };

    // The width the engine measures: the advances, plus the spacing between characters.
    double width(const FontMetrics& f, const std::string& text) const {
        double w = 0;
        for (unsigned char ch : text)
            if (auto g = f.glyphs.find(ch); g != f.glyphs.end()) w += g->second.advance;
        if (text.size() > 1) w += static_cast<double>(text.size() - 1) * f.letterSpacing;
        return w;
    }

    std::vector<Box> glyphBoxes(const FontMetrics& f, const std::string& text, double x, double y) const {
        std::vector<Box> boxes;
        double pen = x;
        for (unsigned char ch : text) {
            auto g = f.glyphs.find(ch);
            if (g == f.glyphs.end()) continue;
            const GlyphBox& b = g->second;
            if (b.width > 0 && b.height > 0)
                boxes.push_back({pen + b.xoffset, y + b.yoffset, pen + b.xoffset + b.width, y + b.yoffset + b.height});
            pen += b.advance + f.letterSpacing;
        }
        return boxes;
    }

    void checkFace(const std::string& file, const Scene& scene, const Json& face) {
        const std::string faceName = face.value("name", std::string("the screen"));
        const double screenWidth = 1024;
        std::vector<Drawn> texts;
        int font = 0;
        std::string firstLine;
        for (const Json& line : face.value("texts", Json::array())) {
            font = line.value("font", font);
            const std::string text = line["text"].get<std::string>();
            if (firstLine.empty()) firstLine = text;
            auto f = fonts_.find(font);
            if (f == fonts_.end()) continue;  // reported with the fonts
            const std::string measured = line.value("width", std::string("own")) == "firstLine" ? firstLine : text;
            const double x = screenWidth * line.value("fraction", 0.5) - width(f->second, measured) * 0.5;
            // A line placed above the screen's bottom stands the font's height
            // (its tallest glyph and offset) and the margin above it.
            double y = line["y"].get<double>();
            if (line.contains("aboveBottom")) {
                int height = 0;
                for (const auto& [code, g] : f->second.glyphs) height = std::max(height, g.height + g.yoffset);
                y = 520 - (height + line["aboveBottom"].get<double>());
            }
            texts.push_back({"\"" + text + "\" (font " + std::to_string(font) + ")", glyphBoxes(f->second, text, x, y)});
        }
        std::vector<Drawn> pictures;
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
            if (rule == "centre") left = screenWidth * 0.5 - w * p.value("widthFactor", 0.5) - p.value("offset", 0.0);
            else if (rule == "right") left = screenWidth - w - p.value("margin", 0.0);
            const double cx = left + w * 0.5, cy = a->y + h * 0.5;
            pictures.push_back({"the picture of actor " + std::to_string(aid),
                                {{cx - w * scaleX * 0.5, cy - h * scaleY * 0.5, cx + w * scaleX * 0.5, cy + h * scaleY * 0.5}}});
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            for (size_t j = i + 1; j < texts.size(); ++j) report(file, faceName, texts[i], texts[j]);
            for (const Drawn& p : pictures) report(file, faceName, texts[i], p);
        }
    }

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
            out[f.id] = std::move(m);
        } catch (const std::runtime_error&) {
        }
    }
    return out;
}

std::vector<std::string> checkScreenLayouts(const Content& c, const Json& needs, const std::map<int, FontMetrics>& fonts) {
    LayoutChecker checker(c, fonts);
    if (needs.contains("screenLayouts"))
        for (auto it = needs["screenLayouts"].begin(); it != needs["screenLayouts"].end(); ++it)
            checker.checkScene(it.key(), it.value());
    return checker.problems;
}

}  // namespace content
