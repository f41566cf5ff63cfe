#include "com/quorvel/engine/EngineRoot.h"

#include "runtime/ClassBuilder.h"

namespace quorvel::engine {

HELIX_DEFINE_CLASS(EngineRoot, "com.quorvel.EngineRoot", kit::Sprite) {
  c.readOnly("maskLayer", &EngineRoot::maskLayer)
      .method("initScreen", &EngineRoot::initScreen)
      .staticField("logicalWidth", &EngineRoot::s.logicalWidth)
      .staticField("logicalHeight", &EngineRoot::s.logicalHeight);
}

}  // namespace quorvel::engine
