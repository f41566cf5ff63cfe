/*
 * Plays four dialogue screens, each described by a row with its animations, times, next scene and
 * an ordered list of steps. init runs the steps in the row's order: some change the speaker,
 * prompt and balloon there and then, others set a timer or a key listener that acts later. The
 * timed code looks its actors up again when it runs and skips those that are not there.
 */
#include "scripts/screens/DialogueScenes.h"

#include <stdexcept>

#include "com/quorvel/api/ListenerBodies.h"
#include "com/quorvel/models/actor/Actor.h"
#include "scripts/common/SceneSwitching.h"
#include "scripts/screens/ScreenValues.h"

namespace scripts {

HELIX_DEFINE_SCRIPT(SceneEvents_65, screens::DialogueScene) {}
HELIX_DEFINE_SCRIPT(SceneEvents_66, screens::DialogueScene) {}
HELIX_DEFINE_SCRIPT(SceneEvents_67, screens::DialogueScene) {}
HELIX_DEFINE_SCRIPT(SceneEvents_68, screens::DialogueScene) {}

}  // namespace scripts

namespace scripts::screens {

namespace {

// Ids passed to getActor; EXTRA is used by growExtra alone, a step that just scene 66 lists.
constexpr int32_t SPEAKER = 2, PROMPT = 3, BALLOON = 4, EXTRA = 5;

using enum DialogueStep;

// The order of steps counts: clearBalloon has to come before fadeInBalloon, or the balloon would
// be blanked after its fade began. centreSpeaker uses the speaker's width at that moment, which is
// before firstSpeech in scene 67 and after it in 66 and 68.
const std::vector<DialogueValues>& dialogues() {
  static const std::vector<DialogueValues> rows{
      {65,
       "",
       "",
       20,
       SecondSpeech{4500, "Speech 2", "Balloon 2", 1.0, -360},
       7000,
       7,
       {hidePrompt, placePrompt, centreSpeaker, growSpeaker, clearBalloon, fadeInBalloon, secondSpeechTimer,
        promptTimer, continueKey}},
      {66,
       "Speech 3",
       "Balloon 3",
       20,
       std::nullopt,
       4000,
       10,
       {hidePrompt, clearBalloon, firstSpeech, placePrompt, centreSpeaker, fadeInBalloon, growSpeaker, growExtra,
        promptTimer, continueKey}},
      {67,
       "Speech 4",
       "Balloon 4",
       20,
       SecondSpeech{4200, "Speech 5", "Balloon 5", 0.5, -40},
       7000,
       13,
       {hidePrompt, placePrompt, centreSpeaker, firstSpeech, growSpeaker, clearBalloon, fadeInBalloon,
        secondSpeechTimer, promptTimer, continueKey}},
      {68,
       "Speech 6",
       "Balloon 6",
       25,
       std::nullopt,
       4000,
       53,
       {hidePrompt, clearBalloon, firstSpeech, placePrompt, centreSpeaker, fadeInBalloon, growSpeaker, promptTimer,
        continueKey}},
  };
  return rows;
}

// Starts from whatever alpha the balloon has, so it must be set to 0 beforehand for a full fade.
void fadeIn(quorvel::models::Actor& balloon) { balloon.fadeTo(1.0, 0.5, easingValue(Easing::linear)); }

// The second speech: new animations, and the balloon blinks out and fades
// in again beside the speaker as it stands now.
void secondSpeech(const SecondSpeech& second) {
  auto speaker = quorvel::api::ScriptActors::getActor(SPEAKER);
  auto balloon = quorvel::api::ScriptActors::getActor(BALLOON);
  if (speaker) speaker->setAnimation(second.speech);
  if (!balloon) return;
  balloon->setAnimation(second.balloon);
  balloon->alpha = 0;
  // For a speaker 200 wide at x 300, scene 67 gives 300 + 100 - 40 = 360 and scene 65 gives 300 +
  // 200 - 360 = 140. With no speaker the balloon keeps its x and still fades in.
  if (speaker) balloon->setX(speaker->getX() + speaker->getWidth() * second.widthFactor + second.offset);
  fadeIn(*balloon);
}

}  // namespace

const DialogueValues& dialogueValues(int32_t scene) {
  for (const DialogueValues& row : dialogues())
    if (row.scene == scene) return row;
  throw std::logic_error("no dialogue for scene " + std::to_string(scene));
}

void DialogueScene::init() {
  for (const DialogueStep step : dialogue_.steps) run(step);
}

void DialogueScene::run(DialogueStep step) {
  const int32_t width = getScreenWidth();
  auto speaker = getActor(SPEAKER);
  auto prompt = getActor(PROMPT);
  auto balloon = getActor(BALLOON);
  switch (step) {
    case hidePrompt:
      if (prompt) prompt->disableActorDrawing();
      break;
    case placePrompt:
      // Leaves the margin free at the right: on a screen 800 wide, a prompt 100 wide with margin
      // 20 goes to x 680 and ends at 780.
      if (prompt) prompt->setX(width - (prompt->getWidth() + dialogue_.promptMargin));
      break;
    case centreSpeaker:
      if (speaker) speaker->setX(width * 0.5 - speaker->getWidth() * 0.5);
      break;
    case firstSpeech:
      if (speaker) speaker->setAnimation(dialogue_.speech);
      if (balloon) balloon->setAnimation(dialogue_.balloon);
      break;
    case growSpeaker:
      if (speaker) speaker->growTo(1.05, 1.05, 5.0, easingValue(Easing::quadOut));
      break;
    case clearBalloon:
      if (balloon) balloon->alpha = 0;
      break;
    case fadeInBalloon:
      if (balloon) fadeIn(*balloon);
      break;
    case growExtra:
      if (auto extra = getActor(EXTRA)) extra->growTo(1.35, 1.35, 5.0, easingValue(Easing::quadOut));
      break;
    case secondSpeechTimer:
      // A row without a second speech sets no timer. The callback keeps a reference, so whatever
      // holds the row must outlive the wait.
      if (const auto& second = dialogue_.second)
        quorvel::api::ScriptTiming::runLater(second->afterMs, runtime::Dynamic::function([&second](runtime::Args) {
                                               secondSpeech(*second);
                                               return runtime::Dynamic();
                                             }));
      break;
    case promptTimer:
      quorvel::api::ScriptTiming::runLater(dialogue_.promptAfterMs, runtime::Dynamic::function([](runtime::Args) {
                                             if (auto shown = quorvel::api::ScriptActors::getActor(PROMPT))
                                               shown->enableActorDrawing();
                                             return runtime::Dynamic();
                                           }));
      break;
    case continueKey: {
      const int32_t next = dialogue_.nextScene;
      // Listens from init on, not from when the prompt appears, so a key press can leave the scene
      // early. Calls with no argument or a false first one are ignored.
      addKeyStateListener("Next/Start", bound(*this, [next](DialogueScene&, runtime::Args a) {
                            if (!a.empty() && a[0].toBool())
                              switchToScene(next, {TransitionKind::fadeOut, 1.0}, {TransitionKind::circleIn, 0.5});
                          }));
      break;
    }
  }
}

}  // namespace scripts::screens
