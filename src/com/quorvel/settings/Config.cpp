/*
 * Turns the game's JSON settings into the fields of Config::s and reports what a reload changed. A
 * text is parsed, its sections are flattened into one map in `data`, and one table of rows then
 * drives the checking, converting and storing of the listed keys. A reload compares the old and
 * new maps, collects the reactions the changed keys ask for and hands them to the registered
 * listeners. The same table exposes the fields to scripts and explains a bad value in words.
 */
#include "com/quorvel/settings/Config.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <variant>

#include "com/quorvel/settings/PhysicsMode.h"
#include "kit/JsonText.h"
#include "kit/system/FileSystem.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::settings {

using runtime::Dynamic;

namespace {

Dynamic fromJson(const nlohmann::ordered_json& j) {
  switch (j.type()) {
    case nlohmann::ordered_json::value_t::boolean: return Dynamic(j.get<bool>());
    case nlohmann::ordered_json::value_t::number_integer:
    case nlohmann::ordered_json::value_t::number_unsigned: {
      // The range is tested as a double so that a large unsigned number cannot wrap into range.
      // 2147483647 stays an integer, while 3000000000 becomes a floating-point value.
      const double value = j.get<double>();
      if (value >= INT32_MIN && value <= INT32_MAX) return Dynamic(static_cast<int32_t>(j.get<int64_t>()));
      return Dynamic(value);
    }
    case nlohmann::ordered_json::value_t::number_float: return Dynamic(j.get<double>());
    case nlohmann::ordered_json::value_t::string: return Dynamic(j.get<std::string>());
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
    // JSON null ends up here, so a key set to null reads the same as a missing one.
    default: return Dynamic();
  }
}

// Conversions that never throw: a value of the wrong kind gives the
// neutral value.
bool truth(const Dynamic& v) {
  if (v.isBool()) return v.toBool();
  if (v.isNumber()) return v.toFloat() != 0;
  return false;
}
int integer(const Dynamic& v) { return v.isNumber() ? runtime::truncToInt(v.toFloat()) : 0; }
std::string text(const Dynamic& v) { return v.isString() ? v.asString() : std::string(); }

// A missing, zero or negative game scale would make the window vanish.
double positiveScale(const Dynamic& v) {
  const double scale = v.isNumber() ? v.toFloat() : 0.0;
  return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}
// One pointer per item, so order and repeats are kept. The pointers own nothing.
std::vector<const settings::Scale*> scaleList(const Dynamic& v) {
  std::vector<const settings::Scale*> out;
  if (v.isArray())
    for (const auto& name : v.asArray().items) out.push_back(settings::Scale::fromString(text(name)));
  return out;
}

// One row per key: the field it fills, how its value converts, and what a
// change of it asks for.
using Field = std::variant<bool ConfigValues::*, int ConfigValues::*, double ConfigValues::*, Dynamic ConfigValues::*,
                           std::vector<const settings::Scale*> ConfigValues::*>;
enum class Conversion { Truth, Integer, ScaleModeName, PhysicsModeName, GameScale, KeyMap, Scales, Text, Raw, Setting };

// The member type and the conversion must agree. convert chooses by type first, so a bool member
// goes through truth whatever conversion its row names, and the compiler does not report a
// mismatch.
struct Entry {
  const char* key;
  Field field;
  Conversion conversion;
  ConfigReaction reaction;
};

using R = ConfigReaction;
using C = Conversion;
using V = ConfigValues;
// A new setting needs its member and one row here; checking, storing, script access and the
// reaction to a change all follow from the row. A key without a row stays in `data` and its
// changes are reported, but it fills no field and asks for no reaction.
const Entry TABLE[] = {
    {"landscape", &V::landscape, C::Truth, R::None},
    {"autorotate", &V::autorotate, C::Truth, R::None},
    {"scaleMode", &V::scaleMode, C::ScaleModeName, R::ReloadScreen},
    {"stageWidth", &V::stageWidth, C::Integer, R::ReloadScreen},
    {"stageHeight", &V::stageHeight, C::Integer, R::ReloadScreen},
    {"initSceneID", &V::initSceneID, C::Integer, R::None},
    {"physicsMode", &V::physicsMode, C::PhysicsModeName, R::Restart},
    {"gameScale", &V::gameScale, C::GameScale, R::ReloadScreen},
    {"forceHiResAssets", &V::forceHiResAssets, C::Truth, R::ReloadScreen},
    {"antialias", &V::antialias, C::Truth, R::ReloadScreen},
    {"pixelsnap", &V::pixelsnap, C::Truth, R::None},
    {"startInFullScreen", &V::startInFullScreen, C::Truth, R::None},
    {"disposeImages", &V::disposeImages, C::Truth, R::Restart},
    {"releaseMode", &V::releaseMode, C::Truth, R::Tracing},
    {"showConsole", &V::showConsole, C::Truth, R::Stats},
    {"debugDraw", &V::debugDraw, C::Truth, R::DebugDraw},
    {"disableBackButton", &V::disableBackButton, C::Truth, R::None},
    {"useGciLogging", &V::useGciLogging, C::Truth, R::Tracing},
    {"keys", &V::keys, C::KeyMap, R::KeyMap},
    {"scales", &V::scales, C::Scales, R::ReloadScreen},
    {"toolsetInterfaceHost", &V::toolsetInterfaceHost, C::Text, R::None},
    {"toolsetInterfacePort", &V::toolsetInterfacePort, C::Raw, R::None},
    {"buildConfig", &V::buildConfig, C::Raw, R::None},
    {"analyticsCollector", &V::analyticsCollector, C::Setting, R::None},
    {"analyticsTid", &V::analyticsTid, C::Setting, R::None},
    {"analyticsCid", &V::analyticsCid, C::Setting, R::None},
    {"shareStatusPage", &V::shareStatusPage, C::Setting, R::None},
    {"sharePage", &V::sharePage, C::Setting, R::None},
    {"gamePage", &V::gamePage, C::Setting, R::None},
    {"makerHandle", &V::makerHandle, C::Setting, R::None},
};

// A setting's text, or its start value when the file gives none (or a
// value that is not text).
Dynamic settingOr(const Dynamic& v, Dynamic ConfigValues::*member) {
  // A separate, untouched set of values, so the fallback stays the start value even after
  // Config::s has been loaded several times.
  static const ConfigValues start{};
  return v.isString() ? v : start.*member;
}

// What is wrong with the value `v` of the entry's key, or "" when it is
// usable (or missing: a missing key takes the neutral value quietly).
std::string problemOf(const Entry& entry, const Dynamic& v) {
  if (v.isNull()) return "";
  // A value that is not a number becomes NaN and fails the first test. With limits 1 and 100, 5.0
  // passes, 5.5 fails on its fraction and 101 on its size.
  const auto wholeIn = [&](double low, double high) {
    const double d = v.isNumber() ? v.toFloat() : NAN;
    return std::isfinite(d) && d == std::trunc(d) && d >= low && d <= high;
  };
  const auto fmt = [](double d) { return Dynamic(d).toString(); };
  switch (entry.conversion) {
    case C::Truth: return v.isBool() || v.isNumber() ? "" : "must be true or false";
    case C::Integer:
      // The scene number is the one integer setting that may be 0. The view compares characters;
      // comparing the two pointers would not.
      if (std::string_view(entry.key) == "initSceneID")
        return wholeIn(0, INT32_MAX) ? "" : "must be a scene's number, a whole number from 0";
      return wholeIn(1, Config::MAX_STAGE_SIDE) ? ""
                                                : "must be a whole number from 1 to " + fmt(Config::MAX_STAGE_SIDE);
    case C::ScaleModeName:
      // The conversion itself does not report an unknown name, so the name is turned into a mode
      // and back; only a known one returns unchanged.
      return v.isString() &&
                     settings::ScaleMode::toString(settings::ScaleMode::fromString(v.asString())) == v.asString()
                 ? ""
                 : "must name a scale mode (\"SCALE_TO_FIT_LETTERBOX\", ...)";
    case C::PhysicsModeName:
      return v.isString() &&
                     settings::PhysicsMode::toString(settings::PhysicsMode::fromString(v.asString())) == v.asString()
                 ? ""
                 : "must be \"NORMAL_PHYSICS\", \"SIMPLE_PHYSICS\" or \"MINIMAL_PHYSICS\"";
    case C::GameScale: {
      // NaN stands in for a value that is not a number and is refused. A scale over the limit is
      // refused as well, not reduced to it, and then loads as 1.0.
      const double d = v.isNumber() ? v.toFloat() : NAN;
      return std::isfinite(d) && d > 0 && d <= Config::MAX_GAME_SCALE
                 ? ""
                 : "must be a number above 0 and at most " + fmt(Config::MAX_GAME_SCALE);
    }
    case C::KeyMap:
      if (!v.isStringMap()) return "must map each control to a key name or a list of them";
      for (const auto& [control, keys] : v.asStringMap().items) {
        // One item that is not a text spoils the whole list, while an empty list passes. The first
        // control that fails is the one named in the message.
        bool names = keys.isString() || keys.isArray();
        if (keys.isArray())
          for (const auto& key : keys.asArray().items) names = names && key.isString();
        if (!names)
          return "must map each control to a key name or a list of them (\"" + runtime::escapeControls(control) +
                 "\" does not)";
      }
      return "";
    case C::Scales:
      if (!v.isArray()) return "must be a list of asset scales (\"1x\", \"2x\", ...)";
      for (const auto& name : v.asArray().items)
        if (!name.isString() || settings::Scale::fromString(name.asString())->name != name.asString())
          return "must be a list of asset scales (\"1x\", \"1.5x\", \"2x\", \"3x\" or \"4x\")";
      return "";
    case C::Text: return v.isString() ? "" : "must be a text";
    case C::Raw:
      // The two raw settings share a conversion but not a shape: the port must be a whole number,
      // and the build configuration an object.
      if (std::string_view(entry.key) == "toolsetInterfacePort")
        return wholeIn(0, 65535) ? "" : "must be a port number from 0 to 65535";
      return v.isStringMap() ? "" : "must be an object";
    case C::Setting:
      if (!v.isString()) return "must be a text";
      // The character must be unsigned. Where plain char is signed, the bytes of accented letters
      // in UTF-8 are negative and would count as control characters.
      for (const unsigned char c : v.asString())
        if (c < 0x20 || c == 0x7F) return "must be a text without control characters";
      return "";
  }
  return "";
}

// A value as the configuration error shows it: texts quoted, control
// characters escaped, long values cut.
std::string shown(const Dynamic& v) {
  // Escaping comes before the cut, so the limit applies to the text as shown. 80 characters stay
  // whole; 81 become 77 and three dots, again 80.
  std::string text = runtime::escapeControls(v.toString());
  if (text.size() > 80) text = text.substr(0, 77) + "...";
  return v.isString() ? "\"" + text + "\"" : text;
}

// Stores the conversion of `v` in the entry's field.
void convert(const Entry& entry, const Dynamic& v) {
  // The body is compiled once for each member type in the variant, and the type picks the branch.
  // Where several conversions share a type, the row's conversion decides further.
  std::visit(
      [&](auto member) {
        auto& target = Config::s.*member;
        using T = std::decay_t<decltype(target)>;
        if constexpr (std::is_same_v<T, bool>) {
          target = truth(v);
        } else if constexpr (std::is_same_v<T, int>) {
          // Modes are stored as plain integers, so the type alone cannot tell a mode name from a
          // number.
          if (entry.conversion == C::ScaleModeName)
            target = settings::ScaleMode::fromString(text(v));
          else if (entry.conversion == C::PhysicsModeName)
            target = settings::PhysicsMode::fromString(text(v));
          else
            target = integer(v);
        } else if constexpr (std::is_same_v<T, double>) {
          target = positiveScale(v);
        } else if constexpr (std::is_same_v<T, Dynamic>) {
          // asMap builds a new map, so `keys` does not share its entries' container with `data`,
          // and a value that is no map gives an empty one.
          if (entry.conversion == C::KeyMap)
            target = Config::asMap(v);
          else if (entry.conversion == C::Text)
            target = v.isNull() ? Dynamic() : Dynamic(v.toString());
          else if (entry.conversion == C::Setting)
            target = settingOr(v, member);
          else
            target = v;
        } else {
          target = scaleList(v);
        }
      },
      entry.field);
}

// Before the first load `data` is not a map, and every key then reads as missing.
Dynamic field(const std::string& key) {
  if (!Config::s.data.isStringMap()) return Dynamic();
  const auto& items = Config::s.data.asStringMap().items;
  auto at = items.find(key);
  return at == items.end() ? Dynamic() : at->second;
}

std::vector<Config::ChangeListener>& listeners() {
  // Created on first use, so it is ready even for a listener added while other globals are still
  // being set up.
  static std::vector<Config::ChangeListener> all;
  return all;
}

// Built anew for each read, so a script that edits the array does not change the loaded scales.
Dynamic scaleNames() {
  auto names = Dynamic::array();
  for (const auto* scale : Config::s.scales) names.asArray().items.push_back(Dynamic(scale->name));
  return names;
}

}  // namespace

