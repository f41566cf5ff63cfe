/*
 * Turns asset identifiers into file paths and reads the files behind them. A call on Assets first
 * picks a library from the identifier's prefix, then hands that library the remaining identifier;
 * the library looks it up in its manifest entries and reads from its root. A library must be
 * registered before it can be picked, which loadLibrary does from a path set beforehand in
 * `libraryPaths`. Image loads and size queries share one tally of successes and refusals, while
 * opening an image for its rows leaves the tally alone.
 */
#include "kit/assets/AssetLibrary.h"

#include "kit/system/FileSystem.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace kit {

HELIX_DEFINE_CLASS(AssetLibrary, "kit.assets.AssetLibrary", runtime::Object) {
  c.method("exists", &AssetLibrary::exists)
      .method("getPath", &AssetLibrary::getPath)
      .method("getText", &AssetLibrary::getText)
      .rawMethod("getImage", [](AssetLibrary& library, runtime::Args a) {
        // Registered raw so that the second argument may be left out, in which case the cache is
        // used.
        return runtime::Dynamic(library.getImage(runtime::argAt<std::string>(a, 0), a.size() < 2 || a[1].toBool()));
      });
}

std::shared_ptr<AssetLibrary> AssetLibrary::fromManifest(const std::string& manifestPath, const std::string& rootPath) {
  const std::string text = FileSystem::readText(manifestPath, file_limits::MANIFEST);
  // Empty text stands for both an unreadable and an empty file; whyUnreadable tells them apart
  // where it has a reason.
  if (text.empty()) {
    const std::string why = FileSystem::whyUnreadable(manifestPath);
    runtime::throwText("Asset manifest " + manifestPath + " " +
                       (why.empty() ? std::string("is missing or empty") : why));
  }
  auto library = std::make_shared<AssetLibrary>();
  library->rootPath_ = rootPath;
  library->entries_ = readAssetManifest(text, manifestPath);
  return library;
}

// An empty type matches an entry of any type.
bool AssetLibrary::exists(const std::string& id, const std::string& type) const {
  auto at = entries_.find(id);
  return at != entries_.end() && (type.empty() || at->second.type == type);
}

// Root and path are joined as they stand, with no separator added: the root "data/" and the path
// "a.png" give "data/a.png", so a root that is a folder must end in a slash.
std::string AssetLibrary::getPath(const std::string& id) const {
  auto at = entries_.find(id);
  return at == entries_.end() ? std::string() : rootPath_ + at->second.path;
}

std::string AssetLibrary::getText(const std::string& id) const {
  const std::string path = getPath(id);
  return path.empty() ? std::string() : FileSystem::readText(path);
}

std::vector<uint8_t> AssetLibrary::getBytes(const std::string& id) const {
  const std::string path = getPath(id);
  return path.empty() ? std::vector<uint8_t>() : FileSystem::readBytes(path);
}

namespace {

// Counts one image read, or its refusal with the reason.
void tally(bool read, const std::string& why) {
  auto& reads = Assets::imageReads;
  if (read) {
    ++reads.read;
    return;
  }
  // The test sees the count before the increment, so only the first refusal stores its reason.
  if (reads.refused++ == 0) reads.firstRefusal = why;
}

}  // namespace

// Callers that use the cache share one image per identifier. A cache hit is not tallied, nor is an
// identifier the manifest lacks. A failed read is not remembered, so asking again reads the file,
// traces and counts once more.
BitmapDataPtr AssetLibrary::getImage(const std::string& id, bool useCache) {
  if (useCache)
    if (auto at = images_.find(id); at != images_.end()) return at->second;
  const std::string path = getPath(id);
  if (path.empty()) return nullptr;
  // A file that is not a PNG, or is damaged, is no image (the caller says
  // which it lacks), and the trace says why.
  auto [image, problem] = BitmapData::readFile(path);
  if (!problem.empty()) runtime::trace(runtime::Dynamic(problem));
  tally(image != nullptr, problem.empty() ? path + " is missing or empty" : problem);
  if (image && useCache) images_[id] = image;
  return image;
}

// Neither traces nor tallies: the reason travels back in the result for the caller to report.
BitmapData::OpenedFile AssetLibrary::openImage(const std::string& id) const {
  const std::string path = getPath(id);
  if (path.empty()) return {};
  return BitmapData::openFile(path);
}

// Does not consult the cache, and every header that reads counts as a read, so measuring an image
// and then loading it adds two.
std::optional<std::pair<int, int>> AssetLibrary::getImageSize(const std::string& id) const {
  const std::string path = getPath(id);
  if (path.empty()) return {};
  const auto size = BitmapData::readFileSize(path);
  if (!size.problem.empty()) runtime::trace(runtime::Dynamic(size.problem));
  tally(size.found, size.problem.empty() ? path + " is missing" : size.problem);
  if (!size.found) return {};
  return std::pair{size.width, size.height};
}

