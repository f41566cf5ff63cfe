// Output helpers; see FileList.h.
#include "FileList.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace content {

// Places tool output under the game folder and keeps the list of what was written. Both write
// overloads take the path from prepare, which makes its folder, and finish through add, so save
// lists the files in the order in which they were recorded.
std::string FileList::prepare(const std::string& relative) {
    std::filesystem::path p = std::filesystem::path(gameDir_) / relative;
    std::filesystem::create_directories(p.parent_path());
    return p.string();
}

void FileList::write(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
    std::string path = prepare(relative);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Throwing before add keeps a file that could not be written off the list.
    if (!out) throw std::runtime_error(path + ": cannot be written");
    add(relative);
}

void FileList::write(const std::string& relative, const std::string& text) {
    write(relative, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void FileList::save(const std::string& listPath) const {
    std::filesystem::path p(listPath);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    std::ofstream out(listPath);
    for (const auto& f : files_) out << f << "\n";
    if (!out) throw std::runtime_error(listPath + ": cannot be written");
}

}  // namespace content
