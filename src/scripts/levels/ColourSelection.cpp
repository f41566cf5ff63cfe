/*
 * Turns a press on a selector or on its key into the same call, chooseColour, which changes the
 * player's animation and moves the marker. Both adders walk the scene's selectors and look up each
 * colour's key and animation in one table. No choice is stored here, so the two ways in cannot
 * disagree.
 */
#include "scripts/levels/ColourSelection.h"

#include "com/quorvel/api/ScriptActors.h"
#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/models/actor/Actor.h"
#include "runtime/Dynamic.h"
#include "scripts/common/KeyStates.h"
#include "scripts/common/MouseStates.h"

namespace scripts::levels {

using quorvel::api::ScriptActors;
using runtime::Args;
using runtime::Dynamic;

// Rows must follow the order of Colour, because colourControl uses the enum's value as the index:
// orange is 2 and finds the third row.
const std::array<ColourControl, 4> COLOUR_CONTROLS = {{
    {Colour::red, "Red", "1"},
    {Colour::blue, "Blue", "2"},
    {Colour::orange, "Orange", "3"},
    {Colour::green, "Green", "4"},
}};

const ColourControl& colourControl(Colour colour) { return COLOUR_CONTROLS[static_cast<size_t>(colour)]; }

void chooseColour(int32_t playerActor, int32_t markerActor, const ColourSelector& selector) {
  // Actors are looked up at each choice. Without a player the marker still moves; without a marker
  // or selector the colour still changes.
  if (auto player = ScriptActors::getActor(playerActor)) player->setAnimation(colourControl(selector.colour).animation);
  auto marker = ScriptActors::getActor(markerActor);
  auto chosen = ScriptActors::getActor(selector.actor);
  if (marker && chosen) marker->setX(chosen->getX());
}

// The listeners hold the actors by id, and no script.
void addColourSelectorListeners(quorvel::behavior::Script& script, int32_t playerActor,
                                const ColourSelection& selection) {
  // Each listener copies the marker id and its selector, so the selection need not outlive this
  // call.
  for (const ColourSelector& selector : selection.selectors)
    script.addMouseOverActorListener(ScriptActors::getActor(selector.actor),
                                     Dynamic::function([playerActor, marker = selection.marker, selector](Args a) {
                                       if (mouseStateOf(a) == MOUSE_PRESSED)
                                         chooseColour(playerActor, marker, selector);
                                       return Dynamic();
                                     }));
}

void addColourKeyListeners(quorvel::behavior::Script& script, int32_t playerActor, const ColourSelection& selection) {
  for (const ColourSelector& selector : selection.selectors)
    script.addKeyStateListener(colourControl(selector.colour).control,
                               Dynamic::function([playerActor, marker = selection.marker, selector](Args a) {
                                 if (keyWentDown(a)) chooseColour(playerActor, marker, selector);
                                 return Dynamic();
                               }));
}

}  // namespace scripts::levels
