// Output helpers shared by the content tools: writing a file (making its
// folder) and the list of files a tool produced, one path a line, relative to
// the game folder, which the manifest tool reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content {

class FileList {
public:
    explicit FileList(std::string gameDir) : gameDir_(std::move(gameDir)) {}
    // Full path for `relative` under the game folder, with its folder made.
    std::string prepare(const std::string& relative);
    // Writes `bytes` to `relative` under the game folder and records it.
    void write(const std::string& relative, const std::vector<std::uint8_t>& bytes);
    void write(const std::string& relative, const std::string& text);
    // Records a file that the caller wrote itself at prepare(relative).
    void add(const std::string& relative) { files_.push_back(relative); }
    // Writes the list (throws std::runtime_error on failure).
    void save(const std::string& listPath) const;
    const std::vector<std::string>& files() const { return files_; }

private:
    std::string gameDir_;
    std::vector<std::string> files_;
};

}  // namespace content
