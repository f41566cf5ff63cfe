// AssetLibrary and Assets: the game's files by identifier, as listed in an
// asset manifest, and the registry of libraries by name.
//
// The manifest is our own JSON: {"libraries": {"<name>": {"rootPath": ""}},
// "assets": [{"id": ..., "path": ..., "type": "image" | "text" | "binary" |
// "font" | "sound" | "music"}]}; paths are relative to the library's root.
// A library keeps a preload table (path to true) and caches the images it
// has loaded.
//
// Depends on: AssetManifest (the manifest's entries), FileSystem, BitmapData.
// Does not: load on a thread (everything runs on the main thread).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <tsl/ordered_map.h>

#include "kit/assets/AssetManifest.h"
#include "kit/display/BitmapData.h"
#include "runtime/Object.h"

namespace kit {

class AssetLibrary : public runtime::Object {
  HELIX_CLASS(AssetLibrary)
 public:
  using Entry = AssetManifestEntry;

  // Reads a manifest; a text error naming the file and the problem when it
  // is missing or malformed. Paths resolve against `rootPath`.
  static std::shared_ptr<AssetLibrary> fromManifest(const std::string& manifestPath, const std::string& rootPath);

  bool exists(const std::string& id, const std::string& type = "") const;
  // The file path of an identifier, or empty when the library lacks it.
  std::string getPath(const std::string& id) const;
  // Whole-file reads; empty for an identifier the library lacks.
  std::string getText(const std::string& id) const;
  std::vector<uint8_t> getBytes(const std::string& id) const;
  // The decoded image, or null when missing or not an image (not a PNG, or
  // damaged: traced with the reason). Too large a file or image is a text
  // error. With
  // `useCache` off the file is decoded afresh and not kept, so the caller
  // may change or dispose the image.
  BitmapDataPtr getImage(const std::string& id, bool useCache = true);
  // The image's file opened for reading its pixels, never cached; no
  // reader and an empty problem when there is no such image, the reason
  // when it is no PNG or its header is damaged. Too large a file or image
  // is a text error.
  BitmapData::OpenedFile openImage(const std::string& id) const;
  // Loads an image into the cache now (the preloader does this).
  void loadImage(const std::string& id) { getImage(id); }
  // The width and height of the image `id` from its file's header, its
  // pixels left undecoded; none when there is no such image (a file that
  // is no PNG is traced, as getImage does).
  std::optional<std::pair<int, int>> getImageSize(const std::string& id) const;

  const std::string& rootPath() const { return rootPath_; }
  size_t size() const { return entries_.size(); }
  // Paths to load before the game starts.
  tsl::ordered_map<std::string, bool> preload;

 private:
  std::string rootPath_;
  tsl::ordered_map<std::string, Entry> entries_;
  std::map<std::string, BitmapDataPtr> images_;
};
using AssetLibraryPtr = std::shared_ptr<AssetLibrary>;

struct Assets {
  // The folder asset paths resolve against ("" until set).
  static std::string defaultRootPath;
  // Library name to manifest path.
  static tsl::ordered_map<std::string, std::string>& libraryPaths();
  // A registered library, or null.
  static AssetLibraryPtr getLibrary(const std::string& name);
  static void registerLibrary(const std::string& name, AssetLibraryPtr library);
  // Reads the library's manifest from `libraryPaths` and registers it; a
  // text error when the name has no path or the manifest cannot be read.
  static AssetLibraryPtr loadLibrary(const std::string& name);

  // Reads through the library "default"; "name:id" names another library.
  static std::string getText(const std::string& id);
  static std::vector<uint8_t> getBytes(const std::string& id);
  static BitmapDataPtr getBitmapData(const std::string& id, bool useCache = true);
  static std::optional<std::pair<int, int>> getImageSize(const std::string& id);
  static BitmapData::OpenedFile openImage(const std::string& id);
  static bool exists(const std::string& id, const std::string& type = "");
  // The images read so far and those refused (missing, not a PNG,
  // damaged), with the first refusal's reason: a game none of whose images
  // can be read has damaged data, not a picture to show.
  struct ImageReads {
    int read = 0;
    int refused = 0;
    std::string firstRefusal;
  };
  static ImageReads imageReads;
  // Why the image `id` cannot be read ("PATH is not a PNG image", "PATH is
  // missing", ...), or "" when its header reads.
  static std::string whyNoImage(const std::string& id);
  // Why the asset's file gave no bytes, in words that follow its name ("is
  // missing", "is a folder, not a file"), or "" when no library knows the
  // asset or its file reads.
  static std::string whyUnreadable(const std::string& id);

  // Forgets every library and path (tests, restarts of the kit).
  static void reset();
};

}  // namespace kit
