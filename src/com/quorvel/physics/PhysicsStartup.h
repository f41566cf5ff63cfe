// Start-up of the physics rules and the collision masks: registers their
// classes by name and the masks' class-wide pool with the restart registry.
//
// Depends on: the physics and collision classes. Does not: make a world.
#pragma once

namespace quorvel::physics {

void startup();

}  // namespace quorvel::physics