std::string Assets::defaultRootPath;

namespace {
// A static inside the function is built on first use, so the registry is ready even for code that
// runs during static initialisation.
tsl::ordered_map<std::string, AssetLibraryPtr>& libraries() {
  static tsl::ordered_map<std::string, AssetLibraryPtr> registry;
  return registry;
}

// "name:id" -> the library of that name; otherwise "default".
std::pair<AssetLibraryPtr, std::string> resolve(const std::string& id) {
  // Only the first colon splits. With a library "ui" registered, "ui:a.png" gives that library and
  // "a.png"; without it, the whole "ui:a.png" is looked up in "default". The library returned may
  // be null, so callers test it.
  const auto colon = id.find(':');
  if (colon != std::string::npos) {
    if (auto library = Assets::getLibrary(id.substr(0, colon))) return {library, id.substr(colon + 1)};
  }
  return {Assets::getLibrary("default"), id};
}
}  // namespace

tsl::ordered_map<std::string, std::string>& Assets::libraryPaths() {
  static tsl::ordered_map<std::string, std::string> paths;
  return paths;
}

AssetLibraryPtr Assets::getLibrary(const std::string& name) {
  auto at = libraries().find(name);
  return at == libraries().end() ? nullptr : at->second;
}

// A second library under the same name replaces the first; whoever still holds the old pointer
// keeps the old library with its cached images.
void Assets::registerLibrary(const std::string& name, AssetLibraryPtr library) {
  libraries()[name] = std::move(library);
}

AssetLibraryPtr Assets::loadLibrary(const std::string& name) {
  auto at = libraryPaths().find(name);
  if (at == libraryPaths().end()) runtime::throwText("There is no asset library named " + name);
  // Each call reads the manifest afresh and yields a library with an empty cache. Registration
  // comes after the read, so a manifest that throws leaves an earlier library of that name in
  // place.
  auto library = AssetLibrary::fromManifest(at->second, defaultRootPath);
  registerLibrary(name, library);
  return library;
}

std::string Assets::getText(const std::string& id) {
  auto [library, rest] = resolve(id);
  return library ? library->getText(rest) : std::string();
}

std::vector<uint8_t> Assets::getBytes(const std::string& id) {
  auto [library, rest] = resolve(id);
  return library ? library->getBytes(rest) : std::vector<uint8_t>();
}

Assets::ImageReads Assets::imageReads;

// Checks from the outside in: library, manifest entry, header, then the file itself. Only the
// header is read, so damage further into the pixels still gives "". An empty answer also results
// when no library is found.
std::string Assets::whyNoImage(const std::string& id) {
  auto [library, rest] = resolve(id);
  if (!library) return "";
  const std::string path = library->getPath(rest);
  if (path.empty()) return id + " is not in the asset manifest";
  const auto size = BitmapData::readFileSize(path);
  if (!size.problem.empty()) return size.problem;
  if (size.found) return "";
  const std::string why = FileSystem::whyUnreadable(path);
  return path + " " + (why.empty() ? "is missing" : why);
}

// Unlike whyNoImage, the reason leaves out the identifier and path, and the file's contents are
// not checked to be an image.
std::string Assets::whyUnreadable(const std::string& id) {
  auto [library, rest] = resolve(id);
  if (!library) return "";
  const std::string path = library->getPath(rest);
  if (path.empty()) return "is not in the asset manifest";
  return FileSystem::whyUnreadable(path);
}

BitmapDataPtr Assets::getBitmapData(const std::string& id, bool useCache) {
  auto [library, rest] = resolve(id);
  return library ? library->getImage(rest, useCache) : nullptr;
}

std::optional<std::pair<int, int>> Assets::getImageSize(const std::string& id) {
  auto [library, rest] = resolve(id);
  if (!library) return {};
  return library->getImageSize(rest);
}

BitmapData::OpenedFile Assets::openImage(const std::string& id) {
  auto [library, rest] = resolve(id);
  if (!library) return {};
  return library->openImage(rest);
}

bool Assets::exists(const std::string& id, const std::string& type) {
  auto [library, rest] = resolve(id);
  return library && library->exists(rest, type);
}

// Clearing the tally lets the next refusal be stored as the first again. Libraries still held
// elsewhere live on, but can no longer be found by name.
void Assets::reset() {
  imageReads = {};
  libraries().clear();
  libraryPaths().clear();
  defaultRootPath.clear();
}

}  // namespace kit
