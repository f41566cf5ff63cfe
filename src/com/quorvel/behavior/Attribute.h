// One typed attribute of a behaviour: its identifier, the names under which
// the script and the editor know it, its type name and the value stored in
// the game data.
//
// A definition's attributes have no owner; the live attributes of a scene's
// or an actor's behaviour carry that owner as `parent`. `realValue` is the
// value converted by type, null until it is computed.
//
// Depends on: runtime. Does not: convert the stored value by type yet (that
// needs the game data's resources, the scene table and the actors).
#pragma once

#include <cstdint>
#include <string>

#include "runtime/Object.h"

namespace quorvel::behavior {

class Attribute : public runtime::Object {
  HELIX_CLASS(Attribute)
 public:
  Attribute(int32_t ID, std::string fieldName, std::string fullName, runtime::Dynamic value, std::string type,
            runtime::Dynamic parent, bool hidden);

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

}  // namespace quorvel::behavior
