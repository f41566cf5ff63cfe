// make-art CONTENT_DIR GAME_DIR LIST_FILE: draws every sprite animation sheet
// ("assets/graphics/1x/sprite-<sprite>-<animation>.png", frames left to right,
// then top to bottom) and every background frame
// ("assets/graphics/1x/background-<id>-<frame>.png") from sprites.json and
// backgrounds.json, the on-screen joystick's base and knob at each asset
// scale ("assets/data/outer-joystick.png", "inner-joystick@2x.png", ...), and
// lists the files it wrote in LIST_FILE.
#include "art/Painters.h"
#include "content/Content.h"
#include "content/FileList.h"

#include <cairo.h>

#include <iostream>

namespace {

const char* kScaleFolder = "assets/graphics/1x/";

// Frees the surface and context even when a painter throws. Members are initialised in declaration
// order, so surface must stay declared before cr, which is created from it. A copy would release
// both twice; pass it by reference.
struct SurfaceGuard {
    cairo_surface_t* surface;
    cairo_t* cr;
    SurfaceGuard(int w, int h)
        : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h)), cr(cairo_create(surface)) {}
    ~SurfaceGuard() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
};

void save(SurfaceGuard& s, content::FileList& out, const std::string& relative) {
    // Completes any pending drawing before the pixels are read.
    cairo_surface_flush(s.surface);
    std::string path = out.prepare(relative);
    if (cairo_surface_write_to_png(s.surface, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(path + ": cannot be written");
    // Listed only after a successful write, so the list does not name a file that failed.
    out.add(relative);
}

void drawFrames(SurfaceGuard& s, const content::Json& art, int fw, int fh, int across, int frames) {
    for (int i = 0; i < frames; ++i) {
        cairo_save(s.cr);
        // With 4 frames across, each 64 by 48, frame 6 lands in column 2, row 1, at (128, 48). The
        // enclosing save and restore stop the offsets and clips from piling up.
        cairo_translate(s.cr, (i % across) * fw, (i / across) * fh);
        cairo_rectangle(s.cr, 0, 0, fw, fh);
        // Cuts off what a painter draws beyond its frame, which would otherwise show in the
        // neighbouring frame.
        cairo_clip(s.cr);
        cairo_new_path(s.cr);
        art::paint(art, {s.cr, fw, fh, i, frames});
        cairo_restore(s.cr);
        // A cairo context keeps its first error and ignores later drawing, so one check after each
        // frame is enough to catch a failure anywhere in it.
        if (cairo_status(s.cr) != CAIRO_STATUS_SUCCESS)
            throw art::ArtError("art", std::string("drawing failed: ") + cairo_status_to_string(cairo_status(s.cr)));
    }
}

// The engine's on-screen joystick takes its base and knob from these files;
// the knob can move by half its own width from the centre.
void drawJoystickImages(content::FileList& out) {
    struct Scale {
        const char* suffix;
        double factor;
    };
    const Scale scales[] = {{".png", 1}, {"@1.5x.png", 1.5}, {"@2x.png", 2}, {"@4x.png", 4}};
    for (const Scale& scale : scales) {
        for (bool outer : {true, false}) {
            const int size = static_cast<int>((outer ? 128 : 56) * scale.factor);
            SurfaceGuard s(size, size);
            const double r = size * 0.5, line = 3 * scale.factor;
            cairo_arc(s.cr, r, r, r - line * 0.5, 0, 2 * 3.141592653589793);
            cairo_set_source_rgba(s.cr, outer ? 0.2 : 0.85, outer ? 0.3 : 0.9, outer ? 0.4 : 0.95, outer ? 0.35 : 0.9);
            // Keeps the circle as the current path for the stroke below.
            cairo_fill_preserve(s.cr);
            cairo_set_source_rgba(s.cr, 1, 1, 1, 0.8);
            cairo_set_line_width(s.cr, line);
            cairo_stroke(s.cr);
            save(s, out, std::string("assets/data/") + (outer ? "outer" : "inner") + "-joystick" + scale.suffix);
        }
    }
}

}  // namespace

// Returns 2 for wrong usage, 1 for faulty content or a failed run and 0 on success.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: make-art CONTENT_DIR GAME_DIR LIST_FILE\n";
        return 2;
    }
    content::Content c;
    try {
        // The content is loaded before anything is drawn, so its problems are reported together
        // and no picture is started.
        c = content::loadContent(argv[1], content::Sprites | content::Backgrounds);
    } catch (const content::ContentError& e) {
        for (const auto& p : e.problems()) std::cerr << "content error: " << p << "\n";
        return 1;
    }
    content::FileList out(argv[2]);
    // Set before each item and put in front of an ArtError's field, giving a full path such as
    // "sprites.json: [0].animations[1].art.kind".
    std::string where;
    try {
        for (std::size_t i = 0; i < c.sprites.size(); ++i) {
            const content::Sprite& sprite = c.sprites[i];
            for (std::size_t k = 0; k < sprite.animations.size(); ++k) {
                const content::Animation& a = sprite.animations[k];
                where = "sprites.json: [" + std::to_string(i) + "].animations[" + std::to_string(k) + "].";
                SurfaceGuard s(a.sheetWidth(), a.sheetHeight());
                drawFrames(s, a.art, a.frameWidth, a.frameHeight, a.across, a.numFrames);
                save(s, out, std::string(kScaleFolder) + "sprite-" + std::to_string(sprite.id) + "-" + std::to_string(a.id) + ".png");
            }
        }
        for (std::size_t i = 0; i < c.backgrounds.size(); ++i) {
            const content::Background& b = c.backgrounds[i];
            where = "backgrounds.json: [" + std::to_string(i) + "].";
            int w = b.art.value("width", 1024), h = b.art.value("height", 520);
            for (int k = 0; k < b.numFrames; ++k) {
                // Unlike an animation, whose frames share one sheet, each background frame gets
                // its own surface and file.
                SurfaceGuard s(w, h);
                art::paint(b.art, {s.cr, w, h, k, b.numFrames});
                save(s, out, std::string(kScaleFolder) + "background-" + std::to_string(b.id) + "-" + std::to_string(k) + ".png");
            }
        }
        where = "joystick images: ";
        drawJoystickImages(out);
        // Saved last, so a run that stops on an error does not reach it.
        out.save(argv[3]);
    } catch (const art::ArtError& e) {
        std::cerr << "content error: " << where << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "make-art: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
