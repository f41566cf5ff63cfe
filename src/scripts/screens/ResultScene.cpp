/*
 * Turns a few game attributes into the face of the screen and its way out. Init raises "PTries"
 * before anything reads it, so the hit, the drawn face and the exit all work from the same count.
 * Draw reads the attributes afresh on each frame and moves both pictures to suit; leave reads them
 * again when the key is pressed.
 */
#include "scripts/screens/ResultScene.h"

#include <memory>
#include <string>
#include <vector>

#include "com/quorvel/api/ListenerBodies.h"
#include "com/quorvel/graphics/G.h"
#include "com/quorvel/models/actor/Actor.h"
#include "scripts/common/GameAttributes.h"
#include "scripts/common/SceneSwitching.h"
#include "scripts/screens/TextLines.h"

namespace scripts {

namespace {

using screens::TextLine;

constexpr int32_t LOSS_PICTURE = 2, OUTCOME_PICTURE = 5;
constexpr int32_t HEADLINE_FONT = 197, LOSS_FONT = 165, LABEL_FONT = 166, NUMBER_FONT = 223, SCORE_FONT = 247;
constexpr int32_t TITLE_AND_CREDITS_SCENE = 57;

// A game attribute compared exactly: a missing one (or one that holds no
// number) equals nothing.
bool attributeIs(const std::string& name, double value) {
  const runtime::Dynamic v = quorvel::api::ScriptScenes::getGameAttribute(name);
  return v.isNumber() && v.toFloat() == value;
}

// False for a missing or non-numeric attribute as well, so an unset "Phase" draws a loss rather
// than the bonus summary.
bool attributeAtLeast(const std::string& name, double floor) {
  const runtime::Dynamic v = quorvel::api::ScriptScenes::getGameAttribute(name);
  return v.isNumber() && v.toFloat() >= floor;
}

bool afterBonusRound() { return attributeAtLeast("Phase", 5); }

std::string numberText(double value) { return runtime::Dynamic(value).toString(); }

// In view: centred on the scene's width; out of view: past its right edge.
void placePicture(int32_t id, bool inView) {
  auto actor = quorvel::api::ScriptActors::getActor(id);
  if (!actor) return;
  const double sceneWidth = quorvel::api::ScriptScenes::getSceneWidth();
  // Out of view puts the left edge 100 past the scene's right edge: x = 740 for a scene 640 wide.
  // In view, an actor 200 wide gets 320 - 100 = 220.
  actor->setX(inView ? sceneWidth * 0.5 - actor->getWidth() * 0.5 : sceneWidth + 100);
}

// The first level of each phase the losses lead back to.
struct PhaseReturn {
  double phase;
  int32_t scene;
};
// A "Phase" equal to no row's number finds no scene and the key does nothing, so a new phase needs
// a row here.
constexpr PhaseReturn PHASE_RETURNS[] = {{1, 0}, {2, 9}, {3, 14}, {4, 52}, {5, TITLE_AND_CREDITS_SCENE}};

}  // namespace

HELIX_DEFINE_SCRIPT(SceneEvents_1, quorvel::api::GameSceneScript) {}

void SceneEvents_1::init() {
  // Has to come before the label is chosen: a count of 0 becomes 1 here and is reported and drawn
  // as the first loss. The bonus round's end raises the count too, though its face ignores it.
  addToAttribute("PTries", 1);
  if (!afterBonusRound()) {
    const char* label = attributeIs("PTries", 1)   ? "Losing%20screen%201"
                        : attributeIs("PTries", 2) ? "Losing%20screen%202"
                                                   : "Game%20over";
    sendAnalyticsHit("losing%20screen", label);
  } else {
    sendAnalyticsHit("level%20complete", "Level%205%20end");
  }
  addWhenDrawingListener(nullptr,
                         drawingListener(*this, [](SceneEvents_1& self, quorvel::graphics::G& g) { self.draw(g); }));
  addKeyStateListener("Next/Start", bound(*this, [](SceneEvents_1& self, runtime::Args a) {
                        if (!a.empty() && a[0].toBool()) self.leave();
                      }));
}

void SceneEvents_1::draw(quorvel::graphics::G& context) {
  const double height = getScreenHeight();
  if (afterBonusRound()) {
    screens::useFont(context, HEADLINE_FONT);
    const double seconds = attributeNumber("Bonus Round Counter"), viral = attributeNumber("Bonus Viral Counter");
    // Written on each frame from the same two counters, so repeating it does not add up. The
    // name-entry screen draws this attribute. With 45 seconds and 30 destroyed the score is 75,
    // "Not bad!"; both limits are exclusive, so exactly 100 is still "Not bad!" and exactly 50 is
    // "Ouch.".
    setGameAttribute("Bonus Score", runtime::Dynamic(seconds + viral));
    const double score = attributeNumber("Bonus Score");
    const char* headline = score > 100 ? "Well done!" : score > 50 ? "Not bad!" : "Ouch.";
    // Three columns centred at a quarter, three quarters and half of the screen's width: 160, 480
    // and 320 on a screen 640 wide.
    const std::vector<TextLine> lines{
        {HEADLINE_FONT, height / 3, headline},
        {LABEL_FONT, 280, "You lasted", screens::LineWidth::own, 0.25},
        {NUMBER_FONT, 310, numberText(seconds), screens::LineWidth::own, 0.25},
        {LABEL_FONT, 350, "seconds.", screens::LineWidth::own, 0.25},
        {LABEL_FONT, 280, "You destroyed", screens::LineWidth::own, 0.75},
        {NUMBER_FONT, 310, numberText(viral), screens::LineWidth::own, 0.75},
        {LABEL_FONT, 350, "viral DNAs.", screens::LineWidth::own, 0.75},
        {LABEL_FONT, 280, "YOUR SCORE"},
        {SCORE_FONT, 310, numberText(score)},
    };
    for (const TextLine& line : lines) screens::drawLine(context, line);
    placePicture(OUTCOME_PICTURE, true);
    placePicture(LOSS_PICTURE, false);
    return;
  }
  // A count other than exactly 1 or 2 gets the game over. The last line of that face has font 0
  // and so takes the font of the line before it; moving it changes its look.
  const bool firstLoss = attributeIs("PTries", 1), secondLoss = attributeIs("PTries", 2);
  std::vector<TextLine> lines;
  if (firstLoss)
    lines = {{HEADLINE_FONT, height / 3, "Oh no!"}, {LOSS_FONT, 300, "Let's try that again..."}};
  else if (secondLoss)
    lines = {{HEADLINE_FONT, height / 3, "So close!"}, {LOSS_FONT, 300, "You've got one more shot..."}};
  else
    lines = {{NUMBER_FONT, height / 2.5, "GAME OVER"},
             {LOSS_FONT, 300, "Dozuverov has seen better days."},
             {0, 345, "Better luck next time!"}};
  for (const TextLine& line : lines) screens::drawLine(context, line);
  const bool lossPicture = firstLoss || secondLoss;
  // Both pictures are moved on each frame, one in and one out, so they never share the middle. The
  // game over uses the same picture as the bonus summary.
  placePicture(lossPicture ? LOSS_PICTURE : OUTCOME_PICTURE, true);
  placePicture(lossPicture ? OUTCOME_PICTURE : LOSS_PICTURE, false);
}

void SceneEvents_1::leave() {
  if (attributeAtLeast("PTries", 3)) {
    // The count starts again only with the switch the engine takes: a
    // press during the screen's own fade-in would otherwise clear it and
    // let the next press go back to the level after a game over.
    if (isTransitioning()) return;
    switchToScene(TITLE_AND_CREDITS_SCENE, {TransitionKind::fadeOut, 0.1}, {TransitionKind::fadeIn, 0.5});
    // A frame drawn after this reset still shows the game over, because 0 is neither the first nor
    // the second loss.
    setGameAttribute("PTries", runtime::Dynamic(0));
    return;
  }
  // "PTries" is kept on this way out, so the next loss counts on from it: a first loss in phase 2
  // leads to scene 9 with the count still 1. The phases in the table differ, so at most one switch
  // is asked for.
  for (const PhaseReturn& back : PHASE_RETURNS)
    if (attributeIs("Phase", back.phase))
      switchToScene(back.scene, {TransitionKind::fadeOut, 1.0}, {TransitionKind::circleIn, 0.5});
}

}  // namespace scripts
