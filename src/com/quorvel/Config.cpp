/*
 * Turns the text of the game configuration into the static settings and, when the game is already
 * running, into reactions to what changed. The text is parsed to a dynamic value, flattened by
 * loadMap into `data`, and setStaticFields then converts `data` key by key into the typed fields.
 * Only after that does loadFromString compare the old map with the new one, so each reaction
 * already sees the new values. The conversion helpers replace missing or mistyped values with
 * neutral ones, which leaves bad JSON and file reading as the places where a load can be refused.
 */
#include "com/quorvel/Config.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "com/quorvel/Engine.h"
#include "com/quorvel/EngineRoot.h"
#include "com/quorvel/models/PhysicsMode.h"
#include "kit/system/FileSystem.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel {

using runtime::Dynamic;

bool Config::landscape = false;
bool Config::autorotate = false;
int Config::scaleMode = 0;
int Config::stageWidth = 0;
int Config::stageHeight = 0;
int Config::initSceneID = 0;
int Config::physicsMode = 0;
double Config::gameScale = 1.0;
bool Config::forceHiResAssets = false;
bool Config::antialias = false;
bool Config::pixelsnap = false;
bool Config::startInFullScreen = false;
bool Config::disposeImages = false;
bool Config::releaseMode = false;
bool Config::showConsole = false;
bool Config::debugDraw = false;
bool Config::disableBackButton = false;
bool Config::useGciLogging = false;
Dynamic Config::keys = Dynamic::stringMap();
std::vector<const graphics::Scale*> Config::scales;
Dynamic Config::toolsetInterfaceHost;
Dynamic Config::toolsetInterfacePort;
Dynamic Config::buildConfig;
Dynamic Config::data;
std::function<void()> Config::loadInputConfigHook;

namespace {

// Converts recursively, one JSON value at a time. A JSON null, like any other type not listed,
// falls to the default case and becomes a null value.
Dynamic fromJson(const nlohmann::ordered_json& j) {
  switch (j.type()) {
    case nlohmann::ordered_json::value_t::boolean:
      return Dynamic(j.get<bool>());
    case nlohmann::ordered_json::value_t::number_integer:
    case nlohmann::ordered_json::value_t::number_unsigned: {
      const double value = j.get<double>();
      // Integers in the 32-bit range stay integers and larger ones become doubles: 640 gives an
      // int32, 3000000000 gives a double. The range test comes first, so the narrowing cast cannot
      // overflow.
      if (value >= INT32_MIN && value <= INT32_MAX) return Dynamic(static_cast<int32_t>(j.get<int64_t>()));
      return Dynamic(value);
    }
    case nlohmann::ordered_json::value_t::number_float:
      return Dynamic(j.get<double>());
    case nlohmann::ordered_json::value_t::string:
      return Dynamic(j.get<std::string>());
    case nlohmann::ordered_json::value_t::array: {
      auto array = Dynamic::array();
      for (const auto& item : j) array.asArray().items.push_back(fromJson(item));
      return array;
    }
    case nlohmann::ordered_json::value_t::object: {
      auto map = Dynamic::stringMap();
      for (const auto& [key, value] : j.items()) map.asStringMap().items[key] = fromJson(value);
      return map;
    }
    default:
      return Dynamic();
  }
}

// Gives null both for an absent key and before the first load, so callers need no check of their
// own; the converters below turn that null into false, 0 or an empty text.
Dynamic field(const std::string& key) {
  if (!Config::data.isStringMap()) return Dynamic();
  const auto& items = Config::data.asStringMap().items;
  auto at = items.find(key);
  return at == items.end() ? Dynamic() : at->second;
}

// Conversions that never throw: a value of the wrong kind gives the
// neutral value.
bool truth(const Dynamic& v) {
  // Only booleans and numbers can be true: 1 counts as true, while the text "true" counts as
  // false.
  if (v.isBool()) return v.toBool();
  if (v.isNumber()) return v.toFloat() != 0;
  return false;
}
// The fraction is cut off, not rounded, so 640.9 gives 640.
int integer(const Dynamic& v) { return v.isNumber() ? runtime::truncToInt(v.toFloat()) : 0; }
double number(const Dynamic& v) { return v.isNumber() ? v.toFloat() : 0.0; }
std::string text(const Dynamic& v) { return v.isString() ? v.asString() : std::string(); }

}  // namespace

