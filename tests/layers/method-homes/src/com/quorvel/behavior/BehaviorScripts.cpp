/*
 * Defines Behavior's method and class entry, and one method of Engine.
 */
#include "com/quorvel/models/behaviors/Behavior.h"
void Behavior::initScript() {}
HELIX_DEFINE_CLASS(Behavior, "Behavior", Object) {}
void Engine::tick() {}
