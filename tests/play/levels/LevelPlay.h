// What the level play tests share: the level's own script, a catch set up
// on purpose, the sounds playing, the switch the level asked for, and the
// region of the frame a listener drew into.
#pragma once

#include <memory>
#include <string>

#include "play/support/PlayGame.h"
#include "runtime/Object.h"

namespace kit {
class BitmapData;
}
namespace scripts::levels {
class LevelScene;
}

namespace play::levels {

// The level scene's script (its behaviour is named after its class).
std::shared_ptr<scripts::levels::LevelScene> levelScript(PlayGame& game, int scene);

// Moves a new genome of the type onto the player's actor, steps until the
// level has seen the touch (at most `patience` steps) and takes the genome
// off the stage again; returns the steps it took, or -1. A coloured genome
// takes the colour the player's actor has, so that the two touch.
int catchGenome(PlayGame& game, int genomeType, int patience = 10);

// Gives a coloured genome the colour (its look and the colour its cut
// shows), as if it had drawn it; false if its kind has no such colour.
bool paintGenome(const ActorPtr& genome, const std::string& colour);

// Whether one of the engine's channels plays the sound now.
bool soundPlaying(const PlayGame& game, int soundId);

// A transition as "fade-out 1 #000000", "fade-in 0.5 #FFFFFF",
// "circle-in 0.5 #000000"; "none" for null.
std::string describeTransition(const runtime::ObjectPtr& transition);

// The box around every pixel that differs between two frames, as
// inclusive edges, empty when none does, within the rows
// [top, bottom) and columns [left, right).
struct Box {
  int x0 = 0, y0 = 0, x1 = -1, y1 = -1;
  bool empty() const { return x1 < x0; }
};
Box differingBox(const kit::BitmapData& a, const kit::BitmapData& b, int left, int top, int right, int bottom);

}  // namespace play::levels