Dynamic parseJson(const std::string& source, const std::string& what) {
  // The depth limit keeps the recursive conversion below within the stack.
  return fromJson(kit::parseOrderedJsonText(source, what));
}

HELIX_DEFINE_CLASS(Config, "com.quorvel.Config", runtime::Object) {
  for (const auto& entry : TABLE) {
    std::visit(
        [&](auto member) {
          using T = std::decay_t<decltype(Config::s.*member)>;
          // The scales are stored as pointers to scale objects, so scripts get a list of names
          // without a setter. The other members are bound directly.
          if constexpr (std::is_same_v<T, std::vector<const settings::Scale*>>)
            c.staticProperty(entry.key, [] { return scaleNames(); });
          else
            c.staticField(entry.key, &(Config::s.*member));
        },
        entry.field);
  }
  c.staticField("data", &Config::s.data)
      .staticProperty("defines", [] { return Config::defines(); })
      .staticMethod("load", &Config::load)
      .staticMethod(
          "loadFromString",
          +[](const std::string& text, const Dynamic& reportChanges) {
            // An argument left null means true, so a script that gives only the text gets its
            // changes reported.
            Config::loadFromString(text, reportChanges.isNull() || truth(reportChanges));
          })
      .staticMethod("loadMap", &Config::loadMap)
      .staticMethod("setStaticFields", &Config::setStaticFields)
      .staticMethod("asMap", &Config::asMap);
}

