// make-scn SCENE_JSON GAME_DIR: writes the scene's tile file
// "assets/data/scene-<id>.scn" under GAME_DIR. Only the scene's own file is
// read, so a change to one scene rebuilds only its tile file.
#include "content/Content.h"
#include "content/FileList.h"
#include "content/ScnWriter.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make-scn SCENE_JSON GAME_DIR\n";
        return 2;
    }
    try {
        content::Scene scene = content::loadScene(argv[1]);
        content::FileList out(argv[2]);
        std::vector<std::uint8_t> bytes = content::buildSceneTileFile(scene);
        out.write("assets/data/scene-" + std::to_string(scene.id) + ".scn", bytes);
    } catch (const content::ContentError& e) {
        for (const auto& p : e.problems()) std::cerr << "content error: " << p << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "make-scn: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
