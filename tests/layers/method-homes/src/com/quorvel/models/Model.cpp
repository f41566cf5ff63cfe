/*
 * Defines an Engine::tick that returns an empty shared pointer, outside Engine's directory.
 */
#include "com/quorvel/engine/Engine.h"
std::shared_ptr<int> Engine::tick() { return nullptr; }
