/*
 * Gives the shared logical size and the two hooks their storage and registers EngineRoot's script
 * members; the size starts at zero and both hooks start empty.
 */
#include "com/quorvel/EngineRoot.h"

#include "runtime/ClassBuilder.h"

namespace quorvel {

double EngineRoot::logicalWidth = 0;
double EngineRoot::logicalHeight = 0;
std::function<void(bool)> EngineRoot::setupTracingHook;
std::function<void()> EngineRoot::reloadGameHook;

HELIX_DEFINE_CLASS(EngineRoot, "com.quorvel.EngineRoot", kit::Sprite) {
  c.readOnly("maskLayer", &EngineRoot::maskLayer)
      .method("initScreen", &EngineRoot::initScreen)
      .staticField("logicalWidth", &EngineRoot::logicalWidth)
      .staticField("logicalHeight", &EngineRoot::logicalHeight);
}

}  // namespace quorvel
