/*
 * Moves an actor round a fixed point with two callbacks that share _Angle. The periodic task
 * advances the angle and turns the image; the update listener works out the position from the
 * angle, so nothing accumulates in the position itself.
 */
#include "scripts/actors/OrbitingActors.h"

#include <cmath>

#include "com/quorvel/api/ListenerBodies.h"
#include "com/quorvel/models/actor/Actor.h"
#include "scripts/common/ActorEventsFamily.h"
#include "scripts/common/Angles.h"

namespace scripts::actors {

OrbitingActor::OrbitingActor(int typeId) : orbit_(memberRow(orbits, typeId)) {}

void OrbitingActor::init() {
  _cx = orbit_.centreX;
  _cy = orbit_.centreY;
  _rad = RADIUS;
  _Speed = SPEED;
  _Angle = 1;
  // A quarter turn anticlockwise, so that the course and the actor turn
  // together from here on.
  actor->rotate(-90 * RADIANS_PER_DEGREE);
  runPeriodically(STEP_MS,
                  bound(*this,
                        [](OrbitingActor& self, runtime::Args) {
                          // This step and the rotation below must stay equal and opposite, or the
                          // image drifts out of line with its course.
                          self._Angle += 1;
                          self.actor->rotate(-1 * RADIANS_PER_DEGREE);
                        }),
                  actor);
  addWhenUpdatedListener(nullptr, bound(*this, [](OrbitingActor& self, runtime::Args) {
                           const double angle = self._Angle * RADIANS_PER_DEGREE;
                           // Sine goes with x and cosine with y, so 0 degrees is below the centre
                           // and 90 to its right: about (510, 167) with radius 133, 90 degrees
                           // gives (643, 167).
                           self.actor->setX(self._cx + std::sin(angle) * self._rad);
                           self.actor->setY(self._cy + std::cos(angle) * self._rad);
                         }));
}

void registerOrbitingActors() { registerFamily<OrbitingActor, orbits>(); }

}  // namespace scripts::actors
