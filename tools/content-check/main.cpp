// content-check CONTENT_DIR NEEDS_FILE CONFIG_FILE STAMP: fails with one line
// per problem (file, field, message) when the game's content is inconsistent
// or lacks what the scripts need of it and of the configuration; on success
// writes STAMP so the build knows the check passed.
#include "ScreenLayout.h"
#include "content/Check.h"
#include "content/Content.h"

#include <fstream>
#include <iostream>
#include <utility>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::cerr << "usage: content-check CONTENT_DIR NEEDS_FILE CONFIG_FILE STAMP\n";
        return 2;
    }
    std::vector<std::string> problems;
    try {
        content::Content c = content::loadContent(argv[1]);
        problems = content::checkContent(c);
        content::Json needs, config;
        for (auto [path, json] : {std::pair{argv[2], &needs}, std::pair{argv[3], &config}}) {
            std::ifstream in(path);
            try {
                *json = content::Json::parse(in);
            } catch (const std::exception& e) {
                std::cerr << path << ": not valid JSON: " << e.what() << "\n";
                return 1;
            }
        }
        for (auto& p : content::checkScriptNeeds(c, needs, config)) problems.push_back(std::move(p));
        for (auto& p : content::checkScreenLayouts(c, needs, content::fontMetrics(c), config)) problems.push_back(std::move(p));
    } catch (const content::ContentError& e) {
        problems = e.problems();
    }
    if (!problems.empty()) {
        for (const auto& p : problems) std::cerr << "content error: " << p << "\n";
        std::cerr << problems.size() << " problem(s) in " << argv[1] << "\n";
        return 1;
    }
    std::ofstream(argv[4]) << "content checked\n";
    return 0;
}
