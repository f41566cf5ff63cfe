#include "scripts/screens/TitleScenes.h"

#include <array>
#include <memory>

#include "com/quorvel/api/ListenerBodies.h"
#include "com/quorvel/graphics/G.h"
#include "com/quorvel/models/Font.h"
#include "com/quorvel/models/actor/Actor.h"
#include "scripts/common/KeyStates.h"
#include "scripts/common/SceneSwitching.h"
#include "scripts/screens/ScreenValues.h"
#include "scripts/screens/TextLines.h"

namespace scripts {

namespace {

constexpr int32_t MUSIC = 255, MUSIC_CHANNEL = 0;
constexpr int32_t TITLE_SCENE = 57, WELCOME_SCENE = 41, BONUS_SCENE = 56;
constexpr int32_t HEADING_FONT = 166, CREDITS_FONT = 246;
// The scene's mute button and its actor-type script, beneath the panel.
constexpr int32_t MUTE_BUTTON = 5;
const char* const MUTE_SCRIPT = "ActorEvents_237";

// The credits names are the game's own invented ones.
const std::array<screens::TextLine, 14> creditLines{{
    {HEADING_FONT, 40, "CREDITS"},
    {CREDITS_FONT, 70, "Concept: Ilsa Marrowind and Teo Brannoch"},
    {0, 95, "Story: Ilsa Marrowind"},
    {0, 120, "Programming: the Helix Sentinel team"},
    {0, 160, "Graphics"},
    {0, 185, "Start screen: Pell Orrin"},
    {0, 210, "Interstitial scenes: Pell Orrin"},
    {0, 235, "Game backgrounds: Maro Quist"},
    {0, 260, "Molecules: Maro Quist and Jun Talverro"},
    {0, 305, "Sound effects: Jun Talverro"},
    {0, 330, "Original music: Sela Vantorre"},
    {0, 370, "Contact: team@helix-sentinel.invalid"},
    {0, 395, "Helix Sentinel is a made-up studio of cell biologists and game makers."},
    {0, 435, "Made to show how bacteria fight viruses with CRISPR."},
}};
const char* const CLOSE_LINE = "Click anywhere to close.";

// "Muted" counts only as the boolean true.
bool musicMuted() {
  const runtime::Dynamic muted = quorvel::api::ScriptScenes::getGameAttribute("Muted");
  return muted.isBool() && muted.toBool();
}

}  // namespace

HELIX_DEFINE_SCRIPT(SceneEvents_44, quorvel::api::GameSceneScript) {
  c.attribute("DisplayCredits", &SceneEvents_44::_DisplayCredits);
}

void SceneEvents_44::init() {
  setVolumeForChannel(0.65, MUSIC_CHANNEL);
  loopSoundOnChannel(getSound(MUSIC), MUSIC_CHANNEL);
  // Back from the game-won screen with the music switched off: it stays
  // off, and the mute button resumes it from here.
  if (musicMuted()) pauseSoundOnChannel(MUSIC_CHANNEL);
  askForTitle();
  if (!asked_)
    addWhenUpdatedListener(nullptr, bound(*this, [](SceneEvents_44& self, runtime::Args) {
                             if (!self.asked_) self.askForTitle();
                           }));
}

// A request made while a transition runs is one the engine ignores.
void SceneEvents_44::askForTitle() {
  if (isTransitioning()) return;
  switchToScene(TITLE_SCENE, {TransitionKind::fadeOut, 0}, {TransitionKind::fadeIn, 0.5});
  asked_ = true;
}

HELIX_DEFINE_SCRIPT(SceneEvents_57, quorvel::api::GameSceneScript) {
  c.attribute("DisplayCredits", &SceneEvents_57::_DisplayCredits);
}

void SceneEvents_57::init() {
  _DisplayCredits = false;
  for (const auto& [actor, scale] : {std::pair{3, 0.9}, std::pair{2, 0.666}, std::pair{1, 0.666}})
    screens::place({actor, false, screens::Growth{scale, 0}});
  setGameAttribute("PTries", runtime::Dynamic(0));
  if (musicMuted())
    if (auto button = getActor(MUTE_BUTTON)) button->setAnimation("Muted");
  addWhenDrawingListener(
      nullptr, drawingListener(*this, [](SceneEvents_57& self, quorvel::graphics::G& g) { self.drawCredits(g); }));
  addKeyStateListener("Next/Start", bound(*this, [](SceneEvents_57& self, runtime::Args a) {
                        if (keyWentDown(a) && !self._DisplayCredits)
                          switchToScene(WELCOME_SCENE, {TransitionKind::fadeOut, 1.5}, {TransitionKind::fadeIn, 1});
                      }));
  addKeyStateListener("enter", bound(*this, [](SceneEvents_57& self, runtime::Args a) {
                        if (keyWentDown(a) && !self._DisplayCredits)
                          switchToScene(BONUS_SCENE, {TransitionKind::fadeOut, 1.5}, {TransitionKind::circleIn, 1});
                      }));
  addKeyStateListener("Yes", bound(*this, [](SceneEvents_57& self, runtime::Args a) {
                        if (keyWentDown(a)) self._DisplayCredits = true;
                      }));
  // The mouse listeners run before the actors' updates in a step, so the
  // button beneath would take the closing press as well.
  addMousePressedListener(bound(*this, [](SceneEvents_57& self, runtime::Args) {
    if (!self._DisplayCredits) return;
    self._DisplayCredits = false;
    self.wakeButtonBeneath(false);
  }));
  // The closing click is over for the button once the mouse has stayed up
  // through a whole step: a press that came with the pointer reaches an
  // actor a step after the arrival.
  addWhenUpdatedListener(nullptr, bound(*this, [](SceneEvents_57& self, runtime::Args) {
                           const bool quiet = !isMouseDown() && !isMousePressed() && !isMouseReleased();
                           if (self.buttonAsleep_ && quiet && self.quietStepBefore_) self.wakeButtonBeneath(true);
                           self.quietStepBefore_ = quiet;
                         }));
}

void SceneEvents_57::wakeButtonBeneath(bool awake) {
  buttonAsleep_ = !awake;
  auto button = getActor(MUTE_BUTTON);
  if (!button) return;
  if (awake)
    button->enableBehavior(MUTE_SCRIPT);
  else
    button->disableBehavior(MUTE_SCRIPT);
}

void SceneEvents_57::drawCredits(quorvel::graphics::G& context) {
  if (!_DisplayCredits) return;
  context.fillColor = 0x000000;
  // The text that follows is drawn at this alpha too.
  context.alpha = 0.85;
  context.fillRect(0, 0, getScreenWidth(), getScreenHeight());
  screens::drawLines(context, creditLines);
  screens::drawLine(context,
                    {CREDITS_FONT, getScreenHeight() - (getFontHeight(getFont(CREDITS_FONT)) + 20), CLOSE_LINE});
}

}  // namespace scripts
