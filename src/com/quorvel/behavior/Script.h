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
// the listener adders (ScriptListeners.cpp), timed tasks (ScriptTiming.cpp),
// the scene's behaviours (ScriptSceneBehaviors.cpp), actors, regions and
// groups (ScriptActors.cpp), scenes, transitions and game attributes
// (ScriptScenes.cpp), the screen, world and pause (ScriptScreen.cpp), sound
// and input (ScriptSound.cpp, ScriptInput.cpp) and text and values
// (ScriptText.cpp); images, layers, tiles, image placement, saved data
// and web requests each have a file of their own there too.
//
// Depends on: runtime, the engine and actors by forward declaration. Does
// not: include the engine, or make scripts (a behaviour does, by class
// name).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "runtime/Object.h"

namespace kit {
class Point;
class Rectangle;
}  // namespace kit

namespace quorvel::engine {
class Engine;
}
namespace quorvel {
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
namespace quorvel::models::actor {
class ActorType;
class Group;
}  // namespace quorvel::models::actor
namespace quorvel::models::scene::layers {
class RegularLayer;
}
namespace quorvel::physics {
struct B2Fixture;
}

// -- scenes, transitions and game attributes
namespace quorvel::graphics::transitions {
class Transition;
}
namespace quorvel::models {
class Font;
class Scene;
}  // namespace quorvel::models

// -- screen, world and pause

// -- sound and input
namespace quorvel::models {
class Sound;
}

// -- text and values

// -- images
namespace kit {
class BitmapData;
class ColorMatrixFilter;
}  // namespace kit

// -- layers, backgrounds and filters
namespace kit {
class BitmapData;
class ColorMatrixFilter;
}  // namespace kit

// -- tiles
namespace quorvel::models::scene {
class Layer;
class Tile;
class TileLayer;
}  // namespace quorvel::models::scene
namespace quorvel::models::actor {
class Collision;
class CollisionPoint;
}  // namespace quorvel::models::actor
class b2PolygonShape;

// -- image placement and tweens
namespace quorvel::graphics {
class BitmapWrapper;
}
namespace quorvel::models::scene {
class Layer;
}

// -- saved data

// -- web requests

namespace quorvel::models::behaviors {
class Behavior;
}

namespace quorvel::behavior {

class TimedTask;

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
  using ActorTypeArg = std::shared_ptr<models::actor::ActorType>;
  using GroupPtr = std::shared_ptr<models::actor::Group>;
  // Layer order constants: the scene's top, middle and bottom layer. Any
  // other value means the top layer, after a trace.
  static constexpr int32_t FRONT = 0;
  static constexpr int32_t MIDDLE = 1;
  static constexpr int32_t BACK = 2;
  // An actor of the type at (x, y) on the layer of that order, its scripts
  // started; null (traced) for a null type. Kept as lastCreatedActor.
  static ActorArg createActor(const ActorTypeArg& type, double x, double y, int32_t layerConst);
  // The same, reusing a recycled actor of the type when its pool has one;
  // paused at once when the engine is paused and the type is pausable.
  static ActorArg createRecycledActor(const ActorTypeArg& type, double x, double y, int32_t layerConst);
  // On that very layer; a null layer is a text error.
  static ActorArg createRecycledActorOnLayer(const ActorTypeArg& type, double x, double y,
                                             const std::shared_ptr<models::scene::layers::RegularLayer>& layer);
  // Queued: made when the next scene loads, on that scene's layer of the
  // order. lastCreatedActor is left alone until then.
  static void createActorInNextScene(const ActorTypeArg& type, double x, double y, int32_t layerConst);
  static void recycleActor(const ActorArg& actor);
  static ActorArg getActor(int32_t actorID);
  static ActorArg getLastCreatedActor();
  static ActorArg getCamera();
  // Null when the game has no resource of that ID or name, or it is not an
  // actor type.
  static ActorTypeArg getActorType(int32_t actorTypeID);
  static ActorTypeArg getActorTypeByName(const std::string& typeName);
  // Arrays of ActorType and of Actor.
  static runtime::Dynamic getAllActorTypes();
  static runtime::Dynamic getActorsOfType(const ActorTypeArg& type);
  static GroupPtr getActorGroup(int32_t groupID);
  static GroupPtr getGroupByName(const std::string& groupName);
  // The group of one side of a collision: from the record without
  // physics, else from the fixture (or the fixture's actor when it takes
  // its actor's group). A missing fixture is traced and gives the actor's
  // own group. Without physics, a collision that is no Collision record is
  // a text error.
  GroupPtr internalGetGroup(const runtime::Dynamic& actor, const physics::B2Fixture* shape,
                            const runtime::Dynamic& collision);
  // Top-left corner (x, y) in pixels. Kept as lastCreatedRegion.
  static RegionArg createBoxRegion(double x, double y, double w, double h);
  static RegionArg createCircularRegion(double x, double y, double r);
  static RegionArg getRegion(int32_t regionID);
  static RegionArg getLastCreatedRegion();
  // A new array of the scene's regions, in the table's order.
  static runtime::Dynamic getAllRegions();
  static void removeRegion(int32_t regionID);
  static bool isInRegion(const ActorArg& actor, const RegionArg& region);
  // The actors the region holds, in its table's order; null for an actor
  // that is gone.
  static runtime::Dynamic getActorsInRegion(const RegionArg& region);
  // Continuous collision for a fast actor, so it cannot tunnel through
  // terrain: the world's flag and the body's bullet mark with physics, the
  // actor's own flag under simple physics. Undoing it turns the world's
  // flag off once no actor's body is a bullet.
  static void makeActorNotPassThroughTerrain(const ActorArg& actor);
  static void makeActorPassThroughTerrain(const ActorArg& actor);

