#include "play/game/Journey.h"

#include <regex>

#include "com/quorvel/engine/Engine.h"
#include "scripts/levels/LevelValues.h"

namespace play::game {

namespace {

constexpr int RESULT = 1, GAME_WON = 43;
// How long the collector is given, in wall time, for a hit the game sent.
constexpr int HIT_PATIENCE_MS = 5000;

const scripts::levels::LevelValues* levelOf(int scene) {
  try {
    return &scripts::levels::levelValues(scene);
  } catch (const std::logic_error&) {
    return nullptr;
  }
}

}  // namespace

Journey::Journey(PlayGame& game, PlayStyle style)
    : game_(game), player_(game, std::move(style)), traceBefore_(game.traceLines().size()) {
  note();
}

bool Journey::playUntil(const std::function<bool()>& done, int maxSteps) {
  for (int i = 0; i < maxSteps; ++i) {
    if (done()) return true;
    step();
  }
  return done();
}

bool Journey::playUntilScene(int scene, int maxSteps) {
  return playUntil([&] { return game_.sceneId() == scene && !game_.transitioning(); }, maxSteps);
}

void Journey::step() {
  player_.act();
  game_.steps(1);
  note();
}

void Journey::note() {
  const int scene = game_.sceneId();
  if (scene < 0) return;
  const auto* level = levelOf(scene);
  if (scenes_.empty() || scenes_.back() != scene) {
    scenes_.push_back(scene);
    levelEnded_ = false;
    if (level) {
      LevelVisit visit;
      visit.scene = scene;
      visit.livesAtStart = visit.fewestLives = game_.attribute("Lives").toFloat();
      levels_.push_back(visit);
    }
    if (level || scene == RESULT || scene == GAME_WON) game_.hits(++hitsDue_, HIT_PATIENCE_MS);
  }
  if (!level || levels_.empty()) return;
  auto& visit = levels_.back();
  if (player_.playing()) visit.played = true;
  visit.fewestLives = std::min(visit.fewestLives, game_.attribute("Lives").toFloat());
  if (!levelEnded_ && game_.engine().scenes.isTransitioningOut()) {
    levelEnded_ = true;
    visit.placesAtEnd = view::placesHash();
    const bool won = game_.engine().scenes.sceneToEnter != RESULT;
    if (won && !level->endless) game_.hits(++hitsDue_, HIT_PATIENCE_MS);
  }
}

std::vector<std::string> Journey::hits() {
  static const std::regex event("(?:^|&)ea=([^&]*)&el=([^&]*)");
  std::vector<std::string> found;
  for (const auto& body : game_.hits(hitsDue_, HIT_PATIENCE_MS)) {
    std::smatch m;
    found.push_back(std::regex_search(body, m, event) ? m[1].str() + "/" + m[2].str() : "(no event) " + body);
  }
  return found;
}

std::vector<std::string> Journey::errorsTraced() const {
  // What normal play traces once the game has started: the scene switches,
  // the atlases a switch loads and unloads, and the corners the levels name
  // as they let a phage in. And, here only,
  // a sound with no free channel: a channel comes free when its sound has
  // played in wall time, which the harness outruns many times over, so in
  // the busiest levels all 32 can still be sounding.
  static const std::regex expected(
      "Switching to scene [0-9]+|^(Load|Unload) Atlas: [0-9]+$|top left|top right|bottom right|bottom left|"
      "No channels available to play sound");
  std::vector<std::string> errors;
  static const std::regex switching("Switching to scene ([0-9]+)");
  const auto& lines = game_.traceLines();
  std::string scene = "the first scene";
  for (size_t i = traceBefore_; i < lines.size(); ++i) {
    std::smatch m;
    if (std::regex_search(lines[i], m, switching)) scene = "scene " + m[1].str();
    if (!std::regex_search(lines[i], expected)) errors.push_back(lines[i] + " (on the way to " + scene + ")");
  }
  return errors;
}

}  // namespace play::game
