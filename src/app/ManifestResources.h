// ManifestResources: registers the asset library "default" — the game's
// files listed in "manifest/default.json" under the program's folder — with
// the kit's asset system, and says which libraries the preloader loads.
//
// Depends on: kit assets and file system. Does not: read the manifest (the
// preloader loads it by name).
#pragma once

#include <vector>

#include "kit/assets/AssetLibrary.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace app {

class ManifestResources : public runtime::Object {
  HELIX_CLASS(ManifestResources)
 public:
  static std::vector<kit::AssetLibraryPtr> preloadLibraries;
  static std::vector<std::string> preloadLibraryNames;
  static void init(const runtime::Dynamic& config);
};

}  // namespace app
