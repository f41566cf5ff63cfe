// make-art CONTENT_DIR GAME_DIR LIST_FILE: draws every sprite animation sheet
// ("assets/graphics/1x/sprite-<sprite>-<animation>.png", frames left to right,
// then top to bottom) and every background frame
// ("assets/graphics/1x/background-<id>-<frame>.png") from sprites.json and
// backgrounds.json, and lists the files it wrote in LIST_FILE.
#include "art/Painters.h"
#include "content/Content.h"
#include "content/FileList.h"

#include <cairo.h>

#include <iostream>

namespace {

const char* kScaleFolder = "assets/graphics/1x/";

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
    cairo_surface_flush(s.surface);
    std::string path = out.prepare(relative);
    if (cairo_surface_write_to_png(s.surface, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(path + ": cannot be written");
    out.add(relative);
}

void drawFrames(SurfaceGuard& s, const content::Json& art, int fw, int fh, int across, int frames) {
    for (int i = 0; i < frames; ++i) {
        cairo_save(s.cr);
        cairo_translate(s.cr, (i % across) * fw, (i / across) * fh);
        cairo_rectangle(s.cr, 0, 0, fw, fh);
        cairo_clip(s.cr);
        cairo_new_path(s.cr);
        art::paint(art, {s.cr, fw, fh, i, frames});
        cairo_restore(s.cr);
        if (cairo_status(s.cr) != CAIRO_STATUS_SUCCESS)
            throw art::ArtError("art", std::string("drawing failed: ") + cairo_status_to_string(cairo_status(s.cr)));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: make-art CONTENT_DIR GAME_DIR LIST_FILE\n";
        return 2;
    }
    content::Content c;
    try {
        c = content::loadContent(argv[1], content::Sprites | content::Backgrounds);
    } catch (const content::ContentError& e) {
        for (const auto& p : e.problems()) std::cerr << "content error: " << p << "\n";
        return 1;
    }
    content::FileList out(argv[2]);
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
                SurfaceGuard s(w, h);
                art::paint(b.art, {s.cr, w, h, k, b.numFrames});
                save(s, out, std::string(kScaleFolder) + "background-" + std::to_string(b.id) + "-" + std::to_string(k) + ".png");
            }
        }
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
