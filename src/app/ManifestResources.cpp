#include "app/ManifestResources.h"

#include "kit/system/FileSystem.h"

namespace app {

std::vector<kit::AssetLibraryPtr> ManifestResources::preloadLibraries;
std::vector<std::string> ManifestResources::preloadLibraryNames;

void ManifestResources::init(const runtime::Dynamic& config) {
  preloadLibraries.clear();
  preloadLibraryNames.clear();
  runtime::Dynamic rootPath;
  if (!config.isNull()) {
    const runtime::Dynamic value = config.get("rootPath");
    if (!value.isNull()) rootPath = value.toString();
  }
  const std::string root = rootPath.isNull() ? kit::FileSystem::executableFolder() : rootPath.asString();
  kit::Assets::defaultRootPath = root;
  kit::Assets::libraryPaths()["default"] = root + "manifest/default.json";
  if (auto library = kit::Assets::getLibrary("default"))
    preloadLibraries.push_back(library);
  else
    preloadLibraryNames.push_back("default");
}

}  // namespace app
