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
  alpha = opacity;
  this->blendMode = blendMode;
}

void RegularLayer::updatePosition(double, double, double) {}

HELIX_DEFINE_CLASS(RegularLayer, "com.quorvel.models.scene.layers.RegularLayer", kit::Sprite) {
  c.constructor<int32_t, std::string, int32_t, double, double, double, kit::BlendMode>()
      .field("ID", &RegularLayer::ID)
      .field("layerName", &RegularLayer::layerName)
      .field("order", &RegularLayer::order)
      .field("scrollFactorX", &RegularLayer::scrollFactorX)
      .field("scrollFactorY", &RegularLayer::scrollFactorY)
      .field("opacity", &RegularLayer::opacity)
      .method("updatePosition", &RegularLayer::updatePosition);
}

}  // namespace quorvel::models::scene::layers