Dynamic parseJson(const std::string& source, const std::string& what) {
  try {
    // The conversion runs inside the same try block as the parse, so a library exception from
    // either one reaches the caller as a text error that starts with `what`.
    return fromJson(nlohmann::ordered_json::parse(source));
  } catch (const nlohmann::json::exception& e) {
    runtime::throwText(what + " is not valid JSON: " + e.what());
  }
}

const Dynamic& Config::defines() {
  // Built on the first call and shared afterwards. loadMap looks only at which names are present,
  // not at the "1" stored under them.
  static const Dynamic table = [] {
    auto map = Dynamic::stringMap();
    for (const char* name : {"cpp", "desktop", "linux", "native"}) map.asStringMap().items[name] = Dynamic("1");
    return map;
  }();
  return table;
}

void Config::load() {
  // The folder and the relative path are simply joined, so the folder text has to end with its
  // separator.
  loadFromString(kit::FileSystem::readText(kit::FileSystem::executableFolder() + "config/game-config.json"));
}

Dynamic Config::asMap(const Dynamic& object) {
  auto map = Dynamic::stringMap();
  // The entries go into a new map, so adding or removing keys in the result leaves the source map
  // as it was. Anything other than a map gives an empty map.
  if (object.isStringMap())
    for (const auto& [key, value] : object.asStringMap().items) map.asStringMap().items[key] = value;
  return map;
}

Dynamic Config::loadMap(const Dynamic& source, const Dynamic& target) {
  // A source that is not a map adds nothing. For a top-level JSON array the result is therefore an
  // empty map, and the settings fall back to their neutral values.
  if (!source.isStringMap()) return target;
  for (const auto& [key, value] : source.asStringMap().items) {
    if (key.rfind("config-", 0) == 0) {
      // Seven is the length of "config-", so "config-linux" is tested as "linux". The nested
      // object is written straight into the same target, which is why the result of the recursive
      // call can be ignored. With {"gameScale": 1, "config-linux": {"gameScale": 2}} the merged
      // value is 2; with the two entries in the opposite order it is 1. The "config-" key itself
      // is not stored, whether it applies or not.
      if (defines().asStringMap().items.contains(key.substr(7))) loadMap(value, target);
      continue;
    }
    // A later write of the same key replaces the earlier value in place.
    target.asStringMap().items[key] = value;
  }
  return target;
}

void Config::setStaticFields() {
  landscape = truth(field("landscape"));
  autorotate = truth(field("autorotate"));
  scaleMode = graphics::ScaleMode::fromString(text(field("scaleMode")));
  stageWidth = integer(field("stageWidth"));
  stageHeight = integer(field("stageHeight"));
  initSceneID = integer(field("initSceneID"));
  physicsMode = models::PhysicsMode::fromString(text(field("physicsMode")));
  // A missing, zero or negative game scale would make the window vanish.
  const double scale = number(field("gameScale"));
  // The finite test also turns away infinity and NaN, which a comparison with zero alone would not
  // do for infinity.
  gameScale = std::isfinite(scale) && scale > 0 ? scale : 1.0;
  forceHiResAssets = truth(field("forceHiResAssets"));
  antialias = truth(field("antialias"));
  pixelsnap = truth(field("pixelsnap"));
  startInFullScreen = truth(field("startInFullScreen"));
  disposeImages = truth(field("disposeImages"));
  releaseMode = truth(field("releaseMode"));
  showConsole = truth(field("showConsole"));
  debugDraw = truth(field("debugDraw"));
  disableBackButton = truth(field("disableBackButton"));
  useGciLogging = truth(field("useGciLogging"));
  keys = asMap(field("keys"));
  // The list is appended to below, so without clearing it a second load would keep the scales of
  // the first.
  scales.clear();
  const Dynamic list = field("scales");
  if (list.isArray())
    for (const auto& name : list.asArray().items) scales.push_back(graphics::Scale::fromString(text(name)));
  const Dynamic host = field("toolsetInterfaceHost");
  // The null test keeps an absent host null instead of turning it into text. The port is taken
  // over unconverted.
  toolsetInterfaceHost = host.isNull() ? Dynamic() : Dynamic(host.toString());
  toolsetInterfacePort = field("toolsetInterfacePort");
  buildConfig = field("buildConfig");
}

