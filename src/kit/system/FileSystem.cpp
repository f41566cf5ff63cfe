#include "kit/system/FileSystem.h"

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace kit {

std::vector<uint8_t> FileSystem::readBytes(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FileSystem::readText(const std::string& path) {
  const auto bytes = readBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

bool FileSystem::exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

std::string FileSystem::executableFolder() {
  static const std::string folder = [] {
    std::string result;
    if (char* base = SDL_GetBasePath()) {
      result = base;
      SDL_free(base);
    } else {
      std::error_code ec;
      result = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
    }
    if (result.empty() || result.back() != '/') result += '/';
    return result;
  }();
  return folder;
}

}  // namespace kit
