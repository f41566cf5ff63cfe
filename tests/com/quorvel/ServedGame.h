// Serves the small written game to the game data for the lifetime of the
// object, and forgets the game data and game model before and after.
#pragma once

#include <functional>
#include <string>

#include "com/quorvel/Data.h"
#include "com/quorvel/GameDataFixture.h"
#include "com/quorvel/models/GameModel.h"

namespace testing_support {

class ServedGame {
 public:
  ServedGame() {
    forget();
    saved_ = quorvel::Data::fileSource;
    quorvel::Data::fileSource = [this](const std::string& name) {
      auto at = game.files.find(name);
      return at == game.files.end() ? Bytes() : at->second;
    };
  }
  ~ServedGame() {
    forget();
    quorvel::Data::fileSource = saved_;
  }
  ServedGame(const ServedGame&) = delete;
  ServedGame& operator=(const ServedGame&) = delete;

  static void forget() {
    quorvel::models::GameModel::resetStatics();
    quorvel::Data::resetStatics();
  }

  GameFiles game;

 private:
  std::function<Bytes(const std::string&)> saved_;
};

}  // namespace testing_support
