// The art tool's painters: a wrong parameter names its field, so the build
// message can point at the content that needs fixing.
#include "art/Painters.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using testing::HasSubstr;

std::string paintError(const art::Json& a) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
    cairo_t* cr = cairo_create(s);
    std::string message;
    try {
        art::paint(a, {cr, 64, 64, 0, 1});
    } catch (const art::ArtError& e) {
        message = e.what();
    }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return message;
}

TEST(Painters, AWrongParameterNamesItsField) {
    struct Case {
        const char* art;
        const char* expected;
    };
    const Case cases[] = {
        {R"({"painter": "sparkle"})", "art.painter: unknown painter \"sparkle\""},
        {R"({"colour": "Red"})", "art.painter: expected a text"},
        {R"({"painter": "dna", "color": "Teal"})", "art.color: unknown colour \"Teal\""},
        {R"({"painter": "dna"})", "art.color: expected a text"},
        {R"({"painter": "phage", "tone": "sleepy"})", "art.tone: unknown tone \"sleepy\""},
        {R"({"painter": "protein", "variant": 7})", "art.variant: must be 1 to 4"},
        {R"({"painter": "balloon", "lines": "hello"})", "art.lines: expected a list of texts"},
        {R"({"painter": "illustration", "kind": "dragon"})", "art.kind: unknown illustration \"dragon\""},
        {R"("dna")", "art: expected an object with a painter"},
        {R"({"painter": "figures", "figures": [{"figure": "ghost"}]})", "art.figures[0].figure: unknown figure \"ghost\""},
        {R"({"painter": "figures", "figures": [{"figure": "cell", "x": 1}]})", "art.figures[0].y: expected a number"},
        {R"({"painter": "figures", "figures": [{"figure": "dna", "x": 1, "y": 1, "length": 9}]})",
         "art.figures[0].colour: unknown colour \"\""},
        {R"({"painter": "figures"})", "art.figures: expected a list of figures"},
    };
    for (const auto& c : cases) EXPECT_THAT(paintError(art::Json::parse(c.art)), HasSubstr(c.expected)) << c.art;
}

TEST(Painters, AGoodParameterSetDrawsWithoutError) {
    EXPECT_EQ(paintError(art::Json::parse(R"({"painter": "dna", "color": "Green", "cut": true})")), "");
}

// A glow behind a figure has faded out by the frame's edge: a glow cut off
// by the frame shows on screen as a hard-edged rectangle. (A glow whose rim
// just touches the edge leaves a few units of alpha there, which no eye sees;
// a cut-off glow leaves several times that.)
TEST(Painters, AGlowBehindAFigureFadesOutInsideItsFrame) {
    struct Case {
        const char* art;
        int width, height;
    };
    const Case cases[] = {
        {R"({"painter": "illustration", "kind": "happy-cell"})", 300, 230},  // wider than high
        {R"({"painter": "illustration", "kind": "hero"})", 146, 146},
        {R"({"painter": "speaker", "mood": 2})", 240, 240},
    };
    for (const auto& c : cases) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, c.width, c.height);
        cairo_t* cr = cairo_create(s);
        art::paint(art::Json::parse(c.art), {cr, c.width, c.height, 0, 1});
        cairo_surface_flush(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        const auto alpha = [&](int x, int y) { return data[y * stride + x * 4 + 3]; };  // ARGB32, little-endian
        int edge = 0;
        for (int x = 0; x < c.width; ++x) edge = std::max({edge, int(alpha(x, 0)), int(alpha(x, c.height - 1))});
        for (int y = 0; y < c.height; ++y) edge = std::max({edge, int(alpha(0, y)), int(alpha(c.width - 1, y))});
        EXPECT_LE(edge, 6) << c.art << ": the most opaque pixel on the frame's edge";
        cairo_destroy(cr);
        cairo_surface_destroy(s);
    }
}

}  // namespace
