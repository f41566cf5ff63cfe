// ScriptListeners: registers by name the listener adders of the Script
// class (ScriptListeners.cpp). The adders themselves are members of Script
// (behavior/Script.h, defined in behavior/ScriptListeners.cpp): each records
// its listener with the script's own actor, so each needs the script it is
// called on.
//
// Depends on: runtime by forward declaration. Does not: declare operations.
#pragma once

namespace runtime {
template <class Self>
class ClassBuilder;
}  // namespace runtime
namespace quorvel::behavior {
class Script;
}

namespace quorvel::api {

struct ScriptListeners {
  static void describe(runtime::ClassBuilder<behavior::Script>& c);
};

}  // namespace quorvel::api
