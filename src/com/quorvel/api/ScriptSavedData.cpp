// The script API's saved data: game attributes and tagged values kept
// between runs in named shared objects, always as deep copies so that a
// script never shares a live value with the store.
#include <exception>
#include <memory>
#include <string>

#include "com/quorvel/api/ScriptArgs.h"
#include "com/quorvel/api/ScriptSavedData.h"
#include "com/quorvel/engine/Engine.h"

#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/utils/SavedData.h"
#include "kit/SharedObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace quorvel::api {

using behavior::Script;

using runtime::Dynamic;

namespace {

using SavedObject = std::shared_ptr<kit::SharedObject>;

// Names come from scripts and may come from what a player typed. Only a
// plain, portable file name is let through, so a name can never reach a
// path outside the storage folder, a hidden file or one of the store's own
// side files (".tmp", ".bad"), whatever the file system.
constexpr size_t MAX_NAME_LENGTH = 64;

bool isNameCharacter(char ch) {
  return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '_' || ch == '-' ||
         ch == '.';
}

bool isSafeName(const std::string& name) {
  if (name.empty() || name.size() > MAX_NAME_LENGTH || name.front() == '.') return false;
  for (char ch : name)
    if (!isNameCharacter(ch)) return false;
  return true;
}

void report(const Dynamic& onComplete, bool success) {
  if (!onComplete.isNull()) onComplete(success);
}

// The saved-data object of a script's name, or null (traced) when the name
// is refused.
SavedObject objectNamed(const char* operation, const std::string& fileName) {
  if (!isSafeName(fileName)) {
    runtime::trace(std::string("Error: ") + operation + ": refused the saved data name \"" +
                   script_args::traceable(fileName) +
                   "\": a name is 1 to 64 letters, digits, \"_\", \"-\" and \".\" (not first)");
    return nullptr;
  }
  try {
    return kit::SharedObject::getLocal(fileName);
  } catch (const std::exception& e) {
    runtime::trace(std::string("Error: ") + operation + ": " + e.what());
    return nullptr;
  }
}

// The stored fields, or null (traced) when the file was there and could
// not be read: what it holds is then unknown, and it is left on disk as it
// is (a later save keeps a damaged one aside rather than losing it).
const Dynamic* storedFields(const char* operation, const SavedObject& so) {
  if (so->loadFailed()) {
    runtime::trace(std::string("Error: ") + operation + ": Failed to load save file: " + so->loadError());
    return nullptr;
  }
  if (!so->data.isStringMap()) {
    runtime::trace(std::string("Error: ") + operation + ": the saved data " + so->name() + " holds no fields");
    return nullptr;
  }
  return &so->data;
}

// Writes the object. When that fails the fields go back to what they were
// before the change, which is what the disk still holds: otherwise a value
// that cannot be stored (a function, say) would stay in the object and make
// every later save of it fail too.
void writeOrRollBack(const SavedObject& so, const Dynamic& before, const Dynamic& onComplete) {
  bool written = false;
  try {
    written = so->flush() == kit::SharedObject::FLUSHED;
  } catch (const std::exception& e) {
    runtime::trace(std::string("Error: Failed to flush save file: ") + e.what());
  }
  if (!written) so->data = before;
  report(onComplete, written);
}

// Whether a stored value may replace the attribute's current one: a hand-
// edited save must not turn a number the game counts with into a text or
// a list. Numbers are one kind; a null on either side fits anything, and an
// attribute holding what no save can hold (an object) takes what was saved.
bool fitsAttribute(const Dynamic& stored, const Dynamic& current) {
  using T = Dynamic::Type;
  if (stored.isNull() || current.isNull()) return true;
  if (current.isNumber()) return stored.isNumber();
  switch (current.type()) {
    case T::Bool:
    case T::String:
    case T::Array:
    case T::StringMap:
    case T::IntMap: return stored.type() == current.type();
    default: return true;
  }
}

}  // namespace

void ScriptSavedData::saveGame(const std::string& fileName, const Dynamic& onComplete) {
  const auto engine = Script::engine();
  const SavedObject so = objectNamed("saveGame", fileName);
  if (!so) return report(onComplete, false);
  const Dynamic before = utils::saved::copyMap(so->data.isStringMap() ? so->data : Dynamic::stringMap());
  if (!so->data.isStringMap()) so->data = Dynamic::stringMap();
  if (engine->gameAttributes.isStringMap())
    for (const auto& [name, value] : engine->gameAttributes.asStringMap().items)
      utils::saved::saveToSharedObject(so, name, value);
  writeOrRollBack(so, before, onComplete);
}

void ScriptSavedData::loadGame(const std::string& fileName, const Dynamic& onComplete) {
  const auto engine = Script::engine();
  const SavedObject so = objectNamed("loadGame", fileName);
  const Dynamic* fields = so ? storedFields("loadGame", so) : nullptr;
  if (!fields) return report(onComplete, false);
  const auto& stored = fields->asStringMap().items;
  // All or nothing: a game half loaded from a bad save is worse than none.
  for (const auto& [name, value] : stored) {
    const Dynamic current = engine->getGameAttribute(name);
    if (!fitsAttribute(value, current)) {
      runtime::trace("Error: loadGame: the saved data " + so->name() + " holds " + Dynamic::typeName(value.type()) +
                     " for the game attribute \"" + script_args::traceable(name) + "\", which holds " +
                     Dynamic::typeName(current.type()) + "; nothing was loaded");
      return report(onComplete, false);
    }
  }
  for (const auto& [name, value] : stored) engine->setGameAttribute(name, utils::saved::clone(value));
  report(onComplete, true);
}

void ScriptSavedData::saveData(const std::string& fileName, const std::string& tag, const Dynamic& value,
                               const Dynamic& onComplete) {
  const SavedObject so = objectNamed("saveData", fileName);
  if (!so) return report(onComplete, false);
  const Dynamic before = utils::saved::copyMap(so->data.isStringMap() ? so->data : Dynamic::stringMap());
  if (!so->data.isStringMap()) so->data = Dynamic::stringMap();
  utils::saved::saveToSharedObject(so, tag, value);
  writeOrRollBack(so, before, onComplete);
}

Dynamic ScriptSavedData::loadData(const std::string& fileName, const std::string& tag, const Dynamic& onComplete) {
  const SavedObject so = objectNamed("loadData", fileName);
  const Dynamic* fields = so ? storedFields("loadData", so) : nullptr;
  if (!fields) {
    report(onComplete, false);
    return Dynamic();
  }
  report(onComplete, true);
  // Read after the callback, which may itself have changed the store.
  return so->data.isStringMap() ? utils::saved::clone(so->data.get(tag)) : Dynamic();
}

bool ScriptSavedData::checkData(const std::string& fileName, const std::string& tag) {
  const SavedObject so = objectNamed("checkData", fileName);
  // A file that could not be read loads as no fields: nothing is stored.
  return so && so->data.isStringMap() && !so->data.get(tag).isNull();
}

void ScriptSavedData::describe(runtime::ClassBuilder<Script>& c) {
  // A missing onComplete reads as null: no callback.
  c.staticMethod("saveGame", &ScriptSavedData::saveGame)
      .staticMethod("loadGame", &ScriptSavedData::loadGame)
      .staticMethod("saveData", &ScriptSavedData::saveData)
      .staticMethod("loadData", &ScriptSavedData::loadData)
      .staticMethod("checkData", &ScriptSavedData::checkData);
}

}  // namespace quorvel::api
