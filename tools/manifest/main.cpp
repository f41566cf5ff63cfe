// make-manifest GAME_DIR OUTPUT LIST_FILE...: writes the asset manifest
// "manifest/default.json" of the library "default" from the lists of files
// the content tools installed (one path a line, relative to GAME_DIR). Each
// listed file must exist; its type follows from its folder and extension.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

namespace {

// Merges the given file lists into one sorted JSON manifest, with an id, path and type for each
// asset. main checks every line of every list before it writes anything, so a rejected entry
// leaves an existing manifest untouched. assetType chooses the type from the path alone, without
// opening the file.
std::string assetType(const std::string& path) {
    auto ends = [&](const char* s) {
        std::string e(s);
        // The size test comes first because the subtraction would wrap around for a path shorter
        // than the ending.
        return path.size() >= e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0;
    };
    if (ends(".png")) return "image";
    // rfind with position 0 can match only at the start, so this is a prefix test.
    if (ends(".ogg")) return path.rfind("assets/music/", 0) == 0 ? "music" : "sound";
    if (ends(".fnt") || ends(".json") || ends(".txt") || ends(".xml") || ends(".glsl") || ends(".frag") || ends(".vert"))
        return "text";
    if (ends(".ttf") || ends(".otf")) return "font";
    return "binary";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: make-manifest GAME_DIR OUTPUT LIST_FILE...\n";
        return 2;
    }
    std::filesystem::path game(argv[1]);
    // The set drops paths named by more than one list and sorts the rest, so the order of the
    // lists does not affect the output.
    std::set<std::string> files;
    for (int i = 3; i < argc; ++i) {
        std::ifstream in(argv[i]);
        if (!in) {
            std::cerr << "make-manifest: " << argv[i] << ": cannot be read\n";
            return 1;
        }
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) continue;
            // An absolute path must be refused here, since joining it to game below would discard
            // the game folder. Two dots are refused anywhere, even inside a file name.
            if (line.find("..") != std::string::npos || line.front() == '/') {
                std::cerr << "make-manifest: " << argv[i] << ": " << line << ": not a path inside the game folder\n";
                return 1;
            }
            // A directory fails this test too.
            if (!std::filesystem::is_regular_file(game / line)) {
                std::cerr << "make-manifest: " << argv[i] << ": " << line << ": listed but not installed\n";
                return 1;
            }
            files.insert(line);
        }
    }
    nlohmann::ordered_json manifest;
    manifest["libraries"]["default"]["rootPath"] = "";
    // Set explicitly so that empty lists give [] and not a missing key.
    manifest["assets"] = nlohmann::ordered_json::array();
    for (const auto& f : files)
        manifest["assets"].push_back({{"id", f}, {"path", f}, {"type", assetType(f)}});
    std::filesystem::path out(argv[2]);
    std::filesystem::create_directories(out.parent_path());
    std::ofstream(out) << manifest.dump(1) << "\n";
    return 0;
}
