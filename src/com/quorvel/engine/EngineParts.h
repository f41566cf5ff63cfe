// The engine's parts reached from an engine that is only declared. The
// behaviour runtime may not include Engine.h (it sits below the engine), yet
// a script's own operations append to the engine's listener tables, add
// tasks to its loop, look up its groups and disable scene behaviours: these
// hand it the one part it needs, whose header it may include.
//
// Depends on: nothing but declarations. Does not: own or check anything
// (the engine must be alive).
#pragma once

namespace quorvel::engine {

class Engine;
class EngineActors;
class EngineLoop;
class SceneSwitch;
struct EngineListeners;

EngineListeners& listenersOf(Engine& engine);
EngineLoop& loopOf(Engine& engine);
EngineActors& actorsOf(Engine& engine);
SceneSwitch& scenesOf(Engine& engine);

}  // namespace quorvel::engine