  // ---- scenes, transitions and game attributes (ScriptScenes.cpp)
  // Without an engine the requests do nothing and the reads answer null,
  // -1 (the scene's ID), "", 0 or false.
  using TransitionPtr = std::shared_ptr<graphics::transitions::Transition>;
  // The engine's switch: ignored while a transition of the last switch
  // runs; a null transition (or one of 0 seconds) shows nothing. The new
  // scene loads in a later frame.
  static void switchScene(int32_t sceneID, const TransitionPtr& leave = nullptr, const TransitionPtr& enter = nullptr);
  static void reloadCurrentScene(const TransitionPtr& leave = nullptr, const TransitionPtr& enter = nullptr);
  static std::shared_ptr<models::Scene> getScene();
  static int32_t getCurrentScene();
  static std::string getCurrentSceneName();
  // The ID of the game's first scene named exactly so; 0 when none is.
  static int32_t getIDForScene(const std::string& sceneName);
  static int32_t getSceneWidth();
  static int32_t getSceneHeight();
  static bool isTransitioning();

  // Transitions for switchScene, which starts them. Colours are ARGB; by
  // name, a missing colour is opaque black.
  static constexpr int32_t OPAQUE_BLACK = static_cast<int32_t>(0xFF000000u);
  static TransitionPtr createFadeOut(double duration, int32_t color = OPAQUE_BLACK);
  static TransitionPtr createFadeIn(double duration, int32_t color = OPAQUE_BLACK);
  static TransitionPtr createCircleOut(double duration, int32_t color = OPAQUE_BLACK);
  static TransitionPtr createCircleIn(double duration, int32_t color = OPAQUE_BLACK);
  static TransitionPtr createRectangleOut(double duration, int32_t color = OPAQUE_BLACK);
  static TransitionPtr createRectangleIn(double duration, int32_t color = OPAQUE_BLACK);
  // 10 blinds.
  static TransitionPtr createBlindsOut(double duration, int32_t color = OPAQUE_BLACK);
  static TransitionPtr createBlindsIn(double duration, int32_t color = OPAQUE_BLACK);
  // About 50 bubbles.
  static TransitionPtr createBubblesOut(double duration, int32_t color = OPAQUE_BLACK);
  static TransitionPtr createBubblesIn(double duration, int32_t color = OPAQUE_BLACK);
  // From single pixels to 15-pixel blocks, and back; the second argument
  // is accepted for old scripts and changes nothing.
  static TransitionPtr createPixelizeOut(double duration, int32_t unused = 0);
  static TransitionPtr createPixelizeIn(double duration, int32_t unused = 0);
  // Fades away a photograph of everything on screen (the root sprite).
  static TransitionPtr createCrossfadeTransition(double duration);
  // Slides the scene (the master sprite over the colour layer) towards
  // "up", "down", "left" or "right"; the slide reports any other word.
  static TransitionPtr createSlideTransition(double duration, const std::string& direction);
  static TransitionPtr createSlideUpTransition(double duration);
  static TransitionPtr createSlideDownTransition(double duration);
  static TransitionPtr createSlideLeftTransition(double duration);
  static TransitionPtr createSlideRightTransition(double duration);

