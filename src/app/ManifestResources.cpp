/*
 * Points the asset system at the manifest of the library "default" and puts that library into one
 * of two lists: as an object when it is already registered, otherwise by name.
 * ApplicationMain::open calls init before it marks and loads what the lists hold, and init clears
 * both first, so a repeated call leaves no duplicates.
 */
#include "app/ManifestResources.h"

#include "kit/system/FileSystem.h"
#include "runtime/ClassBuilder.h"

namespace app {

using runtime::Dynamic;

HELIX_DEFINE_CLASS(ManifestResources, "ManifestResources", runtime::Object) {
  c.staticMethod("init", &ManifestResources::init)
      .staticProperty(
          "preloadLibraries",
          [] { return Dynamic::array(std::vector<Dynamic>(preloadLibraries.begin(), preloadLibraries.end())); },
          [](const Dynamic& v) {
            // Built aside and moved in whole at the end. Null empties the list, and items that are
            // not asset libraries are left out.
            std::vector<kit::AssetLibraryPtr> libraries;
            if (!v.isNull())
              for (const auto& item : v.asArray().items)
                if (auto library = item.as<kit::AssetLibrary>()) libraries.push_back(library);
            preloadLibraries = std::move(libraries);
          })
      .staticProperty(
          "preloadLibraryNames",
          [] { return Dynamic::array(std::vector<Dynamic>(preloadLibraryNames.begin(), preloadLibraryNames.end())); },
          [](const Dynamic& v) {
            std::vector<std::string> names;
            if (!v.isNull())
              for (const auto& item : v.asArray().items)
                if (!item.isNull()) names.push_back(item.toString());
            preloadLibraryNames = std::move(names);
          });
}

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
  // The root is joined as it stands, so it has to end with a separator: "game/" gives
  // "game/manifest/default.json".
  kit::Assets::libraryPaths()["default"] = root + "manifest/default.json";
  if (auto library = kit::Assets::getLibrary("default"))
    preloadLibraries.push_back(library);
  else
    preloadLibraryNames.push_back("default");
}

}  // namespace app
