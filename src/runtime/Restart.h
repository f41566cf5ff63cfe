// The restart registry: what a restart of the game puts back to its start.
//
// Each layer's start-up registers, bottom to top, one step per class whose
// class-wide state must not survive a restart (its `resetStatics`), and any
// re-wiring the layer needs after its classes are reset. A restart runs
// every step in registration order, so the order follows the layers and
// nothing is forgotten by a hand-written list.
//
// Depends on: nothing. Does not: create anything anew (the application's
// restart does, after running the steps).
#pragma once

#include <string>
#include <vector>

namespace runtime {

using RestartStep = void (*)();

// Appends a step under a name (usually the class's dotted name). A name
// registered again keeps its first place and takes the new step.
void registerRestart(const std::string& name, RestartStep step);
// Runs every registered step, in registration order.
void restartAll();
// The registered names, in order.
std::vector<std::string> restartNames();
// Forgets every registration (tests).
void clearRestarts();

}  // namespace runtime
