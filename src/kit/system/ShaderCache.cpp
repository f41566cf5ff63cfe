/*
 * Finds the folder Mesa would put its shader cache in, tests whether it can be written and has
 * enough free room, and switches the cache off through the environment when it does not. The
 * folder search feeds the test, and the test's text is both the decision and the reason printed:
 * an empty string means the cache stays on.
 */
#include "kit/system/ShaderCache.h"

#include <pwd.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace kit::shader_cache {

namespace {

std::string environment(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? std::string(value) : std::string();
}

// The folder itself, or the nearest parent that exists (Mesa makes the
// missing ones on the same filesystem).
std::filesystem::path nearestExisting(std::filesystem::path folder) {
  std::error_code failed;
  while (!folder.empty() && !std::filesystem::exists(folder, failed)) {
    const auto parent = folder.parent_path();
    // The root is its own parent, so without this stop a failing existence check there would loop
    // for good; a relative path shrinks to empty instead.
    if (parent == folder) break;
    folder = parent;
  }
  return folder;
}

}  // namespace

std::string folderMesaUses() {
  for (const char* name : {"MESA_SHADER_CACHE_DIR", "MESA_GLSL_CACHE_DIR", "XDG_CACHE_HOME"})
    if (std::string folder = environment(name); !folder.empty()) return folder;
  // Mesa takes the home folder from the password database, not $HOME.
  if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && *user->pw_dir)
    return std::string(user->pw_dir) + "/.cache";
  return "";
}

std::string problemWith(const std::string& folder) {
  if (folder.empty()) return "";
  const std::string existing = nearestExisting(folder).string();
  if (existing.empty()) return "";
  if (access(existing.c_str(), W_OK) != 0) return existing + " cannot be written";
  struct statvfs room {};
  if (statvfs(existing.c_str(), &room) != 0) return "";
  // Widened before multiplying so the product is 64-bit: 1000 free blocks of 4096 bytes give
  // 4096000, reported as 4000 KiB.
  const uint64_t free = static_cast<uint64_t>(room.f_bavail) * room.f_frsize;
  if (free < MIN_FREE_BYTES) return existing + " has only " + std::to_string(free / 1024) + " KiB free";
  return "";
}

void turnOffWhereUnwritable() {
  if (!environment("MESA_SHADER_CACHE_DISABLE").empty()) return;
  const std::string problem = problemWith(folderMesaUses());
  if (problem.empty()) return;
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  std::fprintf(stderr, "The GL shader cache is off: %s.\n", problem.c_str());
}

}  // namespace kit::shader_cache
