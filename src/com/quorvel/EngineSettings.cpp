/*
 * Builds image paths: base "2x" and file "a.png" give "assets/graphics/2x/a.png".
 */
#include "com/quorvel/EngineSettings.h"

namespace quorvel {

std::string EngineSettings::graphicsPath(const std::string& file) {
  return "assets/graphics/" + s.IMG_BASE + "/" + file;
}

}  // namespace quorvel
