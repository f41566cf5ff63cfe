// The art tool's painters: a wrong parameter names its field, so the build
// message can point at the content that needs fixing.
#include "art/Painters.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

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
    };
    for (const auto& c : cases) EXPECT_THAT(paintError(art::Json::parse(c.art)), HasSubstr(c.expected)) << c.art;
}

TEST(Painters, AGoodParameterSetDrawsWithoutError) {
    EXPECT_EQ(paintError(art::Json::parse(R"({"painter": "dna", "color": "Green", "cut": true})")), "");
}

}  // namespace
