/*
 * Holds the values that describe a layer in the scene's stack and applies two of them, opacity and
 * blend mode, to the sprite once, at construction. Layers that scroll override updatePosition; the
 * remaining code registers the class by name.
 */
#include "com/quorvel/models/scene/layers/RegularLayer.h"

#include "runtime/ClassBuilder.h"

namespace quorvel::models::scene::layers {

RegularLayer::RegularLayer(int32_t ID, std::string name, int32_t order, double scrollFactorX, double scrollFactorY,
                           double opacity, kit::BlendMode blendMode)
    : ID(ID),
      layerName(std::move(name)),
      order(order),
      scrollFactorX(scrollFactorX),
      scrollFactorY(scrollFactorY),
      opacity(opacity) {
  // A one-time copy: code that writes `opacity` later must set alpha too for the display to
  // follow.
  alpha = opacity;
  this->blendMode = blendMode;
}

// Has an empty body rather than being pure virtual, because the factory below creates plain
// RegularLayer objects, which stay where they were put.
void RegularLayer::updatePosition(double, double, double) {}

HELIX_DEFINE_CLASS(RegularLayer, "com.quorvel.models.scene.layers.RegularLayer", kit::Sprite) {
  // A blend mode by name is a kit code; one outside the kit's range is
  // Normal, as the kit's own blendMode member takes it.
  c.factory([](runtime::Args a) -> runtime::ObjectPtr {
     return std::make_shared<RegularLayer>(runtime::argAt<int32_t>(a, 0), runtime::argAt<std::string>(a, 1),
                                           runtime::argAt<int32_t>(a, 2), runtime::argAt<double>(a, 3),
                                           runtime::argAt<double>(a, 4), runtime::argAt<double>(a, 5),
                                           kit::blendModeFromCode(runtime::argAt<int32_t>(a, 6)));
   })
      .field("ID", &RegularLayer::ID)
      .field("layerName", &RegularLayer::layerName)
      .field("order", &RegularLayer::order)
      .field("scrollFactorX", &RegularLayer::scrollFactorX)
      .field("scrollFactorY", &RegularLayer::scrollFactorY)
      .field("opacity", &RegularLayer::opacity)
      .method("updatePosition", &RegularLayer::updatePosition);
}

}  // namespace quorvel::models::scene::layers