const Dynamic& Config::defines() {
  // Built once and shared. loadMap only asks whether a name is present and does not look at the
  // "1".
  static const Dynamic table = [] {
    auto map = Dynamic::stringMap();
    for (const char* name : {"cpp", "desktop", "linux", "native"}) map.asStringMap().items[name] = Dynamic("1");
    return map;
  }();
  return table;
}

// The file is read before anything is parsed or stored, so a failed read leaves the present
// settings alone.
void Config::load() { loadFromString(readFile()); }

std::string Config::readFile() {
  const std::string path = kit::FileSystem::executableFolder() + "config/game-config.json";
  // Said as what it is: the parser would call a missing file "not valid
  // JSON ... unexpected end of input".
  if (const std::string why = kit::FileSystem::whyUnreadable(path); !why.empty())
    runtime::throwText("config/game-config.json " + why + ": the game cannot start without its settings");
  return kit::FileSystem::readText(path, kit::file_limits::CONFIGURATION);
}

// Judges the value in `data`, not the converted field, so it still finds the bad text after
// setStaticFields has put a neutral value in its place. A usable value, a missing key and a key
// without a row all give an empty text.
std::string Config::problemWith(const std::string& key) {
  for (const auto& entry : TABLE) {
    if (key != entry.key) continue;
    const Dynamic value = field(key);
    const std::string problem = problemOf(entry, value);
    return problem.empty() ? "" : "\"" + key + "\" " + problem + ", not " + shown(value);
  }
  return "";
}

