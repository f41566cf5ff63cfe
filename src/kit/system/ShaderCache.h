// Mesa's on-disk shader cache, turned off where it cannot be written.
//
// Mesa maps its cache index into memory from a file it makes in the cache
// folder; on a filesystem without room for it (a full home disk), the first
// write to the mapping kills the process with SIGBUS, inside the driver. So
// before the first GL context is made, the folder Mesa would use is looked
// at (as Mesa finds it: MESA_SHADER_CACHE_DIR, then XDG_CACHE_HOME, then
// ~/.cache), and the cache is switched off by Mesa's own setting
// (MESA_SHADER_CACHE_DISABLE=true) when that filesystem cannot be written
// or has too little room. A cache off only costs compile time.
//
// Depends on: POSIX (statvfs, the password database). Does not: touch the
// cache itself, or override a MESA_SHADER_CACHE_DISABLE the user set.
#pragma once

#include <cstdint>
#include <string>

namespace kit::shader_cache {

// Free room below which the cache is switched off: the index alone takes
// over a megabyte, and cached programs come on top.
inline constexpr uint64_t MIN_FREE_BYTES = 32ull << 20;

// Why the cache in `folder` (or its nearest existing parent) cannot be
// used, or "" when it can.
std::string problemWith(const std::string& folder);
// The folder Mesa would keep its cache in.
std::string folderMesaUses();
// Must run before any thread reads the environment and before the first GL
// context: sets MESA_SHADER_CACHE_DISABLE when the cache cannot be used,
// and says why on standard error.
void turnOffWhereUnwritable();

}  // namespace kit::shader_cache
