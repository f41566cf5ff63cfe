/*
 * Sets up three interface actors, each placed by placeInCorner from its init. The two buttons then
 * add a listener that reads the current state, switches it and shows the animation for the new
 * state. That state lives outside the scripts, so init reads it again to give a newly made button
 * the right animation.
 */
#include "scripts/actors/InterfaceActors.h"

#include "com/quorvel/api/ListenerBodies.h"
#include "com/quorvel/api/ScriptSound.h"
#include "com/quorvel/models/actor/Actor.h"
#include "kit/tween/Easing.h"
#include "scripts/common/GameAttributes.h"

namespace scripts::actors {

namespace {

// The mouse button went down over the actor in this step.
constexpr int32_t PRESSED_OVER = 3;
// The channel on which the start-up scene loops the music.
constexpr int32_t MUSIC_CHANNEL = 0;

}  // namespace

void placeInCorner(quorvel::api::GameActorScript& script, double scale, double left, double top) {
  script.actor->growTo(scale, scale, 0, runtime::Dynamic(kit::Linear::easeNone()));
  script.actor->setX(left);
  script.actor->setY(top);
}

HELIX_DEFINE_SCRIPT(ActorEvents_242, quorvel::api::GameActorScript) {
  // Binds the field to the name under which other scripts look it up; renaming the field is
  // harmless, renaming the string is not.
  c.attribute("Viral Genome Count", &ActorEvents_242::_ViralGenomeCount);
}

void ActorEvents_242::init() {
  actor->disableActorDrawing();
  // The width is read before placeInCorner shrinks the actor: on a screen 640 wide, a width of 100
  // gives a left edge of 640 - 67 = 573.
  placeInCorner(*this, 66.6 / 100, getScreenWidth() - (actor->getWidth() - 33), -70);
}

HELIX_DEFINE_SCRIPT(ActorEvents_237, quorvel::api::GameActorScript) {}

void ActorEvents_237::init() {
  placeInCorner(*this, 0.5, getScreenWidth() - (actor->getWidth() + 2), getScreenHeight() - 2 * actor->getHeight());
  // Each new mute button also clears "Win", so a scene that holds one starts as not won.
  setGameAttribute("Win", runtime::Dynamic(false));
  if (attributeHolds("Muted")) actor->setAnimation("Muted");
  addMouseOverActorListener(actor, bound(*this, [](ActorEvents_237& self, runtime::Args args) {
                              // The listener is told of other mouse states too; without this test
                              // they would toggle the music as well.
                              if (args.empty() || !args[0].isNumber() || args[0].toInt() != PRESSED_OVER) return;
                              // Read before the attribute is flipped, so below it still means the
                              // state before the click.
                              const bool muted = attributeHolds("Muted");
                              setGameAttribute("Muted", runtime::Dynamic(!muted));
                              if (muted) {
                                quorvel::api::ScriptSound::resumeSoundOnChannel(MUSIC_CHANNEL);
                                self.actor->setAnimation("Unmuted");
                              } else {
                                quorvel::api::ScriptSound::pauseSoundOnChannel(MUSIC_CHANNEL);
                                self.actor->setAnimation("Muted");
                              }
                            }));
}

HELIX_DEFINE_SCRIPT(ActorEvents_235, quorvel::api::GameActorScript) {}

void ActorEvents_235::init() {
  placeInCorner(*this, 0.5, getScreenWidth() - (actor->getWidth() + 2), getScreenHeight() - 0.8 * actor->getHeight());
  // The window keeps its mode across scenes; the button made in full
  // screen names what its first press does, as every press leaves it.
  if (isInFullScreen()) actor->setAnimation("Exit");
  addKeyStateListener("F", bound(*this, [](ActorEvents_235& self, runtime::Args args) {
                        // The second argument is true on release. Acting only then gives one
                        // switch for a press and its release, not two.
                        const bool released = args.size() > 1 && args[1].isBool() && args[1].toBool();
                        if (!released) return;
                        const bool full = isInFullScreen();
                        setFullScreen(!full);
                        // full is the mode before the switch: leaving full screen shows "Enter",
                        // entering it shows "Exit".
                        self.actor->setAnimation(full ? "Enter" : "Exit");
                      }));
}

}  // namespace scripts::actors
