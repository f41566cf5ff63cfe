// What the background models share in their by-name descriptions: the
// conversions of their lists to and from dynamic arrays, and the two
// operations of the Background interface. Included only by their sources.
//
// Depends on: runtime, the kit's graphics and bitmap data. Does not: hold
// state.
#pragma once

#include <vector>

#include "kit/display/BitmapData.h"
#include "kit/display/Graphics.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::models::background {

// A list of numbers from a script or data value; null is an empty list.
inline std::vector<int32_t> intsFromDynamic(const runtime::Dynamic& v) {
  std::vector<int32_t> out;
  if (v.isNull()) return out;
  for (const auto& item : v.asArray().items) out.push_back(item.toInt());
  return out;
}

inline runtime::Dynamic intsToDynamic(const std::vector<int32_t>& values) {
  auto out = std::make_shared<runtime::DynArray>();
  for (int32_t value : values) out->items.emplace_back(value);
  return runtime::Dynamic(std::move(out));
}

// Frames as scripts see them; null before the frames were first made.
inline runtime::Dynamic imagesToDynamic(const std::vector<kit::BitmapDataPtr>& images, bool made) {
  if (!made) return runtime::Dynamic();
  auto out = std::make_shared<runtime::DynArray>();
  for (const auto& image : images) out->items.emplace_back(image);
  return runtime::Dynamic(std::move(out));
}

inline std::vector<kit::BitmapDataPtr> imagesFromDynamic(const runtime::Dynamic& v) {
  std::vector<kit::BitmapDataPtr> out;
  if (v.isNull()) return out;
  for (const auto& item : v.asArray().items) out.push_back(runtime::Convert<kit::BitmapDataPtr>::from(item));
  return out;
}

// update() and draw(graphics, x, y, width, height) by name; drawing into no
// graphics is a null-reference error, as for any null object.
template <class Self>
void describeBackground(runtime::ClassBuilder<Self>& c) {
  c.method("update", &Self::update).rawMethod("draw", [](Self& self, runtime::Args a) {
    auto arg = [&](size_t i) { return i < a.size() ? a[i] : runtime::Dynamic(); };
    auto graphics = runtime::Convert<kit::GraphicsPtr>::from(arg(0));
    if (!graphics) runtime::throwNullReference();
    self.draw(*graphics, arg(1).toInt(), arg(2).toInt(), arg(3).toInt(), arg(4).toInt());
    return runtime::Dynamic();
  });
}

}  // namespace quorvel::models::background
