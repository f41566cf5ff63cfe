// The convex decomposition fuzz target's input and checks, shared by the
// fuzz target and the test that replays its seed corpus.
//
// Input: one mode byte, then points as (x, y) pairs. Mode bit 0 clear: each
// coordinate is a 16-bit little-endian signed integer (whole pixels, as
// scene outlines are); set: a 64-bit little-endian double (any value: NaN,
// infinities, huge and tiny ones). Mode bits 1-2 pick the pixels-to-physics
// divisor the pieces are converted with (1, 10, 1000 or 0.001). Trailing
// bytes that make no whole pair are ignored.
//
// Checks: the outline decomposes without fault; every piece has three or
// more finite points; for whole-number outlines the pieces' areas add up to
// the outline's (they cover it without overlap); every polygon the splitter
// makes of a piece is one fitsPhysicsPolygon accepts, within the library's
// vertex limit, and the library builds it.
#pragma once

#include <box2d/b2_polygon_shape.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "com/quorvel/physics/PolygonFit.h"
#include "com/quorvel/utils/PolyDecompBayazit.h"

namespace fuzz {

struct PolyDecompInput {
  quorvel::utils::PolyDecompBayazit::Outline points;
  double divisor = 1;
  bool wholeNumbers = true;
};

inline PolyDecompInput readPolyDecompInput(const uint8_t* data, size_t size) {
  PolyDecompInput in;
  if (size == 0) return in;
  const uint8_t mode = data[0];
  static const double divisors[] = {1, 10, 1000, 0.001};
  in.divisor = divisors[(mode >> 1) & 3];
  in.wholeNumbers = (mode & 1) == 0;
  const size_t width = in.wholeNumbers ? 2 : 8;
  const auto read = [&](const uint8_t* p) -> double {
    if (width == 2) return double(int16_t(uint16_t(p[0] | (p[1] << 8))));
    uint64_t bits = 0;
    for (int k = 7; k >= 0; --k) bits = (bits << 8) | p[k];
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  };
  for (size_t at = 1; at + 2 * width <= size; at += 2 * width)
    in.points.push_back({read(data + at), read(data + at + width)});
  return in;
}

inline double outlineArea(const quorvel::utils::PolyDecompBayazit::Outline& p) {
  double sum = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const auto &a = p[i], &b = p[(i + 1) % p.size()];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum / 2;
}

// The first fault found, or "" when there is none.
inline std::string checkPolyDecomp(const PolyDecompInput& in) {
  using quorvel::utils::PolyDecompBayazit;
  const auto pieces = PolyDecompBayazit(in.points).convexPieces();
  double sum = 0;
  for (const auto& piece : pieces) {
    if (piece.size() < 3) return "a piece of fewer than three points";
    for (const auto& p : piece)
      if (!std::isfinite(p.x) || !std::isfinite(p.y)) return "a piece with a point that is not finite";
    sum += outlineArea(piece);
    std::vector<b2Vec2> vertices;
    for (const auto& p : piece) vertices.emplace_back(float(p.x / in.divisor), float(p.y / in.divisor));
    for (const auto& polygon : quorvel::physics::splitForPhysics(vertices)) {
      if (polygon.size() > size_t(b2_maxPolygonVertices)) return "a polygon above the vertex limit";
      if (!quorvel::physics::fitsPhysicsPolygon(polygon)) return "a polygon the physics library refuses";
      b2PolygonShape shape;
      shape.Set(polygon.data(), int32(polygon.size()));
      if (shape.m_count < 3) return "the physics library built no polygon";
    }
  }
  if (in.wholeNumbers && !pieces.empty()) {
    const double whole = std::fabs(outlineArea(in.points));
    if (std::fabs(sum - whole) > 1e-9 * whole + 1e-9)
      return "the pieces cover " + std::to_string(sum) + " of an outline of area " + std::to_string(whole);
  }
  return "";
}

}  // namespace fuzz
