/*
 * Loads asset manifests from a small game folder made for each test, and looks the assets up
 * through a library or through the static kit::Assets. The fixture writes real text and PNG files,
 * and the tests then spoil, move or link them before loading. The preloader tests start with load,
 * which finishes nothing by itself, and go on with finish or step until completion is reported.
 * Registered libraries and their paths are shared static state, so it is reset before and after a
 * test.
 */
#include "kit/assets/AssetLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "kit/app/Preloader.h"
#include "runtime/Error.h"
#include "support/TraceCapture.h"

namespace {

namespace fs = std::filesystem;

class AssetLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random number keeps tests that run at the same time out of each other's folders.
    root = fs::temp_directory_path() / ("helix-assets-" + std::to_string(std::random_device{}()));
    fs::create_directories(root / "manifest");
    fs::create_directories(root / "assets/graphics/1x");
    kit::Assets::reset();
    kit::Assets::defaultRootPath = folder();
  }
  void TearDown() override {
    kit::Assets::reset();
    // Deletes a symbolic link itself and does not follow it, so the link back to the root that one
    // test makes cannot lead it in a circle.
    fs::remove_all(root);
  }
  // The slash at the end is needed: callers append relative paths to this as plain text.
  std::string folder() const { return root.string() + "/"; }
  // The stream is a temporary that closes at the end of the statement, so the text is in the file
  // before the next line reads it. The parent folder has to exist already.
  void write(const std::string& path, const std::string& text) { std::ofstream(root / path, std::ios::binary) << text; }
  void writeImage(const std::string& path) {
    // Two pixels of opaque green, written as alpha, red, green, blue; the tests read the same
    // number back.
    const auto png = kit::BitmapData(2, 1, true, 0xFF00FF00).encodePNG();
    std::ofstream(root / path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
  }
  void writeManifest() {
    write("manifest/default.json", R"({"libraries": {"default": {"rootPath": ""}}, "assets": [
      {"id": "assets/data/notes.txt", "path": "assets/data/notes.txt", "type": "text"},
      {"id": "assets/graphics/1x/sprite-3-0.png", "path": "assets/graphics/1x/sprite-3-0.png", "type": "image"}]})");
    // SetUp does not make this folder, and without it the write below would fail without a word.
    fs::create_directories(root / "assets/data");
    write("assets/data/notes.txt", "hello");
    writeImage("assets/graphics/1x/sprite-3-0.png");
  }
  // Replaces the manifest, loads it and returns the text of the error, or an empty string if it
  // was accepted. The path tests use the empty string as the expected result for allowed paths.
  std::string errorOf(const std::string& manifest) {
    write("manifest/default.json", manifest);
    try {
      kit::AssetLibrary::fromManifest(folder() + "manifest/default.json", folder());
    } catch (const runtime::Error& e) {
      return e.value().toString();
    }
    return "";
  }
  fs::path root;
};

TEST_F(AssetLibraryTest, ManifestEntriesAreReadRelativeToTheRoot) {
  writeManifest();
  auto library = kit::AssetLibrary::fromManifest(folder() + "manifest/default.json", folder());
  kit::Assets::registerLibrary("default", library);
  EXPECT_EQ(library->size(), 2u);
  EXPECT_TRUE(kit::Assets::exists("assets/data/notes.txt", "text"));
  // The id exists, but asking for it as another type counts as not there.
  EXPECT_FALSE(kit::Assets::exists("assets/data/notes.txt", "image"));
  EXPECT_EQ(kit::Assets::getText("assets/data/notes.txt"), "hello");
  // The same asset with its library named before the colon; without a name the lookup goes to
  // "default".
  EXPECT_EQ(kit::Assets::getText("default:assets/data/notes.txt"), "hello");
  auto image = kit::Assets::getBitmapData("assets/graphics/1x/sprite-3-0.png");
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getPixel32(1, 0), 0xFF00FF00u);
  EXPECT_EQ(kit::Assets::getBitmapData("assets/graphics/1x/sprite-3-0.png"), image);  // cached
  auto own = kit::Assets::getBitmapData("assets/graphics/1x/sprite-3-0.png", false);
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, image) << "without the cache the image is decoded afresh";
  // Disposes of the separate copy to show that it shares nothing with the cached image, whose
  // pixel is still green on the next line.
  own->dispose();
  EXPECT_EQ(kit::Assets::getBitmapData("assets/graphics/1x/sprite-3-0.png")->getPixel32(1, 0), 0xFF00FF00u);
  // A missing asset gives an empty result here and not an error.
  EXPECT_TRUE(kit::Assets::getText("assets/missing.txt").empty());
  EXPECT_TRUE(kit::Assets::getBytes("assets/missing.bin").empty());
}