  // The engine's game attributes by display name (case-sensitive); a write
  // tells no listener.
  static runtime::Dynamic getGameAttribute(const std::string& name);
  static void setGameAttribute(const std::string& name, const runtime::Dynamic& value);
  // The game data's font resource of that ID; null for any other ID.
  static std::shared_ptr<models::Font> getFont(int32_t fontID);
  // Requests the next scene load carries out: any ID is accepted.
  static void loadAtlas(int32_t atlasID);
  static void unloadAtlas(int32_t atlasID);
  // Whether the game's atlas of that ID has its images loaded.
  static bool atlasIsLoaded(int32_t atlasID);

  // ---- screen, world and pause (ScriptScreen.cpp)
  // Each reads or writes the engine's state. Without an engine the reads
  // that need one answer 0 and the writes do nothing.
  // The view's top-left corner and centre in scene pixels.
  static double getScreenX();
  static double getScreenY();
  static double getScreenXCenter();
  static double getScreenYCenter();
  // The view in game pixels; the stage in device pixels.
  static int32_t getScreenWidth();
  static int32_t getScreenHeight();
  static int32_t getStageWidth();
  static int32_t getStageHeight();
  // Shakes the view by up to `intensity` times the screen size for
  // `duration` seconds.
  static void startShakingScreen(double intensity = 0.05, double duration = 0.5);
  static void stopShakingScreen();
  static void toggleFullScreen();
  // Ends the game through the application's event loop with exit code 0,
  // after the current frame, so that everything shuts down in order; the
  // call itself returns. Without a running application it is traced.
  static void exitGame();

  // Gravity in physics units per second squared: kept by the engine for
  // the next world, and given to the scene's world when there is one.
  static void setGravity(double x, double y);
  // A new vector of the world's gravity; without a world, dummyVec set to
  // the engine's gravity (the same object at every call).
  static std::shared_ptr<kit::Point> getGravity();
  static double toPhysicalUnits(double value);
  static double toPixelUnits(double value);
  static void enableContinuousCollisions();
  static void enableDebugDrawing();
  static void disableDebugDrawing();
  // The margins in pixels around the view within which an actor still
  // counts as on screen, each truncated toward zero.
  static void setOffscreenTolerance(double top, double left, double bottom, double right);

