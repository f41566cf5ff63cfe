// Journey: a run of the real game played by the automatic player, step by
// step, with what a watcher notes on the way: the scenes in the order they
// came, the analytics hits in the order the collector took them, the lives
// each level started and ended with, and a hash of the actors' places at
// the end of each level.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "play/support/AutoPlayer.h"
#include "play/support/PlayGame.h"

namespace play::game {

struct LevelVisit {
  int scene = 0;
  double livesAtStart = 0;  // once the level has set its own
  double fewestLives = 0;
  bool played = false;       // whether the player played it to win
  uint64_t placesAtEnd = 0;  // as the switch away from it starts
};

class Journey {
 public:
  Journey(PlayGame& game, PlayStyle style);

  // Plays until `done` holds (checked before each step); false if it did
  // not within `maxSteps`.
  bool playUntil(const std::function<bool()>& done, int maxSteps);
  bool playUntilScene(int scene, int maxSteps);

  const std::vector<int>& scenes() const { return scenes_; }
  const std::vector<LevelVisit>& levels() const { return levels_; }
  // "action/label" of every hit so far, in the collector's order.
  std::vector<std::string> hits();
  // Trace lines since the journey began that normal play does not give,
  // each with the scene it came in.
  std::vector<std::string> errorsTraced() const;

 private:
  void step();
  void note();

  PlayGame& game_;
  AutoPlayer player_;
  std::vector<int> scenes_;
  std::vector<LevelVisit> levels_;
  bool levelEnded_ = false;
  // Hits the scenes so far must have sent; the journey waits for each
  // before it plays on, so they reach the collector in the order sent.
  size_t hitsDue_ = 0;
  size_t traceBefore_;  // the start-up's own trace lines
};

}  // namespace play::game
