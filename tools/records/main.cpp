// make-records CONTENT_DIR GAME_DIR LIST_FILE: writes the engine's record
// files "assets/data/game.vrk", "scenes.vrk", "resources.vrk",
// "behaviors.vrk" and "scene-<id>.vrk" for every scene from the content.
#include "RecordCompiler.h"
#include "content/FileList.h"

#include <iostream>

// Loads the content, compiles each record file in memory and hands the bytes to a FileList, which
// writes them under GAME_DIR. Exit code 2 means wrong arguments, and 1 means bad content or a
// failure while compiling or writing.
int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: make-records CONTENT_DIR GAME_DIR LIST_FILE\n";
        return 2;
    }
    content::Content c;
    try {
        c = content::loadContent(argv[1]);
    } catch (const content::ContentError& e) {
        // One ContentError can carry several problems, so all of them are printed in a single run.
        for (const auto& p : e.problems()) std::cerr << "content error: " << p << "\n";
        return 1;
    }
    content::FileList out(argv[2]);
    try {
        out.write("assets/data/game.vrk", records::compileGame(c));
        out.write("assets/data/scenes.vrk", records::compileSceneList(c));
        out.write("assets/data/resources.vrk", records::compileResources(c));
        out.write("assets/data/behaviors.vrk", records::compileBehaviors(c));
        for (const auto& [id, scene] : c.scenes)
            out.write("assets/data/scene-" + std::to_string(id) + ".vrk", records::compileScene(c, scene));
        // The list is saved last, so an exception from any earlier step leaves it unsaved.
        out.save(argv[3]);
    } catch (const std::exception& e) {
        std::cerr << "make-records: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