TEST_F(AssetLibraryTest, BadManifestsAreTextErrorsThatNameTheProblem) {
  // From here on the manifests get further before they fail: no text, JSON cut short, no list, and
  // an entry without a path, counted from 0.
  EXPECT_NE(errorOf("").find("default.json is empty"), std::string::npos);
  EXPECT_NE(errorOf("{\"assets\": [").find("not valid JSON"), std::string::npos);
  EXPECT_NE(errorOf("{\"libraries\": {}}").find("no \"assets\" list"), std::string::npos);
  EXPECT_NE(errorOf("{\"assets\": [{\"id\": 3}]}").find("entry 0 has no path"), std::string::npos);
}

// A path from the manifest is opened only inside the game folder, judged
// on its text: a symbolic link inside the install still works.
TEST_F(AssetLibraryTest, ManifestPathsThatLeaveTheGameFolderAreRefused) {
  // Puts the path under test second, after a good entry, so the error must name entry 1. The path
  // is pasted in as it stands and so has to be valid inside a JSON string.
  const auto manifestWith = [](const std::string& path) {
    return R"({"assets": [{"id": "a", "path": "assets/a.txt"}, {"id": "b", "path": ")" + path + R"("}]})";
  };
  const auto refused = [&](const std::string& shown, const std::string& why) {
    return "Asset manifest " + folder() + "manifest/default.json: entry 1 has the path \"" + shown + "\", which " +
           why + ": a path must stay inside the game folder";
  };
  const struct {
    const char* what;
    std::string path;  // as JSON text
    std::string error;
  } cases[] = {
      {"a parent folder", "../../../../etc/passwd", refused("../../../../etc/passwd", "has a \"..\" segment")},
      {"a parent folder midway", "assets/../../secret", refused("assets/../../secret", "has a \"..\" segment")},
      {"a parent folder at the end", "assets/..", refused("assets/..", "has a \"..\" segment")},
      {"an absolute path", "/etc/passwd", refused("/etc/passwd", "is absolute")},
      {"a NUL character", "assets/a.txt\\u0000.png", refused("assets/a.txt\\x00.png", "holds a NUL character")},
      {"a name with dots", "assets/..notes/a..b.txt", ""},
      {"a folder of its own", "./assets/a.txt", ""},
  };
  // No assets/a.txt was written: a manifest loads without its files being there.
  for (const auto& c : cases) EXPECT_EQ(errorOf(manifestWith(c.path)), c.error) << c.what;
}

TEST_F(AssetLibraryTest, AnInstallFolderReachedThroughASymbolicLinkKeepsWorking) {
  writeManifest();
  fs::create_directories(root / "elsewhere");
  // The real folder has to move first, because the link below takes over its old name.
  fs::rename(root / "assets", root / "elsewhere/assets");
  fs::create_directory_symlink(root / "elsewhere/assets", root / "assets");
  const fs::path linkedInstall = root / "linked";
  // This link points at the folder it lies in. A file is then reached through two links: linked
  // leads to the root, and assets from there to elsewhere/assets.
  fs::create_directory_symlink(root, linkedInstall);
  const std::string linked = linkedInstall.string() + "/";
  auto library = kit::AssetLibrary::fromManifest(linked + "manifest/default.json", linked);
  EXPECT_EQ(library->getText("assets/data/notes.txt"), "hello");
  ASSERT_NE(library->getImage("assets/graphics/1x/sprite-3-0.png"), nullptr);
}

