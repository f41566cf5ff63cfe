// FragmentPrograms: the GLSL 1.20 fragment programs of the fixed effects,
// compiled with the pass's vertex program. Each reads `vTexCoord` and the
// pass texture `uImage0`; some read `uResolution` (the stage size) and
// `uTime` (the pass time in ms). The constants are the effects' own.
//
// Depends on: nothing. Does not: compile anything.
#pragma once

namespace quorvel::graphics::shaders::programs {

extern const char* const TINT;
extern const char* const SHARPEN;
extern const char* const SEPIA;
extern const char* const SCANLINE;
extern const char* const INVERT;
extern const char* const HUE;
extern const char* const GRAYSCALE;
extern const char* const GRAIN;
extern const char* const CSB;
extern const char* const BLUR;
extern const char* const BLOOM;

}  // namespace quorvel::graphics::shaders::programs
