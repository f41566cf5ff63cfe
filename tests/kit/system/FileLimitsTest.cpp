// Every reader of a whole outside file refuses one far larger than the
// game's data from its size, before reading it: the files here are sparse
// (gigabytes long, no disk taken), so a reader that read them whole would
// take seconds and gigabytes of memory.
#include "kit/system/FileLimits.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "kit/SharedObject.h"
#include "kit/assets/AssetLibrary.h"
#include "kit/display/BitmapData.h"
#include "kit/media/Sound.h"
#include "kit/system/FileSystem.h"
#include "support/ErrorText.h"
#include "support/SavedDataSandbox.h"
#include "support/TempFolder.h"
#include "support/TraceCapture.h"

namespace {

namespace fs = std::filesystem;
using kit::FileLimit;
using kit::FileSystem;
using testing_support::errorOf;
namespace limits = kit::file_limits;

constexpr uint64_t THREE_GIB = uint64_t(3) << 30;

// A file of `size` bytes that takes no disk.
void makeSparse(const fs::path& path, uint64_t size) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).put('x');
  fs::resize_file(path, size);
}

std::string refusal(const fs::path& path, uint64_t size, const FileLimit& limit) {
  return path.string() + " is " + std::to_string(size) + " bytes, more than the " + std::to_string(limit.maxBytes) +
         " bytes a " + limit.kind + " of the game may have";
}

TEST(FileLimitsTest, EachKindOfFileHasTheLimitOfItsName) {
  const struct {
    const char* path;
    const FileLimit& limit;
  } cases[] = {
      {"assets/data/resources.vrk", limits::DATA},          {"assets/data/scene-3.scn", limits::SCENE_TILES},
      {"assets/graphics/1x/tileset-30.png", limits::IMAGE}, {"assets/sounds/sound-4.ogg", limits::SOUND},
      {"assets/music/sound-9.ogg", limits::MUSIC},          {"assets/fonts/font-2.fnt", limits::FONT},
      {"assets/shaders/glow.frag", limits::OTHER},
  };
  for (const auto& c : cases) EXPECT_EQ(&kit::fileLimitFor(c.path), &c.limit) << c.path;
}

// Each reader in turn, on a sparse file just above its limit and on one of
// three gibibytes: refused with the file, its size and the limit, at once.
TEST(FileLimitsTest, AFileAboveItsLimitIsRefusedFromItsSizeByEveryReader) {
  testing_support::TempFolder folder;
  const struct {
    const char* what;
    const char* name;
    const FileLimit& limit;
    std::function<void(const std::string&)> read;
  } cases[] = {
      {"a data file", "assets/data/resources.vrk", limits::DATA, [](auto& p) { FileSystem::readBytes(p); }},
      {"a scene tile file", "assets/data/scene-3.scn", limits::SCENE_TILES, [](auto& p) { FileSystem::readBytes(p); }},
      {"a font", "assets/fonts/font-2.fnt", limits::FONT, [](auto& p) { FileSystem::readText(p); }},
      {"an image", "assets/graphics/1x/big.png", limits::IMAGE, [](auto& p) { kit::BitmapData::fromFile(p); }},
      {"a sound", "assets/sounds/sound-4.ogg", limits::SOUND, [](auto& p) { kit::Sound::fromFile(p, false); }},
      {"music", "assets/music/sound-9.ogg", limits::MUSIC, [](auto& p) { kit::Sound::fromFile(p, true); }},
      {"the manifest", "manifest/default.json", limits::MANIFEST,
       [&](auto& p) { kit::AssetLibrary::fromManifest(p, folder.path().string() + "/"); }},
      {"the configuration", "config/game-config.json", limits::CONFIGURATION,
       [](auto& p) { FileSystem::readText(p, limits::CONFIGURATION); }},
      {"any other file", "assets/shaders/glow.frag", limits::OTHER, [](auto& p) { FileSystem::readText(p); }},
  };
  for (const auto& c : cases) {
    const fs::path path = folder.path() / c.name;
    for (const uint64_t size : {c.limit.maxBytes + 1, THREE_GIB}) {
      makeSparse(path, size);
      const auto start = std::chrono::steady_clock::now();
      EXPECT_EQ(errorOf([&] { c.read(path.string()); }), refusal(path, size, c.limit)) << c.what << ", " << size;
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << c.what << ", " << size;
    }
  }
}

TEST(FileLimitsTest, AFileAtItsLimitIsReadWhole) {
  testing_support::TempFolder folder;
  const fs::path path = folder.path() / "notes.txt";
  const FileLimit small{"note", 16};
  std::ofstream(path, std::ios::binary) << std::string(16, 'n');
  EXPECT_EQ(FileSystem::readText(path.string(), small), std::string(16, 'n'));
  std::ofstream(path, std::ios::binary) << std::string(17, 'n');
  EXPECT_EQ(errorOf([&] { FileSystem::readText(path.string(), small); }), refusal(path, 17, small));
  EXPECT_TRUE(FileSystem::readBytes((folder.path() / "missing.vrk").string()).empty()) << "missing is still empty";
}

class FileLimitsSaveTest : public testing_support::SavedDataSandbox {};

// Too large to be the game's save, it may still be someone's data: it is
// refused unread and left where it is.
TEST_F(FileLimitsSaveTest, ASaveFileAboveItsLimitIsRefusedUnreadAndKept) {
  const fs::path path = kit::SharedObject::storageFolder() / "progress.sol";
  makeSparse(path, THREE_GIB);
  testing_support::TraceCapture traces;
  const auto start = std::chrono::steady_clock::now();
  auto save = kit::SharedObject::getLocal("progress");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_TRUE(save->loadFailed());
  EXPECT_NE(save->loadError().find("it is " + std::to_string(THREE_GIB) + " bytes, more than the " +
                                   std::to_string(limits::SAVED_DATA.maxBytes) + " bytes a save file"),
            std::string::npos)
      << save->loadError();
  EXPECT_EQ(fs::file_size(path), THREE_GIB) << "the file is kept as it was";
}

}  // namespace