// The result is a map of its own: adding or removing keys in it leaves the source as it was.
Dynamic Config::asMap(const Dynamic& object) {
  auto map = Dynamic::stringMap();
  if (object.isStringMap())
    for (const auto& [key, value] : object.asStringMap().items) map.asStringMap().items[key] = value;
  return map;
}

// Flattens the sections whose names start with "config-" into the target, which must already be a
// string map. For {"gameScale": 1, "config-linux": {"gameScale": 2}} the result is 2; with the
// section first, the later plain key wins and gives 1. Sections may be nested.
Dynamic Config::loadMap(const Dynamic& source, const Dynamic& target) {
  if (!source.isStringMap()) return target;
  for (const auto& [key, value] : source.asStringMap().items) {
    if (key.rfind("config-", 0) == 0) {
      // 7 is the length of "config-", so "config-linux" asks for "linux". A section whose name is
      // not defined is dropped, and one that does not hold a map adds nothing.
      if (defines().asStringMap().items.contains(key.substr(7))) loadMap(value, target);
      continue;
    }
    // A later write of the same key replaces the earlier value in place.
    target.asStringMap().items[key] = value;
  }
  return target;
}

// Goes through all rows, not only the keys present, so a key dropped from the file falls back to
// its neutral or start value on a reload. It reads `data`, which must be set first.
void Config::setStaticFields() {
  for (const auto& entry : TABLE) {
    const Dynamic value = field(entry.key);
    const std::string problem = problemOf(entry, value);
    // A list of scales keeps its known names (an unknown one counts as 1x),
    // a key map its controls (the input layer makes an odd key name code 0);
    // any other unusable value gives way to the neutral one.
    const bool keepsWhatItCan =
        (entry.conversion == C::Scales && value.isArray()) || (entry.conversion == C::KeyMap && value.isStringMap());
    // Null makes convert choose the fallback: a gameScale of -2 is stored as 1.0, and a share page
    // given as a number returns to its start text. A mixed list such as "2x" and "9x" is passed on
    // whole although it has a problem.
    convert(entry, problem.empty() || keepsWhatItCan ? value : Dynamic());
    if (problem.empty()) continue;
    runtime::trace(Dynamic("config/game-config.json: \"" + std::string(entry.key) + "\" " + problem + ", not " +
                           shown(value) + (keepsWhatItCan ? "" : "; the setting is left out")));
  }
}

