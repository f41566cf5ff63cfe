// Utils: the engine's static helpers. This part reads the game's text
// files, which live beside the executable.
//
// Depends on: kit (file reads). Does not: cache files.
#pragma once

#include <string>

namespace quorvel::utils {

class Utils {
 public:
  // The text of a file under the executable's folder; empty when missing.
  static std::string getConfigText(const std::string& path);
  static void resetStatics();
};

}  // namespace quorvel::utils
