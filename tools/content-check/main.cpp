// content-check CONTENT_DIR NEEDS_FILE STAMP: fails with one line per problem
// (file, field, message) when the game's content is inconsistent; on success
// writes STAMP so the build knows the check passed.
#include "content/Check.h"
#include "content/Content.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: content-check CONTENT_DIR NEEDS_FILE STAMP\n";
        return 2;
    }
    std::vector<std::string> problems;
    try {
        content::Content c = content::loadContent(argv[1]);
        problems = content::checkContent(c);
        std::ifstream in(argv[2]);
        content::Json needs;
        try {
            needs = content::Json::parse(in);
        } catch (const std::exception& e) {
            std::cerr << argv[2] << ": not valid JSON: " << e.what() << "\n";
            return 1;
        }
        for (auto& p : content::checkScriptNeeds(c, needs)) problems.push_back(std::move(p));
    } catch (const content::ContentError& e) {
        problems = e.problems();
    }
    if (!problems.empty()) {
        for (const auto& p : problems) std::cerr << "content error: " << p << "\n";
        std::cerr << problems.size() << " problem(s) in " << argv[1] << "\n";
        return 1;
    }
    std::ofstream(argv[3]) << "content checked\n";
    return 0;
}
