#include "kit/assets/AssetManifest.h"

#include <nlohmann/json.hpp>

#include "kit/JsonText.h"
#include "runtime/Error.h"

namespace kit {

AssetManifestEntries readAssetManifest(std::string_view text, const std::string& manifestPath) {
  const nlohmann::json json = parseJsonText(text, "Asset manifest " + manifestPath);
  if (!json.is_object() || !json.contains("assets") || !json["assets"].is_array())
    runtime::throwText("Asset manifest " + manifestPath + " has no \"assets\" list");
  AssetManifestEntries entries;
  size_t index = 0;
  for (const auto& asset : json["assets"]) {
    if (!asset.is_object() || !asset.contains("path") || !asset["path"].is_string())
      runtime::throwText("Asset manifest " + manifestPath + ": entry " + std::to_string(index) + " has no path");
    const std::string path = asset["path"].get<std::string>();
    const std::string id = asset.contains("id") && asset["id"].is_string() ? asset["id"].get<std::string>() : path;
    const std::string type =
        asset.contains("type") && asset["type"].is_string() ? asset["type"].get<std::string>() : "binary";
    entries[id] = AssetManifestEntry{path, type};
    ++index;
  }
  return entries;
}

}  // namespace kit
