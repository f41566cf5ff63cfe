// The list of files of an asset manifest, read from the manifest's JSON
// text: {"assets": [{"id": ..., "path": ..., "type": ...}]}. An entry
// without an identifier is known by its path, one without a type is
// "binary", and a later entry with an identifier already listed replaces
// the earlier one in its place. Paths stay inside the game folder: an
// absolute path, a ".." segment or a NUL character is refused.
//
// Depends on: JsonText, tsl::ordered_map. Does not: read files or resolve
// paths (AssetLibrary does both).
#pragma once

#include <string>
#include <string_view>

#include <tsl/ordered_map.h>

namespace kit {

struct AssetManifestEntry {
  std::string path;
  std::string type;
};
using AssetManifestEntries = tsl::ordered_map<std::string, AssetManifestEntry>;

// The entries by identifier, in the manifest's order. A text error naming
// `manifestPath` when the text is not JSON, nests too deeply, has no
// "assets" list, an entry without a path, or a path that would leave the
// game folder.
AssetManifestEntries readAssetManifest(std::string_view text, const std::string& manifestPath);

}  // namespace kit
