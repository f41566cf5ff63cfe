#include "play/support/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include "com/quorvel/models/actor/Actor.h"
#include "scripts/levels/LevelValues.h"

namespace play {

using scripts::levels::LevelValues;

namespace {

constexpr int NAME_ENTRY = 69;
constexpr int NAME_FIELD = 7;  // the name-entry screen's text field
// The screens a person leaves with "Next/Start": the title, the welcome,
// story and instruction screens, the act cards, the dialogues, the result
// screen and the game-won screen. The start-up and win-count scenes move
// on by themselves.
const std::set<int> PRESS_ON = {57, 41, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 1, 43};
constexpr SDL_Keycode NEXT_START = SDLK_SPACE;
// A screen that has not moved on this long after a press gets another.
constexpr int PRESS_AGAIN_STEPS = 100;

// The playfield every level shares: region 0, a circle about the screen's
// centre. The pointer is kept well inside it while leading the actor.
constexpr double CENTRE_X = 512, CENTRE_Y = 260;
constexpr double FIELD_RADIUS = 210, LEAD_RADIUS = 190;
// Where the hands rest off the playfield.
constexpr double REST_X = 60, REST_Y = 260;
// The pointer counts as over the actor this near its centre, and as off it
// this far away.
constexpr double OVER = 12, OFF = 60;
// What stops the actor when it touches it: the spacer that goes round the
// cell (a 96 by 32 bar) and the protein that freezes it. The actor (a disc
// of radius 30) keeps this far from their centres when it can, by stepping
// away this far at a time.
constexpr double SPACER_CLEARANCE = 105, PROTEIN_CLEARANCE = 70, STEP_AWAY = 60;
constexpr int PROTEIN_TYPE = 198;
// A colour key is pressed at most this often (the look changes in the step
// that reads it).
constexpr int COLOUR_KEY_STEPS = 5;

const LevelValues* levelOf(int scene) {
  try {
    return &scripts::levels::levelValues(scene);
  } catch (const std::logic_error&) {
    return nullptr;
  }
}

SDL_Keycode colourKey(const std::string& look) {
  if (look == "Red") return SDLK_1;
  if (look == "Blue") return SDLK_2;
  if (look == "Orange") return SDLK_3;
  if (look == "Green") return SDLK_4;
  return SDLK_UNKNOWN;
}

bool isCut(const ActorPtr& genome) { return genome->getAnimation().rfind("Cut", 0) == 0; }

double distance(double x0, double y0, double x1, double y1) { return std::hypot(x1 - x0, y1 - y0); }

}  // namespace

AutoPlayer::AutoPlayer(Hands& hands, PlayStyle style) : hands_(hands), style_(std::move(style)) {}

void AutoPlayer::tap(SDL_Keycode key) {
  hands_.keyDown(key);
  pendingUps_.push_back(key);
}

void AutoPlayer::pointAt(double x, double y) {
  if (x == mouseX_ && y == mouseY_) return;
  mouseX_ = x, mouseY_ = y;
  hands_.moveMouse(x, y);
}

void AutoPlayer::act() {
  ++stepsTotal_;
  for (SDL_Keycode key : pendingUps_) hands_.keyUp(key);
  pendingUps_.clear();
  if (mouseUpIn_ >= 0 && mouseUpIn_-- == 0) hands_.mouseUp(mouseX_, mouseY_);
  if (colourWait_ > 0) --colourWait_;

  const int scene = view::sceneId();
  if (scene < 0 || view::transitioning()) return;
  if (scene != visit_.scene) arriveIn(scene);
  ++visit_.steps;
  if (levelOf(scene)) {
    inLevel();
  } else if (scene == NAME_ENTRY) {
    onNameEntry();
  } else if (PRESS_ON.count(scene)) {
    onScreen();
  }
}

void AutoPlayer::arriveIn(int scene) {
  visit_ = Visit{};
  visit_.scene = scene;
  firstSeen_.clear();
  visit_.playing = levelOf(scene) && (!style_.plays || style_.plays(scene));
}

void AutoPlayer::onScreen() {
  const bool first = visit_.stepsPressed < 0;
  if (first ? visit_.steps < style_.readingSteps : visit_.steps - visit_.stepsPressed < PRESS_AGAIN_STEPS) return;
  tap(NEXT_START);
  visit_.stepsPressed = visit_.steps;
}

// A click held over a few steps (a press and release read in one step is
// no press over an actor), then the name, one key a step, then Enter.
void AutoPlayer::onNameEntry() {
  if (visit_.steps < style_.readingSteps) return;
  auto field = view::actor(NAME_FIELD);
  if (!field) return;
  const int step = visit_.steps - style_.readingSteps;
  if (step == 0) pointAt(field->getXCenter(), field->getYCenter());
  if (step == 2) {
    hands_.mouseDown(mouseX_, mouseY_);
    mouseUpIn_ = 3;
  }
  if (step < 8 || step % 2 != 0) return;
  if (visit_.typed < static_cast<int>(style_.name.size())) {
    tap(static_cast<SDL_Keycode>(style_.name[visit_.typed]));
  } else if (visit_.typed == static_cast<int>(style_.name.size())) {
    tap(SDLK_RETURN);
  }
  ++visit_.typed;
}

bool AutoPlayer::playing() const {
  const LevelValues* level = levelOf(visit_.scene);
  return level && visit_.scene == view::sceneId() && visit_.playing &&
         !(level->endless && visit_.steps * 0.01 > style_.bonusSeconds);
}

void AutoPlayer::letGo() { pointAt(REST_X, REST_Y); }

ActorPtr AutoPlayer::target(const std::vector<ActorPtr>& genomes) {
  ActorPtr best;
  int bestSeen = 0;
  for (const auto& g : genomes) {
    if (isCut(g)) continue;
    const int seen = firstSeen_.at(g.get());
    if (stepsTotal_ - seen < style_.stepsBeforeCatch) continue;
    if (!best || seen < bestSeen) best = g, bestSeen = seen;
  }
  return best;
}

void AutoPlayer::inLevel() {
  const LevelValues& level = *levelOf(visit_.scene);
  if (!playing()) return letGo();
  auto player = view::actor(level.playerActor);
  if (!player) return letGo();

  const auto genomes = view::actorsOfType(level.genomeType);
  std::map<const void*, int> seen;
  for (const auto& g : genomes) {
    auto known = firstSeen_.find(g.get());
    seen[g.get()] = known == firstSeen_.end() ? stepsTotal_ : known->second;
  }
  firstSeen_ = std::move(seen);

  const double px = player->getXCenter(), py = player->getYCenter();
  const bool inField = distance(mouseX_, mouseY_, CENTRE_X, CENTRE_Y) < FIELD_RADIUS;
  const bool overPlayer = distance(mouseX_, mouseY_, px, py) < OVER;
  // The actor follows only a pointer inside the playfield that took hold of
  // it: one that came into the field, and then over the actor.
  if (!view::attribute("Mouse in Region").toBool()) return inField ? letGo() : pointAt(px, py);
  if (!view::attribute("Drag Check").toBool()) {
    if (!overPlayer) return pointAt(px, py);
    const double away = OFF / std::max(1.0, distance(px, py, CENTRE_X, CENTRE_Y));
    return pointAt(px + (CENTRE_X - px) * away, py + (CENTRE_Y - py) * away);
  }

  // Out of the way of what would stop it, before anything else.
  std::vector<ActorPtr> hazards;
  if (level.dragStop) hazards = view::actorsOfType(level.dragStop->second);
  const size_t spacers = hazards.size();
  for (const auto& protein : view::actorsOfType(PROTEIN_TYPE)) hazards.push_back(protein);
  for (size_t i = 0; i < hazards.size(); ++i) {
    const double hx = hazards[i]->getXCenter(), hy = hazards[i]->getYCenter();
    const double apart = distance(px, py, hx, hy);
    if (apart >= (i < spacers ? SPACER_CLEARANCE : PROTEIN_CLEARANCE)) continue;
    const double scale = STEP_AWAY / std::max(1.0, apart);
    return lead(px + (px - hx) * scale, py + (py - hy) * scale);
  }

  auto genome = target(genomes);
  if (!genome) return;
  if (!level.colours.selectors.empty() && genome->getAnimation() != player->getAnimation() && colourWait_ == 0) {
    const SDL_Keycode key = colourKey(genome->getAnimation());
    if (key != SDLK_UNKNOWN) {
      tap(key);
      colourWait_ = COLOUR_KEY_STEPS;
    }
  }
  lead(genome->getXCenter(), genome->getYCenter());
}

// The pointer towards the place, kept well inside the playfield.
void AutoPlayer::lead(double x, double y) {
  const double fromCentre = distance(x, y, CENTRE_X, CENTRE_Y);
  if (fromCentre > LEAD_RADIUS) {
    x = CENTRE_X + (x - CENTRE_X) * LEAD_RADIUS / fromCentre;
    y = CENTRE_Y + (y - CENTRE_Y) * LEAD_RADIUS / fromCentre;
  }
  pointAt(x, y);
}

}  // namespace play
