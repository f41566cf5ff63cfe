// Background frame images written as PNG files into a temporary folder and
// served through the kit's asset library, with the screen, scene, scale and
// image folder of each test set and put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/scene/LayerScreen.h"
#include "com/quorvel/models/scene/layers/BackgroundLayer.h"
#include "com/quorvel/settings/Config.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "kit/assets/AssetLibrary.h"
#include "support/TempFolder.h"

namespace testing_support {

class BackgroundImagesTest : public GameDataTest {
 protected:
  void SetUp() override {
    GameDataTest::SetUp();
    quorvel::models::scene::LayerScreen::shown = &screen;
    savedAntialias = quorvel::settings::Config::s.antialias;
    kit::Assets::reset();
    quorvel::settings::EngineSettings::resetStatics();
    quorvel::settings::EngineSettings::s.IMG_BASE = "1x";
    screen.screenWidth = 640;
    screen.screenHeight = 480;
    screen.sceneWidth = 1280;
    screen.sceneHeight = 480;
    quorvel::models::scene::layers::BackgroundLayer::resetStatics();
  }
  void TearDown() override {
    quorvel::models::scene::layers::BackgroundLayer::resetStatics();
    kit::Assets::reset();
    quorvel::settings::EngineSettings::resetStatics();
    quorvel::models::scene::LayerScreen::shown = nullptr;
    quorvel::settings::Config::s.antialias = savedAntialias;
    GameDataTest::TearDown();
  }

  // The colour of frame `frame` of a background: opaque, one per frame.
  static uint32_t frameColour(int frame) { return 0xFF102030u + uint32_t(frame) * 0x00100000u; }

  // Frame `frame` of background `id`: `width` × `height` of its colour, with
  // a marker pixel at each corner so that copies of it can be told apart.
  void writeFrame(int id, int frame, int width, int height) {
    kit::BitmapData image(width, height, true, frameColour(frame));
    image.setPixel32(0, 0, 0xFFFF0000u);
    image.setPixel32(width - 1, height - 1, 0xFF0000FFu);
    const std::string file =
        "assets/graphics/1x/background-" + std::to_string(id) + "-" + std::to_string(frame) + ".png";
    const auto png = image.encodePNG();
    std::filesystem::create_directories((folder.path() / file).parent_path());
    std::ofstream(folder.path() / file, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    files.push_back(file);
    std::filesystem::create_directories(folder.path() / "manifest");
    std::ofstream manifest(folder.path() / "manifest/default.json");
    manifest << R"({"libraries": {"default": {"rootPath": ""}}, "assets": [)";
    for (size_t i = 0; i < files.size(); ++i)
      manifest << (i ? "," : "") << R"({"id": ")" << files[i] << R"(", "path": ")" << files[i]
               << R"(", "type": "image"})";
    manifest << "]}";
    manifest.close();
    const std::string root = folder.path().string() + "/";
    kit::Assets::registerLibrary("default", kit::AssetLibrary::fromManifest(root + "manifest/default.json", root));
  }

  TempFolder folder;
  std::vector<std::string> files;
  quorvel::settings::ScreenStatics screen;
  bool savedAntialias = false;
};

}  // namespace testing_support
