// EngineSettings: the few engine-wide values that models, readers and tiles
// need, kept below the engine so that none of them includes Engine.h.
//
// The main sprite writes the asset scale and its folder when it computes the
// screen, the engine writes the physics switch and the pause flag; models
// read them. `Engine` registers these values under its own names (SCALE,
// IMG_BASE, NO_PHYSICS, paused, physicsScale, tileUpdated), so scripts and
// C++ see one value.
//
// Depends on: nothing. Does not: compute the scale (the main sprite does) or
// reset itself on its own (the engine's reset does).
#pragma once

#include <string>

namespace quorvel::settings {

struct EngineSettingsValues {
  double SCALE = 1.0;          // asset and screen scale factor: 1, 1.5, 2, 3 or 4
  std::string IMG_BASE;        // asset-scale folder name: "1x" ... "4x"
  bool NO_PHYSICS = false;     // no physics world
  bool paused = false;         // the game is paused
  double physicsScale = 10.0;  // pixels per physics metre
  bool tileUpdated = false;    // an animated tile changed frame since the last draw
};

struct EngineSettings {
  static inline EngineSettingsValues s{};
  static void resetStatics() { s = {}; }

  // "assets/graphics/<IMG_BASE>/<file>": where every scaled image lives.
  static std::string graphicsPath(const std::string& file);
  static double toPixelUnits(double value) { return value * s.physicsScale; }
  static double toPhysicalUnits(double value) { return value / s.physicsScale; }
};

}  // namespace quorvel::settings
