/*
 * Reads whole files into memory under a size limit, explains why a file cannot be read, and finds
 * the folder of the executable. The readers return nothing for a missing or unreadable file and
 * throw only for one that is too large, so a caller that needs the reason asks whyUnreadable
 * afterwards. The executable's folder is looked up once and kept for the rest of the run.
 */
#include "kit/system/FileSystem.h"

#include <SDL2/SDL.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <fstream>

#include "runtime/Error.h"

namespace kit {

void FileSystem::refuseOversized(const std::string& path, uint64_t size, const FileLimit& limit) {
  // A file of exactly the limit passes: with 4 MiB, 4194304 bytes are read and 4194305 are
  // refused.
  if (size <= limit.maxBytes) return;
  runtime::throwText(path + " is " + std::to_string(size) + " bytes, more than the " + std::to_string(limit.maxBytes) +
                     " bytes a " + limit.kind + " of the game may have");
}

std::vector<uint8_t> FileSystem::readBytes(const std::string& path, const FileLimit& limit) {
  std::error_code ec;
  // The error_code form returns false where the other would throw. Folders, pipes and devices end
  // here too, before an open that could block.
  if (!std::filesystem::is_regular_file(path, ec)) return {};
  // The size is checked before anything is read: a damaged or hostile file
  // of gigabytes must not be held in memory to be refused.
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) return {};
  refuseOversized(path, size, limit);
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  // At most the size checked is read, should the file grow meanwhile.
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file that shrank since it was measured gives fewer bytes than asked for; the cut removes the
  // zeros left at the end.
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

std::string FileSystem::readText(const std::string& path, const FileLimit& limit) {
  const auto bytes = readBytes(path, limit);
  return std::string(bytes.begin(), bytes.end());
}

// Goes from the broadest cause to the narrowest, and the first that fits is returned. Size limits
// are not looked at, so a file that gets "" here can still be refused by readBytes.
std::string FileSystem::whyUnreadable(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);
  // Comes before the test of ec, which may be set for a missing file as well.
  if (status.type() == fs::file_type::not_found) return "is missing";
  if (ec) return "cannot be reached: " + ec.message();
  if (status.type() == fs::file_type::directory) return "is a folder, not a file";
  if (status.type() != fs::file_type::regular) return "is not a plain file (a pipe, a device or a socket)";
  if (std::ifstream(path, std::ios::binary).fail())
    return "cannot be opened: " + std::generic_category().message(errno);
  // file_size has to run before ec is read, as it sets ec; a failed call is not reported as an
  // empty file.
  if (fs::file_size(path, ec) == 0 && !ec) return "is empty";
  return "";
}

bool FileSystem::exists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

std::string FileSystem::whyNoExecutableFolder(const std::error_code& failure) {
  std::string why = "The game cannot find its own folder, where all its files are: /proc/self/exe cannot be read (" +
                    failure.message() + ")";
  if (failure == std::errc::no_such_file_or_directory) why += ": /proc is not mounted";
  if (failure == std::errc::filename_too_long)
    why += ": the folder's path is longer than the " + std::to_string(PATH_MAX) + " bytes this system allows";
  return why;
}

std::string FileSystem::executableFolder() {
  // If this throws, the static stays unset and the next call tries again.
  static const std::string folder = [] {
    std::string result;
    if (char* base = SDL_GetBasePath()) {
      result = base;
      SDL_free(base);
    } else {
      std::error_code ec;
      result = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string();
      // Every file of the game is found from here: guessing "/" would call
      // each of them missing.
      if (ec || result.empty()) runtime::throwText(whyNoExecutableFolder(ec));
    }
    // Callers can append a relative name directly, whichever of the two sources gave the folder.
    if (result.empty() || result.back() != '/') result += '/';
    return result;
  }();
  return folder;
}

}  // namespace kit
