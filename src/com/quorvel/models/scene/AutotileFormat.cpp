/*
 * Turns a table of corner sets, one per neighbour pattern, into two smaller tables: pattern to
 * variant number, and variant number to corner set. The constructor fills both in two passes over
 * the patterns, numbering first and then collecting the corners. Registration by name lets a
 * script replace either table or the count on its own, with checks on what is written; nothing is
 * recomputed from such a write.
 */
#include "com/quorvel/models/scene/AutotileFormat.h"

#include <unordered_map>

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::models::scene {

AutotileFormat::AutotileFormat(std::string name, int32_t id, int32_t tilesAcross, int32_t tilesDown,
                               const std::vector<std::shared_ptr<Corners>>& corners)
    : name(std::move(name)), id(id), tilesAcross(tilesAcross), tilesDown(tilesDown) {
  // A table shorter than PATTERNS reads as null past its end, so short tables and null entries end
  // up under the same null key.
  auto cornersOf = [&](int32_t pattern) {
    return size_t(pattern) < corners.size() ? corners[size_t(pattern)] : nullptr;
  };
  // Keyed by identity: equal-looking corner sets stay distinct variants.
  std::unordered_map<const Corners*, int32_t> variantOf;
  // Both the next free variant number and, after the loop, the number of variants.
  int32_t next = 0;
  animIndex.reserve(PATTERNS);
  for (int32_t pattern = 0; pattern < PATTERNS; ++pattern) {
    // An entry is added only for a corner set not met before; otherwise the existing number comes
    // back. A table starting A, B, A gives the indices 0, 1, 0 and leaves `next` at 2.
    auto [at, added] = variantOf.try_emplace(cornersOf(pattern).get(), next);
    if (added) ++next;
    animIndex.push_back(at->second);
  }
  // The last pattern, 255, has all eight flags set: no neighbour in the grid holds the same tile,
  // or it would have cleared its flag. Its variant is the default.
  defaultAnimationIndex = animIndex[PATTERNS - 1];
  autotileArrayLength = next;
  animCorners.resize(size_t(next));
  // Patterns that share a variant write the same pointer to the same slot, so repeated writes
  // change nothing.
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
  using runtime::Dynamic;
  using runtime::Nulls;
  // A tile of this format makes one variant per count when it is built:
  // more variants than patterns is no format.
  c.checkedProperty<int32_t>(
       "autotileArrayLength", Nulls::refused, [](AutotileFormat& f) { return f.autotileArrayLength; },
       [](AutotileFormat& f, int32_t v) {
         // Both ends are allowed: 0 means no variants, and 256 means every pattern has its own.
         if (v < 0 || v > PATTERNS)
           runtime::throwText("Field autotileArrayLength of " + f.getClass().name() + " wants 0 to " +
                              std::to_string(PATTERNS) + ", not " + std::to_string(v));
         f.autotileArrayLength = v;
       })
      .checkedField("defaultAnimationIndex", &AutotileFormat::defaultAnimationIndex)
      .field("name", &AutotileFormat::name)
      .checkedField("id", &AutotileFormat::id)
      .checkedField("tilesAcross", &AutotileFormat::tilesAcross)
      .checkedField("tilesDown", &AutotileFormat::tilesDown)
      // A pattern past the table's end shows variant 0.
      .property(
          "animIndex", [](AutotileFormat& f) { return intArray(f.animIndex); },
          [](AutotileFormat& f, const Dynamic& v) {
            // Read into a local list first, so an exception on a bad entry leaves the old table
            // whole.
            std::vector<int32_t> index;
            runtime::checkedList<int32_t>(f.getClass(), "animIndex", v, Nulls::refused,
                                          [&index](int32_t variant) { index.push_back(variant); });
            f.animIndex = std::move(index);
          })
      // A variant without corners (null) is drawn as nothing.
      .property(
          "animCorners", [](AutotileFormat& f) { return objectArray(f.animCorners); },
          [](AutotileFormat& f, const Dynamic& v) {
            std::vector<std::shared_ptr<Corners>> corners;
            // The entries are taken as plain values and converted one by one because the two null
            // rules differ: the list itself may not be null, while a single entry may.
            runtime::checkedList<Dynamic>(f.getClass(), "animCorners", v, Nulls::refused, [&](const Dynamic& entry) {
              corners.push_back(
                  runtime::checkedValue<std::shared_ptr<Corners>>(f.getClass(), "animCorners", entry, Nulls::allowed));
            });
            f.animCorners = std::move(corners);
          });
}

}  // namespace quorvel::models::scene
