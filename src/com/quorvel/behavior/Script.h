// Script: the base of every script of the game (one object per behaviour
// attached to the scene or to an actor): its behaviour, its start-up state,
// its attribute name map, message forwarding, its property-change
// listeners, the operations that act on the script itself (listener
// adders recorded with its own actor, tweening its own attribute), and the
// script API's class-wide values (Script::s).
//
// The operations that reach the engine sit above it, in com/quorvel/api/,
// one header and source per group (ScriptActors.h, ScriptScenes.h, ...),
// each a struct of static functions that registers its own names on this
// class; the bases the game's scripts derive from (api/GameScripts.h) are
// composed from SceneScript or ActorScript and those groups. The members
// below are all defined in this folder (Script.cpp and the Script*.cpp
// beside it); the one name of api/ this class knows is describeScriptApi,
// through which that folder lists its names on this class.
//
// Depends on: runtime, the kit's request group, the engine and actors by
// forward declaration; in the sources, the listener tables (event/) and the
// engine through its seams: the host (ScriptHost.h) for the tables, the
// tasks and the scene's behaviours, the actors' seam for groups.
// Does not: include any header of engine/ or the operation groups, or make
// scripts (a behaviour does, by class name).
#pragma once

#include <memory>
#include <string>

#include "kit/net/HttpRequestGroup.h"
#include "runtime/Object.h"

namespace kit {
class Point;
class Rectangle;
}  // namespace kit

namespace quorvel::engine {
class Engine;
}
namespace quorvel::models {
class Actor;
class Region;
class Terrain;
}  // namespace quorvel::models
namespace quorvel::models::actor {
class Group;
}
namespace quorvel::models::behaviors {
class Behavior;
}
namespace quorvel::physics {
class B2Joint;
class B2Fixture;
}  // namespace quorvel::physics

namespace quorvel::behavior {

class TimedTask;

// What a task that init schedules does while the script's behaviour is
// disabled: nothing (every listener's and nearly every task's rule), or
// run all the same (tasks that test something else, such as their actor's
// life).
enum class WhenDisabled { skip, run };

// The script API's class-wide values (Script::s).
struct ScriptStatics {
  // The engine every operation works on. A view: the engine's own static
  // owns it, so a restart that drops the engine frees it.
  std::weak_ptr<engine::Engine> engine;
  std::shared_ptr<models::Actor> lastCreatedActor;
  std::shared_ptr<physics::B2Joint> lastCreatedJoint;
  std::shared_ptr<models::Region> lastCreatedRegion;
  std::shared_ptr<models::Terrain> lastCreatedTerrainRegion;
  double mpx = 0, mpy = 0, mrx = 0, mry = 0;
  bool imageApiAutoscale = true;
  // The web requests the script API started in the loaded scene; its
  // clean-up ends them, so that no reply reaches the scene's scripts.
  kit::net::HttpRequestGroup sceneRequests{"scene"};
};

class Script : public runtime::Object {
  HELIX_CLASS(Script)
 public:
  Script();
  ~Script() override;

  // ---- the script (Script.cpp)
  // The behaviour that owns this script, set right after construction.
  // Weak: the behaviour owns the script.
  std::weak_ptr<models::behaviors::Behavior> wrapper;
  // Property key -> list of listeners.
  runtime::Dynamic propertyChangeListeners;
  // For each listener added under two keys, the two lists it went into: an
  // array of entries [listener, [first list, second list]], found by the
  // listener's identity (a function value cannot key an object map).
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
  // The entry of equalityPairs for the listener, or null.
  runtime::Dynamic equalityPairOf(const runtime::Dynamic& listener) const;

  // The actor this script's listeners are recorded with: its own actor for
  // an actor script, null for a scene script.
  virtual models::Actor* ownActor() const { return nullptr; }

  // ---- the script's own listeners and tasks
  // False only while the owning behaviour is disabled; a script without a
  // behaviour is never disabled.
  bool behaviorEnabled() const;
  // Makes the function value one of this script's bodies, in place (it
  // keeps its identity in the lists that hold it) and once: while a body
  // runs, what it registers or schedules is the body's own doing, and runs
  // whether or not the behaviour is enabled (the one-shot tasks a listener
  // schedules); a function made a body outside the script's bodies (by
  // `init`) first tests that the behaviour is enabled and does nothing
  // otherwise, unless it is to run anyway. The listener adders and the
  // script's runLater and runPeriodically do this, so no script writes the
  // test itself. A body whose script is gone does nothing when it would
  // test the flag, so a function value serves the one script that made it.
  // Anything but a function is returned as it is.
  const runtime::Dynamic& ownBody(const runtime::Dynamic& f, WhenDisabled whenDisabled = WhenDisabled::skip);

