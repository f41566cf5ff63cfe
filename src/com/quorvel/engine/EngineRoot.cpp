#include "com/quorvel/engine/EngineRoot.h"

#include "com/quorvel/engine/Engine.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::engine {

HELIX_DEFINE_CLASS(EngineRoot, "com.quorvel.EngineRoot", kit::Sprite) {
  c.checkedProperty<kit::ShapePtr>(
       "maskLayer", runtime::Nulls::refused, [](EngineRoot& r) { return r.maskLayer; },
       [](EngineRoot& r, const kit::ShapePtr& v) {
         // The engine's root shows its mask above the engine's layers: the
         // engine puts the new one in its place. Another root's is not shown.
         const auto& engine = Engine::s.engine;
         if (engine && engine->root.get() == &r)
           engine->setMaskLayer(v);
         else
           r.maskLayer = v;
       })
      .method("initScreen", &EngineRoot::initScreen)
      .staticField("logicalWidth", &EngineRoot::s.logicalWidth)
      .staticField("logicalHeight", &EngineRoot::s.logicalHeight);
}

}  // namespace quorvel::engine
