// The game as the content build writes it: its data files read from the
// built game folder, its images from the folder's asset manifest, at the
// 1x images. Each test starts and ends with the game data forgotten.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "com/quorvel/io/Data.h"
#include "com/quorvel/io/DataSeam.h"
#include "com/quorvel/io/vrk/Typedefs.h"
#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "kit/assets/AssetLibrary.h"

namespace testing_support {

// The game data read from the built game folder, its images from the
// folder's manifest at 1x. The caller puts back `Data::fileSource` and
// resets the asset libraries when done.
inline void serveBuiltGame() {
  quorvel::io::DataSeam::install();
  quorvel::io::Data::fileSource = [](const std::string& file) {
    std::ifstream in(std::string(HELIX_GAME_DIR) + "/" + file, std::ios::binary);
    return quorvel::io::Data::Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  const std::string game = std::string(HELIX_GAME_DIR) + "/";
  kit::Assets::registerLibrary("default", kit::AssetLibrary::fromManifest(game + "manifest/default.json", game));
  quorvel::settings::EngineSettings::s.IMG_BASE = "1x";
}

class BuiltGameTest : public testing::Test {
 protected:
  void SetUp() override {
    quorvel::io::vrk::Typedefs::get();
    forget();
    saved_ = quorvel::io::Data::fileSource;
    serveBuiltGame();
  }
  void TearDown() override {
    forget();
    kit::Assets::reset();
    quorvel::io::Data::fileSource = saved_;
    quorvel::settings::EngineSettings::resetStatics();
  }
  static void forget() {
    quorvel::models::GameModel::resetStatics();
    quorvel::io::Data::resetStatics();
  }

 private:
  std::function<quorvel::io::Data::Bytes(const std::string&)> saved_;
};

}  // namespace testing_support
