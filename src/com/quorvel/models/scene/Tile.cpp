#include "com/quorvel/models/scene/Tile.h"

#include <algorithm>
#include <limits>

#include "com/quorvel/EngineSettings.h"
#include "com/quorvel/models/scene/Tileset.h"
#include "kit/assets/AssetLibrary.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::models::scene {

Tile::Tile(int32_t tileID, int32_t collisionID, std::string metadata, int32_t frameIndex,
           std::vector<int32_t> durations, std::shared_ptr<AutotileFormat> autotileFormat,
           runtime::IntMapPtr autotileMergeSet, std::weak_ptr<Tileset> parent)
    : tileID(tileID),
      collisionID(collisionID),
      metadata(std::move(metadata)),
      frameIndex(frameIndex),
      parent(std::move(parent)),
      durations(std::move(durations)) {
  if (autotileFormat) {
    this->autotileFormat = std::move(autotileFormat);
    this->autotileMergeSet = std::move(autotileMergeSet);
    const int32_t variants = this->autotileFormat->autotileArrayLength;
    autotiles.reserve(size_t(std::max(0, variants)));
    for (int32_t i = 0; i < variants; ++i)
      autotiles.push_back(std::make_shared<Tile>(tileID, collisionID, this->metadata, frameIndex, this->durations,
                                                 nullptr, nullptr, this->parent));
  }
  if (auto owner = this->parent.lock(); owner && owner->isAtlasActive()) loadGraphics();
  // After loading, which may leave the clock on the last frame.
  currFrame = 0;
  currTime = 0;
  updateSource = false;
}

void Tile::update(double elapsed) {
  if (durations.size() == 1 || EngineSettings::s.paused) return;
  // Saturating: a huge elapsed time from a script must not overflow.
  const int64_t sum = int64_t(currTime) + runtime::floorToInt(elapsed);
  currTime = int32_t(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  const int32_t d = currFrame >= 0 && size_t(currFrame) < durations.size() ? durations[size_t(currFrame)] : 0;
  if (currTime > d) {
    currTime -= d;
    if (++currFrame >= int32_t(durations.size())) currFrame = 0;
    updateSource = true;
  }
}

std::shared_ptr<kit::Rectangle> Tile::getSource(int32_t tileWidth, int32_t tileHeight) const {
  const double scale = EngineSettings::s.SCALE;
  return std::make_shared<kit::Rectangle>(double(currFrame) * tileWidth * scale, 0, tileWidth * scale,
                                          tileHeight * scale);
}

std::string Tile::stripPath() const {
  const auto owner = parent.lock();
  return EngineSettings::graphicsPath("tileset-" + std::to_string(owner ? owner->ID : 0) + "-" +
                                      std::to_string(tileID) + ".png");
}

void Tile::loadGraphics() {
  kit::BitmapDataPtr image;
  if (isAnimated() || autotileFormat) image = kit::Assets::getBitmapData(stripPath());
  // An autotile's variants get their strips cut from this image by the
  // autotile drawing; the owner itself keeps no strip.
  if (!autotileFormat) loadAnimationPixels(image);
}

void Tile::loadAnimationPixels(const kit::BitmapDataPtr& image) {
  if (!image) return;
  pixels = image;
}

void Tile::unloadGraphics() {
  pixels = nullptr;
  for (const auto& variant : autotiles) variant->pixels = nullptr;
}

static runtime::Dynamic intArray(const std::vector<int32_t>& values) {
  return runtime::Dynamic::array(std::vector<runtime::Dynamic>(values.begin(), values.end()));
}

HELIX_DEFINE_CLASS(Tile, "com.quorvel.models.scene.Tile", runtime::Object) {
  c.field("tileID", &Tile::tileID)
      .field("collisionID", &Tile::collisionID)
      .field("metadata", &Tile::metadata)
      .field("frameIndex", &Tile::frameIndex)
      .property(
          "parent", [](Tile& t) { return runtime::Dynamic(t.parent.lock()); },
          [](Tile&, const runtime::Dynamic&) { runtime::throwText("A tile's parent cannot be replaced"); })
      .readOnly("autotileFormat", &Tile::autotileFormat)
      .property(
          "autotiles",
          [](Tile& t) {
            if (!t.autotileFormat) return runtime::Dynamic();
            return runtime::Dynamic::array(std::vector<runtime::Dynamic>(t.autotiles.begin(), t.autotiles.end()));
          },
          [](Tile&, const runtime::Dynamic&) { runtime::throwText("A tile's autotiles cannot be replaced"); })
      .field("autotileMergeSet", &Tile::autotileMergeSet)
      .field("pixels", &Tile::pixels)
      .property(
          "durations", [](Tile& t) { return intArray(t.durations); },
          [](Tile& t, const runtime::Dynamic& v) {
            t.durations.clear();
            if (v.isArray())
              for (size_t i = 0; i < v.length(); ++i) t.durations.push_back(v.at(i).toInt());
          })
      .field("currFrame", &Tile::currFrame)
      .field("currTime", &Tile::currTime)
      .field("updateSource", &Tile::updateSource)
      .method("update", &Tile::update)
      .method("getSource", &Tile::getSource)
      .method("loadGraphics", &Tile::loadGraphics)
      .method("unloadGraphics", &Tile::unloadGraphics)
      .method("loadAnimationPixels", &Tile::loadAnimationPixels);
}

}  // namespace quorvel::models::scene
