// The dialogue scenes between the first and second level of each phase
// (scenes 65 to 68): a speech actor (2) and its balloon (4), switched to
// numbered animations; the balloon fades in, a second speech follows in
// scenes 65 and 67, the continue prompt (3) shows after a few seconds, and
// "Next/Start" leaves for the phase's second level.
//
// One shape (DialogueScene) with a row per scene (DialogueScenes.cpp):
// the rows differ in their animations, timers, prompt margin, an extra
// growing actor (66) and the order of the start-up steps, which decides
// which animation's width centres the speaker.
//
// The timers are bound to no actor and test no enabled flag: the speech
// and the prompt come while the script is disabled too; they end with the
// scene.
//
// Depends on: the game script bases, the declaration form, SceneSwitching.
// Does not: check that the scene data holds its actors (a missing one is
// skipped).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/ScriptBuilder.h"

namespace scripts::screens {

enum class DialogueStep {
  hidePrompt,
  placePrompt,    // its right edge `promptMargin` left of the screen's
  centreSpeaker,  // on the width of the speaker's animation at that moment
  firstSpeech,    // the row's speech and balloon animations
  growSpeaker,
  clearBalloon,  // alpha 0
  fadeInBalloon,
  growExtra,
  secondSpeechTimer,
  promptTimer,
  continueKey,
};

struct SecondSpeech {
  int32_t afterMs;
  std::string speech, balloon;
  // The balloon's left edge: the speaker's x + its width × widthFactor + offset.
  double widthFactor, offset;
};

struct DialogueValues {
  int32_t scene;
  std::string speech, balloon;  // of the first speech, where the row sets one
  double promptMargin;
  std::optional<SecondSpeech> second;
  int32_t promptAfterMs;
  int32_t nextScene;
  std::vector<DialogueStep> steps;
};

const DialogueValues& dialogueValues(int32_t scene);

class DialogueScene : public quorvel::api::GameSceneScript {
 public:
  void init() override;

 protected:
  explicit DialogueScene(int32_t scene) : dialogue_(dialogueValues(scene)) {}

 private:
  void run(DialogueStep step);

  const DialogueValues& dialogue_;
};

}  // namespace scripts::screens

namespace scripts {

#define HELIX_DIALOGUE_SCENE(Self, scene)      \
  class Self : public screens::DialogueScene { \
    HELIX_SCRIPT(Self)                         \
   public:                                     \
    Self() : screens::DialogueScene(scene) {}  \
  };

HELIX_DIALOGUE_SCENE(SceneEvents_65, 65)
HELIX_DIALOGUE_SCENE(SceneEvents_66, 66)
HELIX_DIALOGUE_SCENE(SceneEvents_67, 67)
HELIX_DIALOGUE_SCENE(SceneEvents_68, 68)

#undef HELIX_DIALOGUE_SCENE

}  // namespace scripts
