// What a part of the engine's state needs in order to register its fields on
// the engine's class, without including Engine.h.
//
// Depends on: nothing. Does not: register anything itself.
#pragma once

namespace runtime {
template <class Self>
class ClassBuilder;
}

namespace quorvel::engine {

class Engine;
using EngineClassBuilder = runtime::ClassBuilder<Engine>;

}  // namespace quorvel::engine
