// Whole-file reads and the folder of the running executable, where every
// game file lives.
//
// Depends on: SDL2 (base path). Does not: write files, or resolve the
// working directory.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kit {

struct FileSystem {
  // The file's bytes; empty when it is missing or unreadable.
  static std::vector<uint8_t> readBytes(const std::string& path);
  // The file's text; empty when it is missing or unreadable.
  static std::string readText(const std::string& path);
  static bool exists(const std::string& path);
  // The absolute folder of the executable, ending in "/".
  static std::string executableFolder();
};

}  // namespace kit
