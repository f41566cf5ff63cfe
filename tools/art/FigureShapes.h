// Where the figures the art tool draws are solid, in frame pixels: the
// painters place their parts by these, and the content check reads them to
// see whether one figure drawn over another hides a part of it only in part
// (a face whose eyes peek out from behind the figure in front).
// Plain geometry: no cairo, no content files.
#pragma once

#include <algorithm>
#include <vector>

namespace art::shapes {

struct Disc {
    double x, y, r;
    bool holds(double px, double py) const { return (px - x) * (px - x) + (py - y) * (py - y) <= r * r; }
};

// The cell (a rounded rod of half-sizes rx, ry about (cx, cy)): its two eyes.
inline std::vector<Disc> cellEyes(double cx, double cy, double rx, double ry) {
    const double r = std::min(rx, ry);
    return {{cx - r * 0.35, cy - r * 0.15, r * 0.16}, {cx + r * 0.35, cy - r * 0.15, r * 0.16}};
}

// The defender, in its own units (69 units are `size` pixels): two lobes and
// a rounded body between them.
constexpr double kDefenderUnits = 69.0;
constexpr double kLobeX = 13, kLobeY = 6, kLobeRadius = 17;
constexpr double kBodyLeft = -17, kBodyTop = -10, kBodySize = 34, kBodyCorner = 14;

// Whether the defender of `size` pixels centred on (cx, cy) is solid at (px, py).
inline bool defenderHolds(double cx, double cy, double size, double px, double py) {
    const double s = size / kDefenderUnits, x = (px - cx) / s, y = (py - cy) / s;
    if (Disc{-kLobeX, kLobeY, kLobeRadius}.holds(x, y) || Disc{kLobeX, kLobeY, kLobeRadius}.holds(x, y)) return true;
    const double x0 = kBodyLeft, y0 = kBodyTop, x1 = x0 + kBodySize, y1 = y0 + kBodySize, k = kBodyCorner;
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    const double nx = std::clamp(x, x0 + k, x1 - k), ny = std::clamp(y, y0 + k, y1 - k);
    return Disc{nx, ny, k}.holds(x, y);
}

}  // namespace art::shapes
