// Start-up of the helpers: registers the colour, maths, text and
// convex-decomposition helpers by name, and the helpers' class-wide values
// with the restart registry.
//
// Depends on: the helper classes. Does not: compute anything.
#pragma once

namespace quorvel::utils {

void startup();

}  // namespace quorvel::utils
