// Config: the engine settings of "config/game-config.json" as typed
// class-wide values. A load parses the file, merges the "config-<define>"
// objects that apply to this build (in file order, later keys winning) and
// converts every known key through one table of {key, field, reaction}.
// On a load while the game runs it traces each changed key ("value of <key>
// changed: <old> -> <new>") and reports the changes: which keys, and which
// reactions they ask for (tracing, the key map, the stats meter, debug
// drawing, a screen reload or a full restart). The engine and the main
// sprite listen for the report and react; a restart makes the screen
// reload unnecessary, so a report never asks for both.
//
// A value of the wrong kind or out of range (a game scale of 1e308, a scene
// number "abc") is traced with its key and what the key takes, and the key
// takes its neutral value (for "scales", the names it does know).
//
// The file is read from the executable's folder. A missing file, invalid
// JSON or JSON nested deeper than the kit allows (kit/JsonText.h) is a text
// error that names the file and leaves the previous settings in place.
//
// Depends on: runtime, kit (file reads, JSON text), nlohmann/json (ordered),
// the scale and physics mode names. Does not: call into the engine or the
// main sprite (they listen), nor turn key names into key codes (the input
// layer does).
#pragma once

#include <string>
#include <vector>

#include "com/quorvel/settings/ScaleMode.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace quorvel::settings {

// The class-wide values, in the table's order; their start is the neutral
// value of each conversion (a game scale of 1: a window of zero size helps
// nobody).
struct ConfigValues {
  bool landscape = false;
  bool autorotate = false;
  int scaleMode = 0;
  int stageWidth = 0;
  int stageHeight = 0;
  int initSceneID = 0;
  int physicsMode = 0;
  double gameScale = 1.0;
  bool forceHiResAssets = false;
  bool antialias = false;
  bool pixelsnap = false;
  bool startInFullScreen = false;
  bool disposeImages = false;
  bool releaseMode = false;
  bool showConsole = false;
  bool debugDraw = false;
  bool disableBackButton = false;
  bool useGciLogging = false;
  runtime::Dynamic keys = runtime::Dynamic::stringMap();  // control name -> array of key names
  std::vector<const settings::Scale*> scales;
  runtime::Dynamic toolsetInterfaceHost;
  runtime::Dynamic toolsetInterfacePort;
  runtime::Dynamic buildConfig;
  // Web settings, as texts. An empty collector address turns the analytics
  // hits off; the property and client ids, the share and status pages, the
  // game's web page and the maker's handle have the game's values when the
  // file leaves them out.
  runtime::Dynamic analyticsCollector = runtime::Dynamic(std::string());
  runtime::Dynamic analyticsTid = runtime::Dynamic(std::string("UA-5160835-07"));
  runtime::Dynamic analyticsCid = runtime::Dynamic(std::string("9e3f1b27-5d40-4c6b-a71e-03b2f6d95c18"));
  runtime::Dynamic shareStatusPage = runtime::Dynamic(std::string("https://twitter.com"));
  runtime::Dynamic sharePage = runtime::Dynamic(std::string("https://www.facebook.com"));
  runtime::Dynamic gamePage = runtime::Dynamic(std::string("https://helix-sentinel.invalid"));
  runtime::Dynamic makerHandle = runtime::Dynamic(std::string("@HelixSentinel"));
  // The merged configuration of the last load (null before the first).
  runtime::Dynamic data;
};

// What a changed key asks for.
enum class ConfigReaction { None, Restart, ReloadScreen, KeyMap, Tracing, Stats, DebugDraw };

// The report of a load while the game runs.
struct ConfigChanges {
  std::vector<std::string> keys;  // every changed key, in the previous data's order
  bool restart = false;
  bool reloadScreen = false;  // never together with restart
  bool keyMap = false;
  bool tracing = false;
  bool stats = false;
  bool debugDraw = false;
  bool empty() const { return keys.empty(); }
};

// Registered by name; never made: every member is class-wide.
struct Config : runtime::Object {
  HELIX_CLASS(Config)
 public:
  static inline ConfigValues s{};

  // The largest stage side and game scale taken: together a window side of
  // at most 16384 pixels (the game's stage is 1024 by 520 at a scale of 1).
  static constexpr int MAX_STAGE_SIDE = 4096;
  static constexpr double MAX_GAME_SCALE = 4;

  // This build's defines: the "config-" objects that apply.
  static const runtime::Dynamic& defines();

  static void load();
  // The text of "config/game-config.json" beside the executable; a text
  // error saying what is wrong with the file when it cannot be read (it is
  // missing, a folder, empty, ...).
  static std::string readFile();
  // What is wrong with the value the last load gave `key`, as the trace
  // says it ("\"stageWidth\" must be ..., not ..."), or "" when it is usable
  // or missing.
  static std::string problemWith(const std::string& key);
  // Replaces the settings; on a load after the first, with `reportChanges`,
  // traces the changed keys, tells the listeners and returns the report.
  static ConfigChanges loadFromString(const std::string& text, bool reportChanges = true);
  static runtime::Dynamic loadMap(const runtime::Dynamic& source, const runtime::Dynamic& target);
  static void setStaticFields();
  static runtime::Dynamic asMap(const runtime::Dynamic& object);
  // The reaction the table gives a key (None for keys outside it).
  static ConfigReaction reactionOf(const std::string& key);

  // Who reacts to a report: the engine and the main sprite, from their
  // layers' start-up. A listener added twice is kept once.
  using ChangeListener = void (*)(const ConfigChanges&);
  static void addChangeListener(ChangeListener listener);
  static void removeChangeListener(ChangeListener listener);

  // Neutral values, no data (tests).
  static void resetStatics() { s = {}; }
};

// A parsed JSON text as a dynamic value (objects keep their key order); a
// text error naming `what` and the problem when the text is not valid JSON
// or nests too deeply.
runtime::Dynamic parseJson(const std::string& text, const std::string& what);

}  // namespace quorvel::settings
