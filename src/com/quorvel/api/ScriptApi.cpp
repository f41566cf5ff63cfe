// Registers every group of script operations by name on the Script class,
// in one place so that the Script class's listing keeps one order: the
// engine by name, the listener adders, timing, the scene's behaviours,
// actors, scenes, the screen, sound, input, text, images, layers, tiles,
// image placement, saved data and web requests. A new group adds its
// describe() here.
//
// A free function of this folder, not a member of Script: it names every
// group of this folder and turns a value into the engine, neither of which
// the behaviour runtime below may include; the Script class's description
// calls it last, through its declaration in behavior/Script.h.
//
// Depends on: every group's header, the engine. Does not: define
// operations.
#include "com/quorvel/api/ScriptActors.h"
#include "com/quorvel/api/ScriptImagePlacement.h"
#include "com/quorvel/api/ScriptImages.h"
#include "com/quorvel/api/ScriptInput.h"
#include "com/quorvel/api/ScriptLayers.h"
#include "com/quorvel/api/ScriptListeners.h"
#include "com/quorvel/api/ScriptSavedData.h"
#include "com/quorvel/api/ScriptSceneBehaviors.h"
#include "com/quorvel/api/ScriptScenes.h"
#include "com/quorvel/api/ScriptScreen.h"
#include "com/quorvel/api/ScriptSound.h"
#include "com/quorvel/api/ScriptText.h"
#include "com/quorvel/api/ScriptTiles.h"
#include "com/quorvel/api/ScriptTiming.h"
#include "com/quorvel/api/ScriptWeb.h"
#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/engine/Engine.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::api {

using behavior::Script;

void describeScriptApi(runtime::ClassBuilder<Script>& c) {
  using runtime::Dynamic;
  c.staticProperty(
      "engine", [] { return Dynamic(std::static_pointer_cast<runtime::Object>(Script::s.engine.lock())); },
      [](const Dynamic& v) { Script::s.engine = v.isNull() ? nullptr : v.as<engine::Engine>(); });
  ScriptListeners::describe(c);
  ScriptTiming::describe(c);
  ScriptSceneBehaviors::describe(c);
  ScriptActors::describe(c);
  ScriptScenes::describe(c);
  ScriptScreen::describe(c);
  ScriptSound::describe(c);
  ScriptInput::describe(c);
  ScriptText::describe(c);
  ScriptImages::describe(c);
  ScriptLayers::describe(c);
  ScriptTiles::describe(c);
  ScriptImagePlacement::describe(c);
  ScriptSavedData::describe(c);
  ScriptWeb::describe(c);
}

}  // namespace quorvel::api
