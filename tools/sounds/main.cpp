// make-sounds CONTENT_DIR GAME_DIR LIST_FILE: synthesises every sound of
// sounds.json and encodes it as Ogg Vorbis: streamed sounds into
// "assets/music/sound-<id>.ogg", the others into "assets/sfx/sound-<id>.ogg".
#include "OggWriter.h"
#include "Synth.h"
#include "content/Content.h"
#include "content/FileList.h"

#include <iostream>

// Takes the sounds one at a time in list order: recipe to samples, samples to an Ogg file, then
// the file's path to the list. The list is saved only after the whole loop succeeds, so an unknown
// recipe or an exception returns 1 without reaching the save. Wrong usage returns 2.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: make-sounds CONTENT_DIR GAME_DIR LIST_FILE\n";
        return 2;
    }
    content::Content c;
    try {
        c = content::loadContent(argv[1], content::Sounds);
    } catch (const content::ContentError& e) {
        for (const auto& p : e.problems()) std::cerr << "content error: " << p << "\n";
        return 1;
    }
    content::FileList out(argv[2]);
    try {
        for (std::size_t i = 0; i < c.sounds.size(); ++i) {
            const content::Sound& s = c.sounds[i];
            // A synth that is not an object falls back to an empty kind and zero seconds.
            std::string kind = s.synth.is_object() ? s.synth.value("kind", "") : "";
            double seconds = s.synth.is_object() ? s.synth.value("seconds", 0.0) : 0.0;
            std::vector<float> samples;
            if (!sounds::synthesise(kind, seconds, samples)) {
                std::cerr << "content error: sounds.json: [" << i << "].synth.kind: unknown sound recipe \"" << kind
                          << "\" (snip, escape, freeze, fanfare, music)\n";
                return 1;
            }
            // Id 7 with stream set gives "assets/music/sound-7.ogg". Sounds sharing both id and
            // stream flag would get the same path.
            std::string relative = std::string(s.stream ? "assets/music/" : "assets/sfx/") + "sound-" + std::to_string(s.id) + ".ogg";
            sounds::writeOggVorbis(samples, sounds::kSampleRate, out.prepare(relative));
            out.add(relative);
        }
        out.save(argv[3]);
    } catch (const std::exception& e) {
        std::cerr << "make-sounds: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
