/*
 * Defines Engine::plan in a directory whose name merely starts like Engine's.
 */
#include "com/quorvel/engine/Engine.h"
void Engine::plan() {}