  // ---- listener adders (ScriptListeners.cpp)
  // Each makes the listener (the last argument) one of the script's bodies
  // (ownBody), appends it to one list of the engine, an actor or a region
  // and, for an actor script, records the pair with the script's own
  // actor, which takes the listener out of that list when it dies or is
  // recycled. Trouble (no scene loaded, a null actor or region) is traced
  // and registers nothing.
  using ActorArg = std::shared_ptr<models::Actor>;
  using RegionArg = std::shared_ptr<models::Region>;
  using Listener = runtime::Dynamic;
  void addAnyKeyPressedListener(const Listener& f);
  void addAnyKeyReleasedListener(const Listener& f);
  void addAnyGamepadPressedListener(const Listener& f);
  void addAnyGamepadReleasedListener(const Listener& f);
  void addMousePressedListener(const Listener& f);
  void addMouseReleasedListener(const Listener& f);
  void addMouseMovedListener(const Listener& f);
  void addMouseDraggedListener(const Listener& f);
  void addPauseListener(const Listener& f);
  void addFullscreenListener(const Listener& f);
  void addScreenSizeListener(const Listener& f);
  void addGameScaleListener(const Listener& f);
  void addSwipeListener(const Listener& f);
  void addFocusChangeListener(const Listener& f);
  void addKeyStateListener(const std::string& control, const Listener& f);
  void addActorTypeGroupPositionListener(const runtime::Dynamic& key, const Listener& f);
  void addWhenTypeGroupCreatedListener(const runtime::Dynamic& typeOrGroup, const Listener& f);
  void addWhenTypeGroupKilledListener(const runtime::Dynamic& typeOrGroup, const Listener& f);
  void addSceneCollisionListener(const runtime::Dynamic& first, const runtime::Dynamic& second, const Listener& f);
  void addSoundListener(const runtime::Dynamic& soundOrChannel, const Listener& f);
  void addWhenCreatedListener(const ActorArg& actor, const Listener& f);
  void addWhenKilledListener(const ActorArg& actor, const Listener& f);
  void addActorPositionListener(const ActorArg& actor, const Listener& f);
  void addCollisionListener(const ActorArg& actor, const Listener& f);
  void addMouseOverActorListener(const ActorArg& actor, const Listener& f);
  void addActorEntersRegionListener(const RegionArg& region, const Listener& f);
  void addActorExitsRegionListener(const RegionArg& region, const Listener& f);
  // A null actor means the script's own actor, or the engine's list for a
  // scene script.
  void addWhenUpdatedListener(const ActorArg& actor, const Listener& f);
  void addWhenDrawingListener(const ActorArg& actor, const Listener& f);
  // Multi-touch is not delivered: these register nothing.
  void addMultiTouchStartListener(const Listener& f);
  void addMultiTouchMoveListener(const Listener& f);
  void addMultiTouchEndListener(const Listener& f);

  // The owning behaviour's class name for messages; this script's own
  // class name when it has no behaviour.
  std::string ownerClassName() const;

  // ---- the script's own tasks (ScriptTiming.cpp)
  // The script API's runLater and runPeriodically (api/ScriptTiming.h)
  // with the task made one of the script's bodies (ownBody): scheduled by
  // `init`, it does nothing while the behaviour is disabled unless
  // whenDisabled says run; scheduled by a listener or another task, it
  // always runs.
  std::shared_ptr<TimedTask> runLater(double delay, const runtime::Dynamic& toExecute, const ActorArg& actor = nullptr,
                                      WhenDisabled whenDisabled = WhenDisabled::skip);
  std::shared_ptr<TimedTask> runPeriodically(double interval, const runtime::Dynamic& toExecute,
                                             const ActorArg& actor = nullptr,
                                             WhenDisabled whenDisabled = WhenDisabled::skip);
  // A task that runs toExecute once after `delay` ms of steps, or every
  // `delay` ms when it repeats, added to the engine's tasks as it is (not
  // made one of a script's bodies): what the script API's runLater and
  // runPeriodically do.
  static std::shared_ptr<TimedTask> schedule(double delay, const runtime::Dynamic& toExecute, bool repeats,
                                             const ActorArg& actor);

  // ---- the script's own attributes and collisions (ScriptTiming.cpp,
  // ScriptGroups.cpp)
  // Tweens this script's attribute of that display name (its field, as a
  // number) to `value` over `duration` seconds on the engine's tween kit,
  // taking over any running tween of that attribute; linear when no easing
  // is given. An attribute the script does not have, or one that holds no
  // number, is traced and left alone.
  void tweenNumber(const std::string& attributeName, double value, double duration = 1,
                   const runtime::Dynamic& easing = {});

  using GroupPtr = std::shared_ptr<models::actor::Group>;
  // The group of one side of a collision: from the record without
  // physics, else from the fixture (or the fixture's actor when it takes
  // its actor's group). A missing fixture is traced and gives the actor's
  // own group. Without physics, a collision that is no Collision record is
  // a text error.
  GroupPtr internalGetGroup(const runtime::Dynamic& actor, const physics::B2Fixture* shape,
                            const runtime::Dynamic& collision);

  // ---- class-wide values
  static inline ScriptStatics s{};
  // The engine, or a text error when there is none (between a restart and
  // the next engine).
  static std::shared_ptr<engine::Engine> engine();
  // Scratch geometry of the API, kept across resets.
  static std::shared_ptr<kit::Point> dummyVec;
  static std::shared_ptr<kit::Rectangle> dummyRect;
  static std::shared_ptr<kit::Point> dummyPoint;
  static void resetStatics();

 private:
  // How many of this script's bodies are running (nested calls count).
  int bodiesRunning_ = 0;
};
using ScriptPtr = std::shared_ptr<Script>;

}  // namespace quorvel::behavior

namespace quorvel::api {

// Lists the names of the script API's operation groups on the Script class,
// last in its description. Defined by api/ScriptApi.cpp, which owns those
// names and their order; this folder never includes the groups' headers.
void describeScriptApi(runtime::ClassBuilder<behavior::Script>& c);

}  // namespace quorvel::api
