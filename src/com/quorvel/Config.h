// Config: the engine settings of "config/game-config.json" as typed
// class-wide values. A load parses the file, merges the "config-<define>"
// objects that apply to this build (in file order, later keys winning),
// converts every known key, and — on a load while the game runs — reports
// each changed key ("value of <key> changed: <old> -> <new>") and reacts in
// the cheapest way that is enough: tracing, the key map, the stats meter, a
// screen reload or a full restart.
//
// The file is read from the executable's folder. A missing file or invalid
// JSON is a text error that leaves the previous settings in place.
//
// Depends on: runtime, kit (file reads), nlohmann/json (ordered), Engine,
// the main sprite's hooks. Does not: turn key names into key codes (the
// input layer does, through `loadInputConfigHook`).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "com/quorvel/graphics/ScaleMode.h"
#include "runtime/Dynamic.h"

namespace quorvel {

struct Config {
  static bool landscape;
  static bool autorotate;
  static int scaleMode;
  static int stageWidth;
  static int stageHeight;
  static int initSceneID;
  static int physicsMode;
  static double gameScale;
  static bool forceHiResAssets;
  static bool antialias;
  static bool pixelsnap;
  static bool startInFullScreen;
  static bool disposeImages;
  static bool releaseMode;
  static bool showConsole;
  static bool debugDraw;
  static bool disableBackButton;
  static bool useGciLogging;
  static runtime::Dynamic keys;  // control name -> array of key names
  static std::vector<const graphics::Scale*> scales;
  static runtime::Dynamic toolsetInterfaceHost;
  static runtime::Dynamic toolsetInterfacePort;
  static runtime::Dynamic buildConfig;

  // The merged configuration of the last load (null before the first).
  static runtime::Dynamic data;
  // This build's defines: the "config-" objects that apply.
  static const runtime::Dynamic& defines();

  static void load();
  static void loadFromString(const std::string& text, bool reportChanges = true);
  static runtime::Dynamic loadMap(const runtime::Dynamic& source, const runtime::Dynamic& target);
  static void setStaticFields();
  static runtime::Dynamic asMap(const runtime::Dynamic& object);

  // Turns the configured key names into key codes (the input layer sets it).
  static std::function<void()> loadInputConfigHook;

  // Neutral values, no data (tests).
  static void resetStatics();
};

// A parsed JSON text as a dynamic value (objects keep their key order); a
// text error naming the problem when the text is not valid JSON.
runtime::Dynamic parseJson(const std::string& text, const std::string& what);

}  // namespace quorvel