  // The engine's pause: ignored during a transition; pauses the pausable
  // actors and tells the pause listeners.
  static void pause();
  static void unpause();
  // Only the engine's flag: no actor is paused, no listener told.
  static void pauseAll();
  static void unpauseAll();
  static void setTimeScale(double scale);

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
  // Base64 with "=" padding. Decoding takes the padding as optional; a
  // character outside the alphabet is a text error. By name, bytes travel
  // as arrays of integers 0 to 255.
  static std::string toBase64(std::span<const uint8_t> bytes);
  static std::vector<uint8_t> fromBase64(const std::string& text);
  // Every non-ASCII character of the UTF-8 text as "~x" and at least four
  // upper-case hexadecimal digits of its code point, as bitmap fonts read.
  static std::string convertToPseudoUnicode(const std::string& text);
  // The character of that code, "" for control codes (below 32, 127 to
  // 159) and for codes that are no character.
  static std::string charFromCharCode(int32_t code);
  // Code order, a prefix first; null before any other string.
  static bool strCompareBefore(const runtime::Dynamic& a, const runtime::Dynamic& b);
  static bool strCompareAfter(const runtime::Dynamic& a, const runtime::Dynamic& b);
  // Before when whichWay is negative, else after.
  static bool strCompare(const runtime::Dynamic& a, const runtime::Dynamic& b, int32_t whichWay);
  // Uniform in [0, 1).
  static double random();
  static double randomFloat();
  // The bounds in either order: [smaller, larger) and [smaller, larger].
  static double randomFloatBetween(double low, double high);
  static int32_t randomInt(int32_t low, int32_t high);
  // true, or a value whose text is exactly "true".
  static bool asBoolean(const runtime::Dynamic& value);
  // Null 0, booleans 1 and 0, numbers themselves, anything else its text
  // read as a decimal number (NaN when it is none).
  static double asNumber(const runtime::Dynamic& value);
  static bool isPrimitive(const runtime::Dynamic& value);
  // Any boolean or number; a non-empty string; anything else not null.
  static bool hasValue(const runtime::Dynamic& value);
  // Numbers by value (1 equals 1.0), strings by text, the rest by identity.
  static bool sameAs(const runtime::Dynamic& a, const runtime::Dynamic& b);
  static bool sameAsAny(const runtime::Dynamic& value, const runtime::Dynamic& a, const runtime::Dynamic& b);

  // ---- images (ScriptImages.cpp)
  // While imageApiAutoscale is set, the positions and sizes given to
  // newImage, getSubImage, clearImagePartially, the two mask operations,
  // imageGetPixel, imageSetPixel, drawImageOnImage and drawTextOnImage are
  // game units (times SCALE, truncated); otherwise image pixels. A null
  // image makes an operation do nothing (readers answer 0, "" or null).
  // Colours of fillImage and imageSwapColor are RGB, made opaque; the pixel
  // operations take and give ARGB. Sizes beyond the kit's limits, unsafe
  // file names and malformed text forms are traced and give null.
  using ImageArg = std::shared_ptr<kit::BitmapData>;
  static ImageArg newImage(int32_t width, int32_t height);
  // A copy of the rectangle; a start outside the image or an empty size
  // gives a 1 by 1 opaque white image.
  static ImageArg getSubImage(const ImageArg& img, int32_t x, int32_t y, int32_t width, int32_t height);
  static ImageArg getImageForActor(const std::shared_ptr<models::Actor>& actor);
  // "assets/data/" + fileName, read afresh (never the cached image).
  static ImageArg getExternalImage(const std::string& fileName);
  static ImageArg captureScreenshot();
  static void clearImage(const ImageArg& img);
  static void clearImagePartially(const ImageArg& img, int32_t x, int32_t y, int32_t width, int32_t height);
  static void fillImage(const ImageArg& img, int32_t color);
  // Erases the image where the mask, placed at (x, y), is opaque.
  static void clearImageUsingMask(const ImageArg& img, const ImageArg& mask, int32_t x, int32_t y);
  // The mask's alpha, placed at (x, y), becomes the image's alpha there.
  static void retainImageUsingMask(const ImageArg& img, const ImageArg& mask, int32_t x, int32_t y);
  static void filterImage(const ImageArg& img, const std::shared_ptr<kit::ColorMatrixFilter>& filter);
  static void flipImageHorizontal(const ImageArg& img);
  static void flipImageVertical(const ImageArg& img);
  // A scaled copy (scales 1 and smoothing on when a call by name leaves
  // them out).
  static ImageArg resizeImage(const ImageArg& img, double xScale, double yScale, bool smoothing);
  // blendMode: null, a kit blend mode code or its lower-case name.
  static void drawImageOnImage(const ImageArg& source, const ImageArg& dest, int32_t x, int32_t y,
                               const runtime::Dynamic& blendMode);
  // With the font's own colours, letter spacing and scale.
  static void drawTextOnImage(const ImageArg& img, const std::string& text, int32_t x, int32_t y,
                              const std::shared_ptr<models::Font>& font);
  static int32_t imageGetPixel(const ImageArg& img, int32_t x, int32_t y);
  // Under autoscale one game unit is a SCALE by SCALE block of pixels.
  static void imageSetPixel(const ImageArg& img, int32_t x, int32_t y, int32_t color);
  // Only pixels exactly the opaque old colour change.
  static void imageSwapColor(const ImageArg& img, int32_t oldColor, int32_t newColor);
  // "width;height;" and the Base64 of the A, R, G, B bytes, row by row.
  static std::string imageToText(const ImageArg& img);
  static ImageArg imageFromText(const std::string& text);

