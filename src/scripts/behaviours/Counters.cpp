/*
 * Runs two scene counters, each pairing a periodic task that changes a number with a drawing
 * listener that shows it. The countdown holds its number in the script object, the count-up in a
 * game attribute that other scripts share. Drawing only reads the numbers, so the frame rate has
 * no effect on the counting.
 */
#include "scripts/behaviours/Counters.h"

#include <memory>
#include <string>

#include "com/quorvel/api/ListenerBodies.h"
#include "com/quorvel/graphics/G.h"
#include "scripts/common/GameAttributes.h"
#include "scripts/screens/TextLines.h"

namespace scripts::behaviours {

namespace {

constexpr double TICK_MS = 1000;
constexpr int32_t COUNTDOWN_FONT = 98, COUNTUP_FONT = 157;
constexpr double COUNTDOWN_X = 700, COUNTDOWN_Y = 350;
// The count-up's baseline sits this far above the screen's bottom.
constexpr double COUNTUP_MARGIN = 40;

// Uses the same Dynamic conversion as the count-up's attribute, so both counters format their
// numbers alike.
std::string numberText(double value) { return runtime::Dynamic(value).toString(); }

}  // namespace

HELIX_DEFINE_SCRIPT(Design_12_12_Countdown, quorvel::api::GameSceneScript) {
  c.attribute("Time", &Design_12_12_Countdown::_Time);
}

void Design_12_12_Countdown::init() {
  runPeriodically(TICK_MS, bound(*this, [](Design_12_12_Countdown& self, runtime::Args) { self._Time -= 1; }));
  addWhenDrawingListener(nullptr, drawingListener(*this, [](Design_12_12_Countdown& self, quorvel::graphics::G& g) {
                           screens::useFont(g, COUNTDOWN_FONT);
                           g.drawString(numberText(self._Time), COUNTDOWN_X, COUNTDOWN_Y);
                         }));
}

HELIX_DEFINE_SCRIPT(Design_154_154_Countup, quorvel::api::GameSceneScript) {}

void Design_154_154_Countup::init() {
  runPeriodically(
      TICK_MS, bound(*this, [](Design_154_154_Countup&, runtime::Args) { addToAttribute("Bonus Round Counter", 1); }));
  addWhenDrawingListener(nullptr, drawingListener(*this, [](Design_154_154_Countup&, quorvel::graphics::G& g) {
                           screens::useFont(g, COUNTUP_FONT);
                           const std::string text = getGameAttribute("Bonus Round Counter").toString();
                           // The text is measured anew each frame because it widens as digits are
                           // added. On a screen 800 wide, a text 60 wide starts at 400 - 30 = 370.
                           g.drawString(text, getScreenWidth() * 0.5 - screens::textWidth(g, text) * 0.5,
                                        getScreenHeight() - COUNTUP_MARGIN);
                         }));
}

}  // namespace scripts::behaviours
