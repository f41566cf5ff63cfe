// make-fonts CONTENT_DIR GAME_DIR LIST_FILE: renders every font of fonts.json
// into "assets/graphics/1x/font-<id>.fnt" with its page "font-<id>.png", and
// the default font into "assets/graphics/default-font.fnt" and ".png".
#include "BitmapFontBuilder.h"
#include "content/Content.h"
#include "content/FileList.h"

#include <fstream>
#include <iostream>

namespace {

// Builds the default font and then each listed font from the loaded content, writing a page image
// and a description for each. build translates one content entry into a FontStyle, and main passes
// the same FileList to every call, saving it only after all fonts succeed. An exception from any
// of them skips the save and ends the program with 1.
void build(const content::Font& f, content::FileList& out, const std::string& folder, const std::string& stem) {
    fonts::FontStyle style;
    style.faceFile = std::string("/usr/share/fonts/truetype/dejavu/") + f.face;
    // Cuts at the first dot, so DejaVuSans.ttf becomes DejaVuSans; a name without a dot is kept
    // whole.
    style.faceName = f.face.substr(0, f.face.find('.'));
    style.size = f.size;
    style.colour = f.color;
    style.outlineColour = f.outlineColor;
    style.outline = f.outline;
    style.letterSpacing = f.letterSpacing;
    // The description gets the bare page name, without the folder.
    fonts::BuiltFont built = fonts::buildFont(style, stem + ".png");
    fonts::writePage(built, out.prepare(folder + stem + ".png"));
    // Reached only if writePage did not throw, so a failed page is not added.
    out.add(folder + stem + ".png");
    out.write(folder + stem + ".fnt", built.description);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: make-fonts CONTENT_DIR GAME_DIR LIST_FILE\n";
        return 2;
    }
    content::Content c;
    try {
        c = content::loadContent(argv[1], content::Fonts);
    } catch (const content::ContentError& e) {
        // One ContentError can carry several problems; each gets its own line.
        for (const auto& p : e.problems()) std::cerr << "content error: " << p << "\n";
        return 1;
    }
    content::FileList out(argv[2]);
    std::size_t i = 0;
    try {
        build(c.defaultFont, out, "assets/graphics/", "default-font");
        for (; i < c.fonts.size(); ++i) build(c.fonts[i], out, "assets/graphics/1x/", "font-" + std::to_string(c.fonts[i].id));
        out.save(argv[3]);
    } catch (const std::exception& e) {
        std::cerr << "content error: fonts.json: fonts[" << i << "].face: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