  // ---- layers, backgrounds and filters (ScriptLayers.cpp)
  // Without an engine the changes do nothing and the layer reads answer -1.
  using RegularLayerArg = std::shared_ptr<models::scene::layers::RegularLayer>;
  using FilterPtr = std::shared_ptr<kit::ColorMatrixFilter>;
  // A new background layer of the image background of that name, loaded
  // and inserted at the order; a name of no resource adds nothing.
  static void addBackground(const std::string& backgroundName, const std::string& layerName, int32_t order);
  // A new background layer showing the image (tiled: repeated); a null
  // image adds nothing.
  static void addBackgroundFromImage(const ImageArg& image, bool tiled, const std::string& layerName,
                                     int32_t order);
  // Only a background layer changes, and only to an image background.
  static void changeBackground(const RegularLayerArg& layer, const std::string& backgroundName);
  static void changeBackgroundImage(const RegularLayerArg& layer, const ImageArg& image);
  // The mode as a code or a name ("add", "multiply", ...); an interactive
  // layer's tiles take it too. A mode that names none is traced and ignored.
  static void setBlendModeForLayer(const RegularLayerArg& layer, const runtime::Dynamic& blendMode);
  static void setScrollFactorForLayer(const RegularLayerArg& layer, double scrollFactorX, double scrollFactorY);
  // A null layer: every background layer of the scene.
  static void setScrollSpeedForBackground(const RegularLayerArg& layer, double xSpeed, double ySpeed);
  // RGB colours; TRANSPARENT (-2) as the first only clears, as the second
  // (the default) gives a plain colour, anything else a gradient.
  static void setColorBackground(int32_t color, int32_t color2 = -2);
  static int32_t getTopLayer();
  static int32_t getMiddleLayer();
  static int32_t getBottomLayer();
  // Where the drawing context draws: an interactive layer's overlay, the
  // actor's layer's overlay, or the transition layer above everything.
  static void setDrawingLayer(const RegularLayerArg& layer);
  static void setDrawingLayerToActorLayer(const ActorArg& actor);
  static void setDrawingLayerToSceneLayer();
  // Colour-matrix filters. Amounts in percent except the tint's, which is
  // a fraction (1 tints fully).
  static FilterPtr createBrightnessFilter(double amount);
  static FilterPtr createGrayscaleFilter();
  static FilterPtr createSepiaFilter();
  static FilterPtr createNegativeFilter();
  static FilterPtr createHueFilter(double angle);
  static FilterPtr createSaturationFilter(double amount);
  static FilterPtr createTintFilter(int32_t color, double amount = 1);

