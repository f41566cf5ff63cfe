// The game as the content build writes it: its data files read from the
// built game folder, its images from the folder's asset manifest, at the
// 1x images. Each test starts and ends with the game data forgotten.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "com/quorvel/Data.h"
#include "com/quorvel/EngineSettings.h"
#include "com/quorvel/io/vrk/Typedefs.h"
#include "com/quorvel/models/GameModel.h"
#include "kit/assets/AssetLibrary.h"

namespace testing_support {

class BuiltGameTest : public testing::Test {
 protected:
  void SetUp() override {
    quorvel::io::vrk::Typedefs::get();
    forget();
    saved_ = quorvel::Data::fileSource;
    quorvel::Data::fileSource = [](const std::string& file) {
      std::ifstream in(std::string(HELIX_GAME_DIR) + "/" + file, std::ios::binary);
      return quorvel::Data::Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string game = std::string(HELIX_GAME_DIR) + "/";
    kit::Assets::registerLibrary("default", kit::AssetLibrary::fromManifest(game + "manifest/default.json", game));
    quorvel::EngineSettings::s.IMG_BASE = "1x";
  }
  void TearDown() override {
    forget();
    kit::Assets::reset();
    quorvel::Data::fileSource = saved_;
    quorvel::EngineSettings::resetStatics();
  }
  static void forget() {
    quorvel::models::GameModel::resetStatics();
    quorvel::Data::resetStatics();
  }

 private:
  std::function<quorvel::Data::Bytes(const std::string&)> saved_;
};

}  // namespace testing_support