// Used for every key in the file, so one without a row is expected and asks for nothing.
ConfigReaction Config::reactionOf(const std::string& key) {
  for (const auto& entry : TABLE)
    if (key == entry.key) return entry.reaction;
  return ConfigReaction::None;
}

// A null listener is ignored and a repeated one is kept once, so it is told of a change only once.
void Config::addChangeListener(ChangeListener listener) {
  auto& all = listeners();
  if (listener && std::find(all.begin(), all.end(), listener) == all.end()) all.push_back(listener);
}

void Config::removeChangeListener(ChangeListener listener) { std::erase(listeners(), listener); }

ConfigChanges Config::loadFromString(const std::string& source, bool reportChanges) {
  // Parsed before anything is replaced, so a bad text keeps the old settings.
  const Dynamic parsed = parseJson(source, "config/game-config.json");
  // A text, a number or a list holds no settings at all.
  if (!parsed.isStringMap())
    runtime::throwText("config/game-config.json must hold one object of settings, not " + shown(parsed));
  // Held before the replacement for the comparison below. loadMap fills a new map, so the old one
  // keeps its contents.
  const Dynamic old = s.data;
  s.data = loadMap(parsed, Dynamic::stringMap());
  setStaticFields();
  ConfigChanges changes;
  // The new settings are already in force at this point. On the first load there is nothing to
  // compare with, so no change is reported and no listener runs.
  if (old.isNull() || !reportChanges) return changes;

  const auto& before = old.asStringMap().items;
  const auto& now = s.data.asStringMap().items;
  // Values are compared by their text form, and a key absent from one side counts as "null". Keys
  // are added to the list and flags are only switched on, so several changed keys can share one
  // screen reload.
  const auto report = [&](const std::string& key, const std::string& oldText, const std::string& newText) {
    if (oldText == newText) return;
    runtime::trace(Dynamic("value of " + runtime::escapeControls(key) + " changed: " +
                           runtime::escapeControls(oldText) + " -> " + runtime::escapeControls(newText)));
    changes.keys.push_back(key);
    // This only notes what is needed; acting on it is left to the listeners, after all keys have
    // been compared.
    switch (reactionOf(key)) {
      case R::Restart: changes.restart = true; break;
      case R::ReloadScreen: changes.reloadScreen = true; break;
      case R::KeyMap: changes.keyMap = true; break;
      case R::Tracing: changes.tracing = true; break;
      case R::Stats: changes.stats = true; break;
      case R::DebugDraw: changes.debugDraw = true; break;
      case R::None: break;
    }
  };
  for (const auto& [key, value] : before) {
    auto at = now.find(key);
    report(key, value.toString(), at == now.end() ? std::string("null") : at->second.toString());
  }
  // A key the previous text did not have is a change too: a reload that adds
  // "keys" or "physicsMode" must take effect.
  for (const auto& [key, value] : now)
    if (!before.contains(key)) report(key, "null", value.toString());
  // A restart computes the screen anew.
  if (changes.restart) changes.reloadScreen = false;
  // Listeners are not called when a reload changed nothing.
  if (changes.empty()) return changes;
  // A copy: a listener may restart the game, which may change the list.
  const auto notify = listeners();
  // As the copy is walked, a listener removed by an earlier one in this round is still called, and
  // one added meanwhile waits for the next change.
  for (auto listener : notify) listener(changes);
  return changes;
}

}  // namespace quorvel::settings