  // ---- tiles (ScriptTiles.cpp)
  // Rows count from the top, columns from the left, both from 0; the row
  // comes first. A null layer, a layer without tiles or a cell outside the
  // layer reads as an empty cell (null, -1, "" or false) and ignores changes.
  using TileLayerArg = std::shared_ptr<models::scene::TileLayer>;
  using TileArg = std::shared_ptr<models::scene::Tile>;
  // A new empty interactive layer the size of the scene, inserted at the order.
  static void addTileLayer(const std::string& layerName, int32_t order);
  static TileLayerArg getTileLayerAt(const RegularLayerArg& layer);
  static TileArg getTileAt(int32_t row, int32_t col, const RegularLayerArg& layer);
  static bool tileExistsAt(int32_t row, int32_t col, const RegularLayerArg& layer);
  static int32_t getTileIDAt(int32_t row, int32_t col, const RegularLayerArg& layer);
  static int32_t getTileColIDAt(int32_t row, int32_t col, const RegularLayerArg& layer);
  static int32_t getTilesetIDAt(int32_t row, int32_t col, const RegularLayerArg& layer);
  static std::string getTileDataAt(int32_t row, int32_t col, const RegularLayerArg& layer);
  // With a null layer: whether any interactive layer has a colliding tile there.
  static bool tileCollisionAt(int32_t row, int32_t col, const RegularLayerArg& layer);
  // The colliding tile a contact touched, found from the contact point and
  // its normal; null when neither side touched a tile.
  static TileArg getTileForCollision(const std::shared_ptr<models::actor::Collision>& collision,
                                     const std::shared_ptr<models::actor::CollisionPoint>& point);
  static std::string getTileDataForCollision(const std::shared_ptr<models::actor::Collision>& collision,
                                             const std::shared_ptr<models::actor::CollisionPoint>& point);
  // Places the tile of the tileset (emptying the cell first, collision and
  // all), with its collision: a terrain actor, or a solid grid cell when
  // physics is off.
  static void setTileAt(int32_t row, int32_t col, const RegularLayerArg& layer, int32_t tilesetID, int32_t tileID);
  static void removeTileAt(int32_t row, int32_t col, const RegularLayerArg& layer);
  // A terrain actor of the polygon (physics units) with its top-left corner
  // at (x, y) pixels on the layer, kept under the cell's key. Null without
  // an engine.
  static ActorArg createDynamicTile(const b2PolygonShape& shape, double x, double y, int32_t layerID, double width,
                                    double height);
  // The key a cell's terrain actor is kept under: "ID-x-y-layer".
  static std::string dynamicTileKey(double x, double y, int32_t layerID);
  // Axis 0: the column of an x in pixels; any other: the row of a y.
  static int32_t getTilePosition(int32_t axis, double position);
  static int32_t getTileWidth();
  static int32_t getTileHeight();
  static int32_t getTilesetIDByName(const std::string& tilesetName);
  // The whole layer's alpha (tiles, actors, drawings): 0 to 1 here, a
  // percentage from getTileLayerOpacity.
  static void showTileLayer(const RegularLayerArg& layer);
  static void hideTileLayer(const RegularLayerArg& layer);
  static void fadeTileLayerTo(const RegularLayerArg& layer, double alpha, double duration = 0,
                              const runtime::Dynamic& easing = {});
  static double getTileLayerOpacity(const RegularLayerArg& layer);

  // ---- image placement and tweens (ScriptImagePlacement.cpp)
  // Positions are game units. pos 2 attaches an instance at the bottom of
  // its new parent, anything else on top. A null instance, actor or layer
  // makes an operation do nothing (getOrderForImage answers -1).
  using ImageInstance = std::shared_ptr<graphics::BitmapWrapper>;
  static void attachImageToActor(const ImageInstance& img, const std::shared_ptr<models::Actor>& actor, int32_t x,
                                 int32_t y, int32_t pos);
  static void attachImageToLayer(const ImageInstance& img, const std::shared_ptr<models::scene::Layer>& layer,
                                 int32_t x, int32_t y, int32_t pos);
  static void attachImageToHUD(const ImageInstance& img, int32_t x, int32_t y);
  static void removeImage(const ImageInstance& img);
  static void setXForImage(const ImageInstance& img, double x);
  static void setYForImage(const ImageInstance& img, double y);
  static void setOriginForImage(const ImageInstance& img, double x, double y);
  // Tweens in seconds; a null easing is linear. A call by name without a
  // duration takes 1 second, without a scale 1. A duration that is not
  // positive sets the end values at once.
  static void moveImageTo(const ImageInstance& img, double x, double y, double duration,
                          const runtime::Dynamic& easing);
  static void moveImageBy(const ImageInstance& img, double dx, double dy, double duration,
                          const runtime::Dynamic& easing);
  static void spinImageTo(const ImageInstance& img, double angle, double duration, const runtime::Dynamic& easing);
  static void spinImageBy(const ImageInstance& img, double angle, double duration, const runtime::Dynamic& easing);
  static void growImageTo(const ImageInstance& img, double scaleX, double scaleY, double duration,
                          const runtime::Dynamic& easing);
  static void fadeImageTo(const ImageInstance& img, double alpha, double duration, const runtime::Dynamic& easing);
  // Order is the index among the parent's children, 0 at the bottom; an
  // index outside the children changes nothing.
  static void setOrderForImage(const ImageInstance& img, int32_t order);
  static int32_t getOrderForImage(const ImageInstance& img);
  static void bringImageBack(const ImageInstance& img);
  static void bringImageForward(const ImageInstance& img);
  static void bringImageToBack(const ImageInstance& img);
  static void bringImagetoFront(const ImageInstance& img);
  // On the wrapped bitmap.
  static void setFilterForImage(const ImageInstance& img, const std::shared_ptr<kit::ColorMatrixFilter>& filter);
  static void clearFiltersForImage(const ImageInstance& img);

