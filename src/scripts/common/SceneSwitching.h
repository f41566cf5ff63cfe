// How the game's scripts leave their scene: by the scene's fixed number,
// looked up in the game's scene table, with a transition pair written as
// values (so tables of scenes can hold them).
//
// Depends on: the script API (switches, transitions, the game's scenes).
// Does not: retry a switch the engine ignored (the caller decides).
#pragma once

#include <cstdint>

#include "com/quorvel/api/ScriptScenes.h"

namespace scripts {

enum class TransitionKind { fadeOut, fadeIn, circleIn };

// A transition made for one switch; colour 0 is black.
struct TransitionValues {
  TransitionKind kind;
  double seconds;
  int32_t color = 0;
};

quorvel::api::ScriptScenes::TransitionPtr makeTransition(const TransitionValues& values);

// Asks for the switch; a number the scene table lacks asks for none.
void switchToScene(int32_t scene, const quorvel::api::ScriptScenes::TransitionPtr& leave,
                   const quorvel::api::ScriptScenes::TransitionPtr& enter);
void switchToScene(int32_t scene, const TransitionValues& leave, const TransitionValues& enter);

}  // namespace scripts