// The callers of an image treat "none" as missing or not an image, and say
// which; the trace says why.
TEST_F(AssetLibraryTest, AnImageThatIsNotAPngOrIsCutOffIsNoImageAndTheTraceSaysWhy) {
  writeManifest();
  auto library = kit::AssetLibrary::fromManifest(folder() + "manifest/default.json", folder());
  const std::string path = folder() + "assets/graphics/1x/sprite-3-0.png";
  const auto png = kit::BitmapData(8, 8, true, 0xFF00FF00).encodePNG();
  // The GIF needs its length of 13 because it contains zero bytes. The first 40 bytes of the PNG
  // hold its 8-byte signature and 25-byte header chunk and end 7 bytes into the next chunk, so it
  // is known as a PNG but has no complete pixels.
  const struct {
    const char* what;
    std::string bytes, trace;
  } cases[] = {
      {"a GIF", std::string("GIF89a\x02\x00\x02\x00\x00\x00\x00", 13), path + " is not a PNG image"},
      {"a cut-off PNG", std::string(png.begin(), png.begin() + 40), path + " is a damaged PNG image: "},
  };
  for (const auto& c : cases) {
    write("assets/graphics/1x/sprite-3-0.png", c.bytes);
    testing_support::TraceCapture traces;
    // Goes past the cache, so the answer comes from the bytes just written.
    EXPECT_EQ(library->getImage("assets/graphics/1x/sprite-3-0.png", false), nullptr) << c.what;
    EXPECT_TRUE(traces.contains(c.trace)) << c.what;
  }
}

TEST_F(AssetLibraryTest, LibraryPreloaderLoadsByNameReportsProgressAndCompletesOnce) {
  writeManifest();
  kit::Assets::libraryPaths()["default"] = folder() + "manifest/default.json";
  kit::LibraryPreloader preloader;
  std::vector<std::pair<int, int>> progress;
  int completions = 0;
  preloader.onProgress.push_back([&](int loaded, int total) { progress.emplace_back(loaded, total); });
  preloader.onComplete.push_back([&] { ++completions; });
  preloader.addLibraryName("default");
  preloader.load();
  EXPECT_EQ(completions, 0);  // loading happens frame by frame
  preloader.finish();
  // One step too many on purpose: completion must not be reported again.
  preloader.step();
  EXPECT_EQ(completions, 1);
  // The library counts as one item, whatever number of assets its manifest lists.
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 1}}));
  EXPECT_NE(kit::Assets::getLibrary("default"), nullptr);
}

TEST_F(AssetLibraryTest, PreloadMarksOfAGivenLibraryAreLoadedAsImages) {
  writeManifest();
  auto library = kit::AssetLibrary::fromManifest(folder() + "manifest/default.json", folder());
  // The library is already loaded, so the marked image is the one item to load; the text file has
  // no mark and is not counted.
  library->preload["assets/graphics/1x/sprite-3-0.png"] = true;
  kit::LibraryPreloader preloader;
  std::vector<std::pair<int, int>> progress;
  preloader.onProgress.push_back([&](int loaded, int total) { progress.emplace_back(loaded, total); });
  preloader.addLibrary(library);
  preloader.load();
  preloader.finish();
  EXPECT_TRUE(preloader.complete());
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 1}}));
}

TEST_F(AssetLibraryTest, MissingLibraryIsTracedAndLoadingStillCompletes) {
  testing_support::TraceCapture capture;
  kit::LibraryPreloader preloader;
  bool complete = false;
  preloader.onComplete.push_back([&] { complete = true; });
  preloader.addLibraryName("default");  // no path registered
  preloader.load();
  preloader.finish();
  // A missing library is traced and not thrown, so a game waiting for completion is not left
  // hanging.
  EXPECT_TRUE(complete);
  EXPECT_TRUE(capture.contains("There is no asset library named default"));
}

TEST_F(AssetLibraryTest, LoadingScreenWrapperForwardsProgressAndCompletion) {
  auto display = std::make_shared<kit::Sprite>();
  std::vector<std::string> events;
  for (const char* type : {kit::Event::PROGRESS, kit::Event::COMPLETE})
    display->addEventListener(type, kit::EventDispatcher::listener([&](kit::Event& e) { events.push_back(e.type); }));
  kit::Preloader wrapper(display);
  EXPECT_NE(display->parent(), nullptr);
  int done = 0;
  wrapper.onComplete.push_back([&] { ++done; });
  wrapper.update(1, 2);
  wrapper.start();
  // The second start must neither send another complete event nor call onComplete again.
  wrapper.start();
  EXPECT_EQ(events, (std::vector<std::string>{"progress", "complete"}));
  EXPECT_EQ(done, 1);
  // The wrapper gave the display a parent when it was made, and takes it out again on completion.
  EXPECT_EQ(display->parent(), nullptr);
}

}  // namespace
