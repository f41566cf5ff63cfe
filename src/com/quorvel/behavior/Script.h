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

// Types the operation groups below name, one block per group so that
// each group's file adds its own.
// -- actors, regions and groups

// -- scenes, transitions and game attributes

// -- screen, world and pause

// -- sound and input
namespace quorvel::models {
class Sound;
}

// -- text and values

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

  // ---- listener adders (ScriptListeners.cpp)
  // Each appends the listener (the last argument) to one list of the
  // engine, an actor or a region and, for an actor script, records the
  // pair with the script's own actor, which takes the listener out of that
  // list when it dies or is recycled. Trouble (no scene loaded, a null
  // actor or region) is traced and registers nothing.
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
  // The current scene's behaviour manager by name. Without an engine or a
  // scene they do nothing and answer false or null.
  static void enableBehaviorForScene(const std::string& behaviorName);
  static void disableBehaviorForScene(const std::string& behaviorName);
  static bool isBehaviorEnabledForScene(const std::string& behaviorName);
  static bool sceneHasBehavior(const std::string& behaviorName);
  static runtime::Dynamic getValueForScene(const std::string& behaviorName, const std::string& attributeName);
  static void setValueForScene(const std::string& behaviorName, const std::string& attributeName,
                               const runtime::Dynamic& value);
  static runtime::Dynamic sayToScene(const std::string& behaviorName, const std::string& message,
                                     const runtime::Dynamic& args);
  static runtime::Dynamic shoutToScene(const std::string& message, const runtime::Dynamic& args);
  // The zero of the value's kind: false, 0 or ""; null for anything else.
  static runtime::Dynamic getDefaultValue(const runtime::Dynamic& value);

  // ---- actors, regions and groups (ScriptActors.cpp)
  // TODO(actors, regions and groups): the operations of this group.

  // ---- scenes, transitions and game attributes (ScriptScenes.cpp)
  // TODO(scenes, transitions and game attributes): the operations of this group.

  // ---- screen, world and pause (ScriptScreen.cpp)
  // TODO(screen, world and pause): the operations of this group.

  // ---- sound and input (ScriptSound.cpp, ScriptInput.cpp)
  // The engine's 32 mixing channels, numbered 0 to 31. playSound and
  // loopSound take the lowest free channel (a paused one is busy) and trace
  // when none is free; they ignore a null sound, which on a given channel
  // stops it instead. A channel number outside 0..31 is traced and touches
  // no channel; the readers then answer 0. Without an engine nothing
  // happens and the readers answer 0.
  using SoundArg = std::shared_ptr<models::Sound>;
  static void playSound(const SoundArg& sound);
  static void loopSound(const SoundArg& sound);
  static void playSoundOnChannel(const SoundArg& sound, int32_t channelNum);
  static void loopSoundOnChannel(const SoundArg& sound, int32_t channelNum);
  static void stopSoundOnChannel(int32_t channelNum);
  static void pauseSoundOnChannel(int32_t channelNum);
  static void resumeSoundOnChannel(int32_t channelNum);
  // Volumes here are factors 0 to 1. The master factor applies at once to
  // every channel's own volume, which it leaves as it was.
  static void setVolumeForChannel(double volume, int32_t channelNum);
  static void setVolumeForAllSounds(double volume);
  // Fade times are seconds (1 when a call by name leaves them out); the
  // fades' volumes are percentages 0 to 100.
  static void fadeInSoundOnChannel(int32_t channelNum, double time);
  static void fadeOutSoundOnChannel(int32_t channelNum, double time);
  static void fadeSoundOnChannel(int32_t channelNum, double time, double volume);
  static void fadeInForAllSounds(double time);
  static void fadeOutForAllSounds(double time);
  static void fadeForAllSounds(double time, double volume);
  static void stopAllSounds();
  // Positions and lengths in milliseconds; 0 for a free channel, and for a
  // sound without loaded audio.
  static double getPositionForChannel(int32_t channelNum);
  static void setPositionForChannel(int32_t channelNum, int32_t position);
  static int32_t getSoundLength(const SoundArg& sound);
  static int32_t getSoundLengthForChannel(int32_t channelNum);
  // The game data's resource if it is a sound, else null.
  static SoundArg getSound(int32_t soundID);
  static SoundArg getSoundByName(const std::string& soundName);

  // Controls by name, as the input maps them to keys.
  static bool isKeyDown(const std::string& control);
  static bool isKeyPressed(const std::string& control);
  static bool isKeyReleased(const std::string& control);
  static bool isCtrlDown();
  static bool isShiftDown();
  static void simulateKeyPress(const std::string& control);
  static void simulateKeyRelease(const std::string& control);
  static bool isMouseDown();
  static bool isMousePressed();
  static bool isMouseReleased();
  // The mouse in screen units (the input's pixels over SCALE), and in
  // scene units with the camera's offset added before the division.
  static double getMouseX();
  static double getMouseY();
  static double getMouseWorldX();
  static double getMouseWorldY();
  // Where the button last went down and up, in whole screen units.
  static double getMousePressedX();
  static double getMousePressedY();
  static double getMouseReleasedX();
  static double getMouseReleasedY();
  static void showCursor();
  static void hideCursor();

  // ---- text and values (ScriptText.cpp)
  // TODO(text and values): the operations of this group.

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
  static void describeActors(runtime::ClassBuilder<Script>& c);
  static void describeScenes(runtime::ClassBuilder<Script>& c);
  static void describeScreen(runtime::ClassBuilder<Script>& c);
  static void describeSound(runtime::ClassBuilder<Script>& c);
  static void describeText(runtime::ClassBuilder<Script>& c);
};
using ScriptPtr = std::shared_ptr<Script>;

}  // namespace quorvel::behavior
