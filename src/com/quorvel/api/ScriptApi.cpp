// Registers every group of script operations by name on the Script class,
// in one place so that the Script class's listing keeps one order: the
// engine by name, the listener adders, timing, the scene's behaviours,
// actors, scenes, the screen, sound, input, text, images, layers, tiles,
// image placement, saved data and web requests. A new group adds its
// describe() here.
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

namespace quorvel::behavior {

void Script::describeApi(runtime::ClassBuilder<Script>& c) {
  using runtime::Dynamic;
  c.staticProperty(
      "engine", [] { return Dynamic(std::static_pointer_cast<runtime::Object>(s.engine.lock())); },
      [](const Dynamic& v) { s.engine = v.isNull() ? nullptr : v.as<engine::Engine>(); });
  api::ScriptListeners::describe(c);
  api::ScriptTiming::describe(c);
  api::ScriptSceneBehaviors::describe(c);
  api::ScriptActors::describe(c);
  api::ScriptScenes::describe(c);
  api::ScriptScreen::describe(c);
  api::ScriptSound::describe(c);
  api::ScriptInput::describe(c);
  api::ScriptText::describe(c);
  api::ScriptImages::describe(c);
  api::ScriptLayers::describe(c);
  api::ScriptTiles::describe(c);
  api::ScriptImagePlacement::describe(c);
  api::ScriptSavedData::describe(c);
  api::ScriptWeb::describe(c);
}

}  // namespace quorvel::behavior
