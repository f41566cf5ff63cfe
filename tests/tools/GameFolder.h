// Where the tests find the built game folder and the project's content.
#pragma once

#include "content/Content.h"

#include <string>

namespace toolstest {

inline std::string gameDir() { return HELIX_GAME_DIR; }
inline std::string contentDir() { return std::string(HELIX_PROJECT_DIR) + "/content"; }
inline std::string needsFile() { return std::string(HELIX_PROJECT_DIR) + "/tools/script-needs.json"; }
inline std::string configFile() { return std::string(HELIX_PROJECT_DIR) + "/config/game-config.json"; }

// The project's content, read once.
const content::Content& projectContent();

}  // namespace toolstest