void Config::loadFromString(const std::string& source, bool reportChanges) {
  // Parsed before anything is replaced, so a bad text keeps the old settings.
  const Dynamic parsed = parseJson(source, "config/game-config.json");
  // Has to be taken before `data` is replaced, since it is the only record of the previous
  // settings to compare with.
  const Dynamic old = data;
  data = loadMap(parsed, Dynamic::stringMap());
  setStaticFields();
  // The first load has nothing to compare with, so it sets the fields without tracing or reacting.
  if (old.isNull() || !reportChanges) return;

  // The costly reactions are only noted during the walk. Changing stageWidth and stageHeight
  // together thus causes one screen reload, not two.
  bool restart = false, screen = false;
  const auto& now = data.asStringMap().items;
  for (const auto& [key, before] : old.asStringMap().items) {
    auto at = now.find(key);
    const std::string oldText = before.toString();
    // A key that is gone from the new map is compared and reported as "null". Values are compared
    // by their text, which covers maps and arrays as well as single values.
    const std::string newText = at == now.end() ? std::string("null") : at->second.toString();
    if (oldText == newText) continue;
    runtime::trace(Dynamic("value of " + key + " changed: " + oldText + " -> " + newText));
    if (key == "debugDraw") {
      Engine::DEBUG_DRAW = debugDraw;
      // The physics debug drawer's canvas is cleared once it exists.
    } else if (key == "disposeImages" || key == "physicsMode") {
      restart = true;
    } else if (key == "antialias" || key == "forceHiResAssets" || key == "gameScale" || key == "scaleMode" ||
               key == "scales" || key == "stageHeight" || key == "stageWidth") {
      screen = true;
    } else if (key == "keys") {
      if (loadInputConfigHook) loadInputConfigHook();
    } else if (key == "releaseMode" || key == "useGciLogging") {
      if (EngineRoot::setupTracingHook) EngineRoot::setupTracingHook(!releaseMode);
    } else if (key == "showConsole") {
      if (Engine::engine) Engine::engine->setStatsVisible(showConsole);
    }
  }
  // A restart takes precedence, so a load that changes both physicsMode and gameScale restarts the
  // game and does not reload the old engine's screen first.
  if (restart) {
    if (EngineRoot::reloadGameHook) EngineRoot::reloadGameHook();
  } else if (screen && Engine::engine) {
    Engine::engine->reloadScreen();
  }
}

void Config::resetStatics() {
  // With `data` null again, the next load counts as a first one and reports no changes. The input
  // hook is left installed.
  data = Dynamic();
  landscape = autorotate = forceHiResAssets = antialias = pixelsnap = startInFullScreen = false;
  disposeImages = releaseMode = showConsole = debugDraw = disableBackButton = useGciLogging = false;
  scaleMode = stageWidth = stageHeight = initSceneID = physicsMode = 0;
  gameScale = 1.0;
  keys = Dynamic::stringMap();
  scales.clear();
  toolsetInterfaceHost = toolsetInterfacePort = buildConfig = Dynamic();
}

}  // namespace quorvel
