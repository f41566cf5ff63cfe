// Script: the base of every script of the game (one object per behaviour
// attached to the scene or to an actor) and the home of the script API's
// class-wide values and operations. SceneScript and ActorScript carry the
// owner; the game's classes derive from one of them through the
// declaration form of ScriptBuilder.h.
//
// The script itself and its property-change listeners are here
// (Script.cpp). The operations that reach the engine sit above it, in
// com/quorvel/api/, one file per group, each registering its own names on
// this class: what needs the engine of the script itself (ScriptCore.cpp),
// the listener adders (ScriptListeners.cpp), timed tasks (ScriptTiming.cpp)
// and the scene's behaviours (ScriptSceneBehaviors.cpp).
//
// Depends on: runtime, the engine and actors by forward declaration. Does
// not: include the engine, or make scripts (a behaviour does, by class
// name).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Object.h"

namespace kit {
class Point;
class Rectangle;
}  // namespace kit

namespace quorvel {
class Engine;
namespace models {
class Actor;
class Region;
class Terrain;
}  // namespace models
namespace physics {
class B2Joint;
}
}  // namespace quorvel

namespace quorvel::behavior {

class Behavior;
class TimedTask;

// The script API's class-wide values (Script::s).
struct ScriptStatics {
  // The engine every operation works on. A view: the engine's own static
  // owns it, so a restart that drops the engine frees it.
  std::weak_ptr<Engine> engine;
  std::shared_ptr<models::Actor> lastCreatedActor;
  std::shared_ptr<physics::B2Joint> lastCreatedJoint;
  std::shared_ptr<models::Region> lastCreatedRegion;
  std::shared_ptr<models::Terrain> lastCreatedTerrainRegion;
  double mpx = 0, mpy = 0, mrx = 0, mry = 0;
  bool imageApiAutoscale = true;
};

class Script : public runtime::Object {
  HELIX_CLASS(Script)
 public:
  Script();
  ~Script() override;

  // ---- the script (Script.cpp)
  // The behaviour that owns this script, set right after construction.
  // Weak: the behaviour owns the script.
  std::weak_ptr<Behavior> wrapper;
  // Property key -> list of listeners.
  runtime::Dynamic propertyChangeListeners;
  // Listener (by identity) -> the two lists a listener added under two keys
  // went into.
  runtime::Dynamic equalityPairs;
  bool checkProperties = false;
  // Attribute display name -> field name, filled when the script is made.
  runtime::Dynamic nameMap;
  bool scriptInit = false;

  // Called when a message sent by name finds no operation of its name.
  virtual void forwardMessage(const std::string& message);
  // The script's start-up code; run once by its behaviour.
  virtual void init();
  // Disables the owning behaviour in the owner's behaviour manager.
  virtual void disableThisBehavior();

  // The field registered for the display name, else the name itself.
  std::string toInternalName(const std::string& displayName) const;
  void addPropertyChangeListener(const std::string& key, const runtime::Dynamic& key2,
                                 const runtime::Dynamic& listener);
  void propertyChanged(const std::string& key, const runtime::Dynamic& value);
  void clearListeners();

  // The actor this script's listeners are recorded with: its own actor for
  // an actor script, null for a scene script.
  virtual models::Actor* ownActor() const { return nullptr; }

  // ---- listener adders (ScriptListeners.cpp)
  // TODO(listener adders): every add...Listener operation.

  // ---- timed tasks (ScriptTiming.cpp)
  // A one-shot task that runs toExecute(task) once `delay` ms of steps have
  // passed (the delay truncated toward zero; NaN counts as 0, values beyond
  // the integers saturate), added to the engine's tasks. With an actor the
  // task ends with it and waits while it is paused; without one it waits
  // while the engine is paused.
  static std::shared_ptr<TimedTask> runLater(double delay, const runtime::Dynamic& toExecute,
                                             const std::shared_ptr<models::Actor>& actor = nullptr);
  // The same, run again every `interval` ms.
  static std::shared_ptr<TimedTask> runPeriodically(double interval, const runtime::Dynamic& toExecute,
                                                    const std::shared_ptr<models::Actor>& actor = nullptr);
  // The engine's fixed step in ms.
  static int32_t getStepSize();
  // Tweens this script's attribute of that display name (its field, as a
  // number) to `value` over `duration` seconds on the engine's tween kit,
  // taking over any running tween of that attribute; linear when no easing
  // is given. An attribute the script does not have, or one that holds no
  // number, is traced and left alone.
  void tweenNumber(const std::string& attributeName, double value, double duration = 1,
                   const runtime::Dynamic& easing = {});

  // ---- the scene's behaviours (ScriptSceneBehaviors.cpp)
  // TODO(scene behaviours): enableBehaviorForScene ... shoutToScene,
  // getDefaultValue.

  // ---- class-wide values
  static inline ScriptStatics s{};
  // The engine, or a text error when there is none (between a restart and
  // the next engine).
  static std::shared_ptr<Engine> engine();
  // Scratch geometry of the API, kept across resets.
  static std::shared_ptr<kit::Point> dummyVec;
  static std::shared_ptr<kit::Rectangle> dummyRect;
  static std::shared_ptr<kit::Point> dummyPoint;
  static void resetStatics();

 private:
  // Each group of operations registers its own names.
  static void describeCore(runtime::ClassBuilder<Script>& c);
  static void describeListeners(runtime::ClassBuilder<Script>& c);
  static void describeTiming(runtime::ClassBuilder<Script>& c);
  static void describeSceneBehaviors(runtime::ClassBuilder<Script>& c);
};
using ScriptPtr = std::shared_ptr<Script>;

}  // namespace quorvel::behavior
