// ColourSelection: the player gives the player's actor one of the level's
// colours with the number keys or by clicking an on-screen selector. The
// colour is the name of the player's actor's animation (whose collision
// shapes decide which genomes it touches); a marker moves under the chosen
// selector. Nothing else holds the choice, and nothing guards it: it works
// before and after the win, and choosing the current colour repeats it.
//
// A scene names its selectors (and so its keys) in its row; the levels of
// phases 3 and 4 and the bonus round share this unit.
//
// Depends on: the behaviour runtime's listener adders, the script API's
// actor lookup. Does not: compare colours (the game data does, through the
// collision groups of the colour animations).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace quorvel::behavior {
class Script;
}

namespace scripts::levels {

enum class Colour { red, blue, orange, green };

// The animation a colour shows and the control that chooses it, the same in
// every scene.
struct ColourControl {
  Colour colour;
  const char* animation;
  const char* control;
};
extern const std::array<ColourControl, 4> COLOUR_CONTROLS;
const ColourControl& colourControl(Colour colour);

struct ColourSelector {
  Colour colour;
  int32_t actor;  // the on-screen selector of that colour
};

// A scene's colours: its selectors in the order red, blue, orange, green of
// the colours it has, and its marker. A scene listens to the keys of its
// own colours only.
struct ColourSelection {
  int32_t marker = 0;
  std::vector<ColourSelector> selectors;
};

// Gives the player's actor the colour and puts the marker's left edge at
// the selector's, rounded to a whole pixel (its y stays).
void chooseColour(int32_t playerActor, int32_t markerActor, const ColourSelector& selector);

// A mouse-over listener per selector, in the selection's order: a press
// over the selector (mouse state 3) chooses its colour.
void addColourSelectorListeners(quorvel::behavior::Script& script, int32_t playerActor,
                                const ColourSelection& selection);
// A key-state listener per selector's control, in the selection's order: a
// press chooses the colour; a release or a held key does nothing.
void addColourKeyListeners(quorvel::behavior::Script& script, int32_t playerActor, const ColourSelection& selection);

}  // namespace scripts::levels
