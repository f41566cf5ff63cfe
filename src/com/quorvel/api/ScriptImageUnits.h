// Helpers the image operations share: game units to image pixels under
// the autoscale switch, the scratch rectangle and point handed to the
// kit, colours as scripts pass them by name, and file names and text made
// safe to trace.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "com/quorvel/api/ScriptArgs.h"
#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "kit/geom/Point.h"
#include "runtime/Dynamic.h"

namespace quorvel::api::image_units {

using behavior::Script;

// v · scale truncated toward zero, kept far inside int64 so later sums
// cannot overflow (an image side is at most 16384 pixels anyway).
inline int64_t scaledBy(int64_t v, double scale) {
  constexpr double LIMIT = 1e12;
  const double product = static_cast<double>(v) * scale;
  if (std::isnan(product)) return 0;
  return static_cast<int64_t>(std::clamp(product, -LIMIT, LIMIT));
}

// A position or size of the image API in image pixels.
inline int64_t scaled(int32_t v) {
  return Script::s.imageApiAutoscale ? scaledBy(v, settings::EngineSettings::s.SCALE) : v;
}

// The scratch rectangle and point, filled just before the kit gets them (a
// script may have set them to null).
inline const kit::Rectangle& rectOf(double x, double y, double width, double height) {
  if (!Script::dummyRect) Script::dummyRect = std::make_shared<kit::Rectangle>();
  Script::dummyRect->setTo(x, y, width, height);
  return *Script::dummyRect;
}
inline const kit::Point& pointOf(double x, double y) {
  if (!Script::dummyPoint) Script::dummyPoint = std::make_shared<kit::Point>();
  Script::dummyPoint->setTo(x, y);
  return *Script::dummyPoint;
}

using script_args::colorArg;

using script_args::traceable;

}  // namespace quorvel::api::image_units
