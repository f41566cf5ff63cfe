// Whole-file reads and the folder of the running executable, where every
// game file lives.
//
// A read is bounded: a file larger than the limit of its kind
// (kit/system/FileLimits.h) is refused from its size, before it is read.
//
// Depends on: SDL2 (base path), FileLimits. Does not: write files, or
// resolve the working directory.
#pragma once

#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "kit/system/FileLimits.h"

namespace kit {

struct FileSystem {
  // The file's bytes; empty when it is missing or unreadable. A text error
  // naming the file, its size and the limit when it is larger than `limit`.
  static std::vector<uint8_t> readBytes(const std::string& path, const FileLimit& limit);
  // As above, with the limit its name gives (fileLimitFor).
  static std::vector<uint8_t> readBytes(const std::string& path) { return readBytes(path, fileLimitFor(path)); }
  // The file's text; empty when it is missing or unreadable; too large a
  // file is a text error, as for readBytes.
  static std::string readText(const std::string& path, const FileLimit& limit);
  static std::string readText(const std::string& path) { return readText(path, fileLimitFor(path)); }
  // A text error naming the file, `size` and the limit when `size` is above
  // it (for readers that open the file themselves).
  static void refuseOversized(const std::string& path, uint64_t size, const FileLimit& limit);
  static bool exists(const std::string& path);
  // What keeps the file at `path` from being read, in words that follow
  // its path ("is missing", "is a folder, not a file", "is empty", ...), or
  // "" when it is a plain file with bytes in it that can be opened.
  static std::string whyUnreadable(const std::string& path);
  // The absolute folder of the executable, ending in "/"; a text error
  // saying what failed when it cannot be found.
  static std::string executableFolder();
  // That error's words for a failed read of /proc/self/exe.
  static std::string whyNoExecutableFolder(const std::error_code& failure);
};

}  // namespace kit
