// One typed attribute of a behaviour: its identifier, the names under which
// the script and the editor know it, its type name and the value stored in
// the game data.
//
// A definition's attributes have no owner; the live attributes of a scene's
// or an actor's behaviour carry that owner as `parent`. `realValue` is the
// value converted by type (`getRealValue`), computed once and then kept;
// a null result is computed again on the next call.
//
// Depends on: runtime, the game data's resources, the game model's scene
// table, Actor. Does not: assign anything to a script (Behavior does), or
// copy lists and maps (each behaviour copies what it assigns).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "runtime/Object.h"

namespace quorvel::models::behaviors {

class Attribute : public runtime::Object {
  HELIX_CLASS(Attribute)
 public:
  Attribute(int32_t ID, std::string fieldName, std::string fullName, runtime::Dynamic value, std::string type,
            runtime::Dynamic parent, bool hidden);

  // The stored value converted by type: resources, scenes and actor
  // identifiers looked up, lists and maps made when empty; null for a type
  // name the engine does not know.
  runtime::Dynamic getRealValue();

  // The integer a value stands for: a number truncated, a text by its
  // leading integer ("12", " -3", "7px"); none for anything else or a
  // text without one.
  static std::optional<int32_t> identifierOf(const runtime::Dynamic& value);

  int32_t ID;
  std::string fieldName;  // the script's name for it
  std::string fullName;   // display name
  std::string type;
  std::string defaultValue;  // kept for access by name; never set or read
  runtime::Dynamic value;
  runtime::Dynamic realValue;
  runtime::Dynamic parent;  // the owning Actor or Engine; null in a definition
  bool hidden;              // not assigned to the script
};

}  // namespace quorvel::models::behaviors
