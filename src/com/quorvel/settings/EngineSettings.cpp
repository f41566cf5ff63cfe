#include "com/quorvel/settings/EngineSettings.h"

namespace quorvel::settings {

std::string EngineSettings::graphicsPath(const std::string& file) {
  return "assets/graphics/" + s.IMG_BASE + "/" + file;
}

}  // namespace quorvel::settings
