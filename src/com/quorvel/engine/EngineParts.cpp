/*
 * Returns references to members the engine itself holds, not copies, so each stays valid only
 * while that engine lives.
 */
#include "com/quorvel/engine/EngineParts.h"

#include "com/quorvel/engine/Engine.h"

namespace quorvel::engine {

EngineListeners& listenersOf(Engine& engine) { return engine.listeners; }
EngineLoop& loopOf(Engine& engine) { return engine.mainLoop; }
EngineActors& actorsOf(Engine& engine) { return engine.actors; }
SceneSwitch& scenesOf(Engine& engine) { return engine.scenes; }

}  // namespace quorvel::engine
