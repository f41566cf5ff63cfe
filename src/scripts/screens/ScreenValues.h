// The values that tell the text screens apart: the welcome, story and
// instruction screens (scenes 41, 58, 59) and the five act title cards
// (scenes 60 to 64) are one shape (TextCardScene) with a row each of
// CardScreens.cpp's table.
//
// A row says how `init` places the scene's actors, which lines the drawing
// listener draws every frame, what it does to actors after the lines, and
// which controls lead to which scene.
//
// Depends on: TextLines, SceneSwitching. Does not: hold a listener or
// state of a visit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Dynamic.h"
#include "scripts/common/SceneSwitching.h"
#include "scripts/screens/TextLines.h"

namespace scripts::screens {

enum class Easing { linear, quadOut, quadInOut };
runtime::Dynamic easingValue(Easing easing);

// A growTo call: to `scale` on both axes over `seconds` (0: at once).
struct Growth {
  double scale;
  double seconds;
  Easing easing = Easing::linear;
};

// x = screen width × screenFraction − the actor's width × widthFactor −
// offset: centred with 0.5, 0.5 and 0; right edge on the screen's with 1, 1.
struct ActorPlacement {
  int32_t actor;
  bool hide = false;                            // drawing disabled first
  std::optional<Growth> growth = std::nullopt;  // none: the actor keeps its size
  double screenFraction = 0.5;
  double widthFactor = 0.5;
  double offset = 0;
};

// After the lines, every frame: drawing enabled (when `show`), then growth.
struct FrameCall {
  int32_t actor;
  bool show;
  Growth growth;
};

// A press of the control leaves for the scene.
struct KeyRoute {
  std::string control;
  int32_t target;
  TransitionValues leave, enter;
};

struct CardValues {
  int32_t scene = 0;
  std::vector<ActorPlacement> placements;
  std::vector<TextLine> lines;
  std::vector<FrameCall> eachFrame;
  std::vector<KeyRoute> keys;  // registered in this order
};

// The row of that scene; a scene that is no text screen is a logic error
// (only the screens' classes ask, each for its own scene).
const CardValues& cardValues(int32_t scene);

// Places the actor as the row says; a missing actor is skipped.
void place(const ActorPlacement& placement);

}  // namespace scripts::screens
