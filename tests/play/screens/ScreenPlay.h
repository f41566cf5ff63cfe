// What the screen play tests share: a scene's own script, the box of what
// its drawing listener draws in a band of rows, the width a font gives a
// text, the switch the scene asked for, and a switch asked for by the test
// itself (to reach the next screen of a walk without its level).
#pragma once

#include <memory>
#include <string>

#include "play/levels/LevelPlay.h"
#include "play/support/PlayGame.h"

namespace quorvel::behavior {
class Script;
}

namespace play::screens {

using play::levels::Box;

// The scene's event script (its behaviour is named after its class).
std::shared_ptr<quorvel::behavior::Script> sceneScript(PlayGame& game, int scene);

// The box of the pixels the loaded scene's own script draws in the rows
// [top, bottom) and columns [left, right): the frame as drawn, against one
// drawn with the script disabled; the script is enabled again afterwards
// (one step later).
Box drawnBox(PlayGame& game, int top, int bottom, int left = 0, int right = 1024);

// The width of the text in the font, as the engine measures it.
double textWidth(int font, const std::string& text);

// The switch in progress: "fade-out 1 #000000 -> circle-in 0.5 #000000 to 9",
// or "none" when no transition runs.
std::string switchInProgress(const PlayGame& game);

// Steps until the scene is loaded and its enter transition is over.
void arrive(PlayGame& game, int scene);

// Asks the engine for a switch as a script would, with no transitions.
void switchFromTest(int scene);

}  // namespace play::screens
