// A small tileset for the tile tests: its record written with the resource
// writer and read by the tileset reader (against the small game of
// GameDataFixture.h, whose atlas 1 is active and whose autotile format 6
// "Grass" has the variants B, A and none), its images drawn here and served
// through the kit's asset library from a temporary folder.
//
// Tileset 30 "Fixture": 2 by 2 frames of 8 by 8 pixels.
//   tile 0: static, frame 0          tile 1: static, frame 3, collision 1
//   tile 2: animated, frame 1, durations 100 and 50
//   tile 3: autotile of format 6, one frame
//   tile 4: autotile of format 6, two frames of 100
// The sheet's frame f is filled with sheetColour(f); the strip of tile 2
// has its frame i filled with stripColour(i); the autotile images hold a
// block of 3 by 2 tiles per frame, each 4 by 4 quarter q of block j filled
// with quarterColour(j, qx, qy).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/io/TilesetReader.h"
#include "com/quorvel/models/scene/LayerScreen.h"
#include "com/quorvel/models/scene/TileLayer.h"
#include "com/quorvel/models/scene/Tileset.h"
#include "com/quorvel/settings/Config.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "kit/assets/AssetLibrary.h"
#include "kit/display/BitmapData.h"
#include "support/TempFolder.h"
#include "vrk/io/VrkReader.h"

namespace testing_support {

class TilesetFixture : public testing::Test {
 protected:
  static constexpr int32_t ID = 30;
  static constexpr int TILE = 8;

  static uint32_t sheetColour(int frame) { return 0xFF100000u + uint32_t(frame) * 0x10; }
  static uint32_t stripColour(int frame) { return 0xFF002000u + uint32_t(frame); }
  static uint32_t quarterColour(int block, int qx, int qy) {
    return 0xFF000000u | uint32_t(block + 1) << 16 | uint32_t(qx + 1) << 8 | uint32_t(qy + 1);
  }

  void SetUp() override {
    quorvel::io::vrk::Typedefs::get();
    saved_ = quorvel::settings::EngineSettings::s;
    quorvel::models::scene::LayerScreen::shown = &screen_;
    savedConfig_ = quorvel::settings::Config::s;
    quorvel::settings::EngineSettings::s = {};
    quorvel::settings::EngineSettings::s.IMG_BASE = "1x";
    screen_.screenWidth = 320;
    screen_.screenHeight = 240;
    screen_.sceneWidth = 640;
    screen_.sceneHeight = 480;
    kit::Assets::reset();
    quorvel::models::scene::TileLayer::resetStatics();
  }
  void TearDown() override {
    kit::Assets::reset();
    quorvel::models::scene::TileLayer::resetStatics();
    quorvel::settings::EngineSettings::s = saved_;
    quorvel::models::scene::LayerScreen::shown = nullptr;
    quorvel::settings::Config::s = savedConfig_;
  }

  // Writes the image under the current scale folder and lists it in the
  // manifest of the library "default".
  void serve(const std::string& file, const kit::BitmapData& image) {
    const std::string id = quorvel::settings::EngineSettings::graphicsPath(file);
    const auto png = image.encodePNG();
    std::filesystem::create_directories((folder_.path() / id).parent_path());
    std::ofstream(folder_.path() / id, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    served_.insert(id);
    std::filesystem::create_directories(folder_.path() / "manifest");
    std::ofstream manifest(folder_.path() / "manifest/default.json");
    manifest << R"({"libraries": {"default": {"rootPath": ""}}, "assets": [)";
    const char* comma = "";
    for (const auto& each : served_) {
      manifest << comma << R"({"id": ")" << each << R"(", "path": ")" << each << R"(", "type": "image"})";
      comma = ", ";
    }
    manifest << "]}";
    manifest.close();
    const std::string root = folder_.path().string() + "/";
    kit::Assets::registerLibrary("default", kit::AssetLibrary::fromManifest(root + "manifest/default.json", root));
  }

  // Every image of the tileset, drawn at tiles of `tile` pixels.
  void serveImages(int tile = TILE, bool withSheet = true) {
    if (withSheet) {
      kit::BitmapData sheet(2 * tile, 2 * tile, true, 0);
      for (int f = 0; f < 4; ++f)
        sheet.fillRect(kit::Rectangle((f % 2) * tile, (f / 2) * tile, tile, tile), sheetColour(f));
      serve("tileset-30.png", sheet);
    }
    kit::BitmapData strip(2 * tile, tile, true, 0);
    for (int i = 0; i < 2; ++i) strip.fillRect(kit::Rectangle(i * tile, 0, tile, tile), stripColour(i));
    serve("tileset-30-2.png", strip);
    serve("tileset-30-3.png", *autotileImage(1, tile));
    serve("tileset-30-4.png", *autotileImage(2, tile));
  }

  static std::shared_ptr<kit::BitmapData> autotileImage(int frames, int tile) {
    const int half = tile / 2;
    auto image = std::make_shared<kit::BitmapData>(frames * 3 * tile, 2 * tile, true, 0);
    for (int j = 0; j < frames; ++j)
      for (int qy = 0; qy < 4; ++qy)
        for (int qx = 0; qx < 6; ++qx)
          image->fillRect(kit::Rectangle(j * 3 * tile + qx * half, qy * half, half, half), quarterColour(j, qx, qy));
    return image;
  }

  // The tileset record written and read back; its graphics load at once
  // when `atlas` is active (atlas 1 of the small game is).
  std::shared_ptr<quorvel::models::scene::Tileset> readTileset(int32_t atlas = 1, bool readableImages = true) {
    ::vrk::io::VrkWriter out(quorvel::io::vrk::Typedefs::get());
    auto record = std::make_shared<quorvel::io::vrk::VrkTileset>(&out);
    record->allocateNew();
    record->setId(ID), record->setName("Fixture"), record->setAtlasID(atlas), record->setAcross(2);
    record->setDown(2), record->setTileWidth(TILE), record->setTileHeight(TILE);
    record->setReadableImages(readableImages);
    struct Row {
      int32_t id, collision, frame, autotile;
      std::vector<int32_t> durations;
    };
    const std::vector<Row> rows = {{0, -1, 0, -1, {100}},
                                   {1, 1, 3, -1, {100}},
                                   {2, -1, 1, -1, {100, 50}},
                                   {3, -1, 2, 6, {100}},
                                   {4, -1, 2, 6, {100, 100}}};
    auto& list = record->createTiles(int32_t(rows.size()));
    for (const auto& r : rows) {
      auto& tile = list.next();
      tile.setId(r.id), tile.setCollision(r.collision), tile.setFrames(r.frame), tile.setAutotile(r.autotile);
      tile.setMetadata("");
      auto& durations = tile.createDurations(int32_t(r.durations.size()));
      for (int32_t d : r.durations) durations.writeInt(d);
      tile.createAutotileMerge(0);
    }
    out.setRoot(runtime::Dynamic(record));
    ::vrk::io::VrkReader in(quorvel::io::vrk::Typedefs::get(), false, true);
    in.readData(out.finish());
    return std::dynamic_pointer_cast<quorvel::models::scene::Tileset>(quorvel::io::TilesetReader().read(in.getRoot()));
  }

  ServedGame game_;

 private:
  TempFolder folder_;
  std::set<std::string> served_;
  quorvel::settings::EngineSettingsValues saved_;
  quorvel::settings::ScreenStatics screen_;
  quorvel::settings::ConfigValues savedConfig_;
};

}  // namespace testing_support
