// ScriptSavedData: the script API's operations on saved games and tagged saved
// values (ScriptSavedData.cpp), registered by name on the Script class by
// describe(); the game's scripts reach them unqualified through the bases in
// GameScripts.h.
//
// Depends on: runtime, the models and the kit by forward declaration.
// Does not: include the engine, or hold state of its own (the
// class-wide values are Script::s).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Dynamic.h"

namespace runtime {
template <class Self>
class ClassBuilder;
}  // namespace runtime
namespace quorvel::behavior {
class Script;
}  // namespace quorvel::behavior

namespace quorvel::api {

struct ScriptSavedData {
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

  // Registers these operations by name on the Script class.
  static void describe(runtime::ClassBuilder<behavior::Script>& c);
};

}  // namespace quorvel::api