  // ---- saved data (ScriptSavedData.cpp)
  // Named saved-data objects kept between runs. A name a script gives is a
  // file name of 1 to 64 letters, digits, "_", "-" and "." (not first);
  // any other is traced and the operation fails: onComplete(false), a null
  // or false read. onComplete is a function of one bool, or null.
  // Every game attribute, deep-copied, under its name; then written.
  static void saveGame(const std::string& fileName, const runtime::Dynamic& onComplete);
  // Every stored value becomes a game attribute (a deep copy). A save that
  // could not be read, or whose values do not fit the attributes' kinds,
  // loads nothing and reports false; a name never saved reports true.
  static void loadGame(const std::string& fileName, const runtime::Dynamic& onComplete);
  // A deep copy of the value under the tag; then written as saveGame does.
  static void saveData(const std::string& fileName, const std::string& tag, const runtime::Dynamic& value,
                       const runtime::Dynamic& onComplete);
  // A deep copy of the value under the tag, null when there is none.
  static runtime::Dynamic loadData(const std::string& fileName, const std::string& tag,
                                   const runtime::Dynamic& onComplete);
  // Whether a non-null value is stored under the tag.
  static bool checkData(const std::string& fileName, const std::string& tag);

  // ---- web requests (ScriptWeb.cpp)
  // Requests run without blocking a frame; their listeners are called from
  // the application's loop with the completion event, never thrown into.
  // Only http and https addresses are sent; a text error while starting
  // traces "Cannot open URL.". A null data text posts no body; a null
  // listener is defaultURLHandler. A posted request's reply reaches the
  // listener only within 500 ms of the call; the transfer itself runs to its
  // own timeout, whatever the scene or the pause does.
  static void postToURL(const std::string& url, const runtime::Dynamic& data, const runtime::Dynamic& fn);
  static void visitURL(const std::string& url, const runtime::Dynamic& fn);
  // Traces "Visited URL: " with the address and the status.
  static void defaultURLHandler(const runtime::Dynamic& event);
  // Opens only a safe http(s) address (see kit::net::safeBrowserUrl);
  // anything else is refused and traced.
  static void openURLInBrowser(const std::string& url);
  // The status page with the message, a blank and the hashtag encoded as
  // one value.
  static void simpleTweet(const std::string& message, const std::string& hashtag);
  static std::string gameURL();
  // fn gets the image's bitmap data; a reply that is not an image is traced.
  static void loadImageFromURL(const std::string& url, const runtime::Dynamic& fn);
  // The analytics hit's text for an event action and label (already
  // percent-encoded, as the game writes them), with the configured ids;
  // sendAnalyticsHit posts it to the configured collector's "/collect", or
  // does nothing when the collector address is empty.
  static std::string analyticsHit(const std::string& action, const std::string& label);
  static void sendAnalyticsHit(const std::string& action, const std::string& label);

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
  static void describeImages(runtime::ClassBuilder<Script>& c);
  static void describeLayers(runtime::ClassBuilder<Script>& c);
  static void describeTiles(runtime::ClassBuilder<Script>& c);
  static void describeImagePlacement(runtime::ClassBuilder<Script>& c);
  static void describeSavedData(runtime::ClassBuilder<Script>& c);
  static void describeWeb(runtime::ClassBuilder<Script>& c);
};
using ScriptPtr = std::shared_ptr<Script>;

}  // namespace quorvel::behavior
