// The writes by name of the engine's display tree and drawing context: each
// object a script writes takes the old one's place, so the tree keeps the
// order the engine built (colour, master, HUD, transitions, debug drawing,
// shaders, the mask on top) and nothing the engine draws through is lost.
//
// Depends on: the engine's display fields, the loop's drawing flag, the
// scene switch's transitions. Does not: check the kind of the object (the
// checked setters of the engine's class do, before these run).
#include <string>

#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/graphics/G.h"
#include "com/quorvel/graphics/transitions/Transition.h"
#include "com/quorvel/models/scene/Layer.h"
#include "runtime/Error.h"

namespace quorvel::engine {

namespace {

// The frame's drawing pass and a running transition hold the objects they
// draw into and over: a write then would leave them drawing off the tree.
// `owner` names the class whose field it is.
void refuseWhileInUse(Engine& e, const char* field, const std::string& owner = "com.quorvel.Engine") {
  if (e.mainLoop.drawing)
    runtime::throwText("Field " + std::string(field) + " of " + owner + " cannot be written while the frame is drawn");
  if (e.scenes.isTransitioning())
    runtime::throwText("Field " + std::string(field) + " of " + owner + " cannot be written while a transition runs");
}

// One object in two places of the tree would leave one of them empty when
// it moves: another of the engine's display objects is refused.
void refuseTaken(Engine& e, const kit::DisplayObject* next, const kit::DisplayObject* own, const char* field,
                 const std::string& owner = "com.quorvel.Engine") {
  const kit::DisplayObject* taken[] = {e.root.get(),
                                       e.colorLayer.get(),
                                       e.master.get(),
                                       e.hudLayer.get(),
                                       e.transitionLayer.get(),
                                       e.debugLayer.get(),
                                       e.shaderLayer.get(),
                                       e.root ? e.root->maskLayer.get() : nullptr};
  for (const auto* other : taken)
    if (other && other == next && other != own)
      runtime::throwText("Field " + std::string(field) + " of " + owner +
                         " cannot take another of the engine's display objects");
}

// `next` in the place of `old` among old's parent's children; when old has
// no parent, next leaves its own. Adding first and removing after leaves the
// tree as it was when the add is refused (a cycle).
void takePlace(const kit::DisplayObjectPtr& old, const kit::DisplayObjectPtr& next) {
  if (!old || old == next) return;
  if (auto* parent = old->parent()) {
    parent->addChildAt(next, parent->getChildIndex(old));
    parent->removeChild(old);
  } else if (auto* elsewhere = next->parent()) {
    elsewhere->removeChild(next);
  }
}

void pointTransitionsAtTree(Engine& e) {
  graphics::transitions::Transition::stage.layer = e.transitionLayer;
  graphics::transitions::Transition::stage.sceneColor = e.colorLayer;
  graphics::transitions::Transition::stage.scene = e.master;
}

}  // namespace

void Engine::setRoot(const EngineRootPtr& next) {
  refuseWhileInUse(*this, "root");
  refuseTaken(*this, next.get(), root.get(), "root");
  if (next == root) return;
  takePlace(root, next);
  for (const kit::DisplayObjectPtr& layer :
       {kit::DisplayObjectPtr(colorLayer), kit::DisplayObjectPtr(master), kit::DisplayObjectPtr(hudLayer),
        kit::DisplayObjectPtr(transitionLayer), kit::DisplayObjectPtr(debugLayer), kit::DisplayObjectPtr(shaderLayer)})
    if (layer) next->addChild(layer);
  if (root && root->maskLayer && root->maskLayer->parent() == root.get()) root->removeChild(root->maskLayer);
  if (next->maskLayer) next->addChild(next->maskLayer);
  // Input reaches the engine through the stage, as for the first root.
  next->mouseChildren = false;
  next->mouseEnabled = false;
  root = next;
}

void Engine::setMaster(const kit::SpritePtr& next) {
  refuseWhileInUse(*this, "master");
  refuseTaken(*this, next.get(), master.get(), "master");
  if (next == master) return;
  takePlace(master, next);
  if (master)
    while (master->numChildren() > 0) next->addChild(master->getChildAt(0));
  master = next;
  pointTransitionsAtTree(*this);
}

void Engine::setHudLayer(const std::shared_ptr<models::scene::Layer>& next) {
  refuseWhileInUse(*this, "hudLayer");
  refuseTaken(*this, next.get(), hudLayer.get(), "hudLayer");
  takePlace(hudLayer, next);
  hudLayer = next;
}

template <class T>
void Engine::setTreeLayer(std::shared_ptr<T>& slot, const std::shared_ptr<T>& next, const char* field) {
  refuseWhileInUse(*this, field);
  refuseTaken(*this, next.get(), slot.get(), field);
  takePlace(slot, next);
  slot = next;
  pointTransitionsAtTree(*this);
}
template void Engine::setTreeLayer(kit::SpritePtr&, const kit::SpritePtr&, const char*);
template void Engine::setTreeLayer(kit::ShapePtr&, const kit::ShapePtr&, const char*);

void Engine::setMaskLayer(const kit::ShapePtr& next) {
  const std::string owner = root->getClass().name();
  kit::ShapePtr& slot = root->maskLayer;
  refuseWhileInUse(*this, "maskLayer", owner);
  refuseTaken(*this, next.get(), slot.get(), "maskLayer", owner);
  if (next == slot) return;
  if (slot && slot->parent())
    takePlace(slot, next);
  else
    root->addChild(next);  // the root had none: the mask goes on top
  slot = next;
}

void Engine::setDrawingContext(const std::shared_ptr<graphics::G>& next) {
  if (mainLoop.drawing) runtime::throwText("Field g of com.quorvel.Engine cannot be written while the frame is drawn");
  g = next;
}

}  // namespace quorvel::engine
