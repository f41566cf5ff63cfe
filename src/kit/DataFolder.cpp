/*
 * Picks the user's data folder from the environment, then the password database, with the
 * temporary folder as the last resort when no home is found.
 */
#include "kit/DataFolder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace kit {

std::filesystem::path userDataFolder() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && *xdg && std::filesystem::path(xdg).is_absolute()) return xdg;
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* entry = getpwuid(getuid());
    home = entry ? entry->pw_dir : nullptr;
  }
  if (!home || !*home) return std::filesystem::temp_directory_path();
  return std::filesystem::path(home) / ".local" / "share";
}

}  // namespace kit
