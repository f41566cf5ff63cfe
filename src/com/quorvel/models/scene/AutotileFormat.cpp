#include "com/quorvel/models/scene/AutotileFormat.h"

#include <unordered_map>

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::models::scene {

AutotileFormat::AutotileFormat(std::string name, int32_t id, int32_t tilesAcross, int32_t tilesDown,
                               const std::vector<std::shared_ptr<Corners>>& corners)
    : name(std::move(name)), id(id), tilesAcross(tilesAcross), tilesDown(tilesDown) {
  auto cornersOf = [&](int32_t pattern) {
    return size_t(pattern) < corners.size() ? corners[size_t(pattern)] : nullptr;
  };
  // Keyed by identity: equal-looking corner sets stay distinct variants.
  std::unordered_map<const Corners*, int32_t> variantOf;
  int32_t next = 0;
  animIndex.reserve(PATTERNS);
  for (int32_t pattern = 0; pattern < PATTERNS; ++pattern) {
    auto [at, added] = variantOf.try_emplace(cornersOf(pattern).get(), next);
    if (added) ++next;
    animIndex.push_back(at->second);
  }
  defaultAnimationIndex = animIndex[PATTERNS - 1];
  autotileArrayLength = next;
  animCorners.resize(size_t(next));
  for (int32_t pattern = 0; pattern < PATTERNS; ++pattern)
    animCorners[size_t(animIndex[size_t(pattern)])] = cornersOf(pattern);
}

static runtime::Dynamic intArray(const std::vector<int32_t>& values) {
  return runtime::Dynamic::array(std::vector<runtime::Dynamic>(values.begin(), values.end()));
}

static runtime::Dynamic objectArray(const std::vector<std::shared_ptr<Corners>>& values) {
  return runtime::Dynamic::array(std::vector<runtime::Dynamic>(values.begin(), values.end()));
}

HELIX_DEFINE_CLASS(AutotileFormat, "com.quorvel.models.scene.AutotileFormat", runtime::Object) {
  c.readOnly("autotileArrayLength", &AutotileFormat::autotileArrayLength)
      .readOnly("defaultAnimationIndex", &AutotileFormat::defaultAnimationIndex)
      .field("name", &AutotileFormat::name)
      .readOnly("id", &AutotileFormat::id)
      .readOnly("tilesAcross", &AutotileFormat::tilesAcross)
      .readOnly("tilesDown", &AutotileFormat::tilesDown)
      .property(
          "animIndex", [](AutotileFormat& f) { return intArray(f.animIndex); },
          [](AutotileFormat&, const runtime::Dynamic&) { runtime::throwText("animIndex is read-only"); })
      .property(
          "animCorners", [](AutotileFormat& f) { return objectArray(f.animCorners); },
          [](AutotileFormat&, const runtime::Dynamic&) { runtime::throwText("animCorners is read-only"); });
}

}  // namespace quorvel::models::scene
