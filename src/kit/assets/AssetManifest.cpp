/*
 * Turns manifest text into an ordered map from identifier to path and type. readAssetManifest
 * parses the text, then walks the list once and has pathProblem judge a path before its entry is
 * stored. The first bad entry throws, so a refused manifest gives the caller no entries.
 */
#include "kit/assets/AssetManifest.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "kit/JsonText.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace kit {

namespace {

// Why a manifest path would lead outside the game folder, or "" when it
// stays inside. Checked on the text alone: a symbolic link inside the
// install (the whole install folder linked elsewhere, say) keeps working.
std::string pathProblem(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) return "holds a NUL character";
  if (path.front() == '/') return "is absolute";
  // Whole segments are compared, not substrings: "a/../b" is cut into "a" and then "..", which is
  // refused, while "..a" passes.
  size_t start = 0;
  while (start <= path.size()) {
    const size_t end = std::min(path.find('/', start), path.size());
    if (path.substr(start, end - start) == "..") return "has a \"..\" segment";
    start = end + 1;
  }
  return "";
}

}  // namespace

AssetManifestEntries readAssetManifest(std::string_view text, const std::string& manifestPath) {
  const nlohmann::json json = parseJsonText(text, "Asset manifest " + manifestPath);
  if (!json.is_object() || !json.contains("assets") || !json["assets"].is_array())
    runtime::throwText("Asset manifest " + manifestPath + " has no \"assets\" list");
  AssetManifestEntries entries;
  // Counts places in the list from 0, not entries stored, so an error still points at the right
  // one after a repeated identifier.
  size_t index = 0;
  for (const auto& asset : json["assets"]) {
    if (!asset.is_object() || !asset.contains("path") || !asset["path"].is_string())
      runtime::throwText("Asset manifest " + manifestPath + ": entry " + std::to_string(index) + " has no path");
    const std::string path = asset["path"].get<std::string>();
    if (const std::string problem = pathProblem(path); !problem.empty())
      runtime::throwText("Asset manifest " + manifestPath + ": entry " + std::to_string(index) + " has the path \"" +
                         runtime::escapeControls(path) + "\", which " + problem +
                         ": a path must stay inside the game folder");
    // An identifier that is not a string counts as absent and gives way to the path; it is no
    // error.
    const std::string id = asset.contains("id") && asset["id"].is_string() ? asset["id"].get<std::string>() : path;
    const std::string type =
        asset.contains("type") && asset["type"].is_string() ? asset["type"].get<std::string>() : "binary";
    entries[id] = AssetManifestEntry{path, type};
    ++index;
  }
  return entries;
}

}  // namespace kit
