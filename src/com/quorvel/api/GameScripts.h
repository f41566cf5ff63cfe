// The bases the game's script classes derive from (through the declaration
// form of behavior/ScriptBuilder.h): the behaviour runtime's SceneScript or
// ActorScript together with every group of script operations, so that a
// game script calls createActor, playSound or runLater unqualified.
//
// The groups are empty structs of static functions: deriving from them
// adds no state and no virtual member. The types several groups name are
// declared once more here, so that a game script naming ImageArg or
// ActorArg finds one declaration rather than one per group.
//
// The function values a game script hands to its listeners and tasks come
// with them (ListenerBodies.h), and so do the types of the drawing context
// and the collision record the typed ones receive, by declaration.
//
// Depends on: every group's header, the listener bodies, SceneScript,
// ActorScript. Does not:
// register a class of its own (a game script's class names its runtime
// base's class as parent: "com.quorvel.behavior.SceneScript" or
// "com.quorvel.behavior.ActorScript").
#pragma once

#include <memory>

#include "com/quorvel/api/ListenerBodies.h"
#include "com/quorvel/api/ScriptActors.h"
#include "com/quorvel/api/ScriptImagePlacement.h"
#include "com/quorvel/api/ScriptImages.h"
#include "com/quorvel/api/ScriptInput.h"
#include "com/quorvel/api/ScriptLayers.h"
#include "com/quorvel/api/ScriptSavedData.h"
#include "com/quorvel/api/ScriptSceneBehaviors.h"
#include "com/quorvel/api/ScriptScenes.h"
#include "com/quorvel/api/ScriptScreen.h"
#include "com/quorvel/api/ScriptSound.h"
#include "com/quorvel/api/ScriptText.h"
#include "com/quorvel/api/ScriptTiles.h"
#include "com/quorvel/api/ScriptTiming.h"
#include "com/quorvel/api/ScriptWeb.h"
#include "com/quorvel/behavior/ActorScript.h"
#include "com/quorvel/behavior/SceneScript.h"

namespace quorvel::api {

// Every group of operations, and one declaration of each type they name.
struct ScriptOperations : ScriptTiming,
                          ScriptSceneBehaviors,
                          ScriptActors,
                          ScriptScenes,
                          ScriptScreen,
                          ScriptSound,
                          ScriptInput,
                          ScriptText,
                          ScriptImages,
                          ScriptLayers,
                          ScriptTiles,
                          ScriptImagePlacement,
                          ScriptSavedData,
                          ScriptWeb {
  using ActorArg = std::shared_ptr<models::Actor>;
  using RegionArg = std::shared_ptr<models::Region>;
  using ActorTypeArg = ScriptActors::ActorTypeArg;
  using GroupPtr = ScriptActors::GroupPtr;
  using TransitionPtr = ScriptScenes::TransitionPtr;
  using SoundArg = ScriptSound::SoundArg;
  using ImageArg = ScriptImages::ImageArg;
  using RegularLayerArg = ScriptLayers::RegularLayerArg;
  using FilterPtr = ScriptLayers::FilterPtr;
  using TileLayerArg = ScriptTiles::TileLayerArg;
  using TileArg = ScriptTiles::TileArg;
  using ImageInstance = ScriptImagePlacement::ImageInstance;
};

// The base of the scene's own event script and the scene's behaviours.
// runLater and runPeriodically are the script's own (behavior/Script.h),
// whose tasks test the behaviour's enabled flag; ScriptTiming::runLater
// is the plain operation.
class GameSceneScript : public behavior::SceneScript, public ScriptOperations {
 public:
  using ScriptOperations::ActorArg;
  using ScriptOperations::GroupPtr;
  using ScriptOperations::RegionArg;
  using behavior::Script::runLater;
  using behavior::Script::runPeriodically;
};

// The base of an actor type's event script and the actors' behaviours.
class GameActorScript : public behavior::ActorScript, public ScriptOperations {
 public:
  using ScriptOperations::ActorArg;
  using ScriptOperations::GroupPtr;
  using ScriptOperations::RegionArg;
  using behavior::Script::runLater;
  using behavior::Script::runPeriodically;

 protected:
  GameActorScript() = default;
};

}  // namespace quorvel::api
