// The orbiting actors (the spacer arrays that drift round the cell): each
// circles a fixed point of the screen at 133 pixels, one degree every 30 ms
// (one turn in 10.8 s of game time), turning with its course so that it
// keeps one side towards the point. The members differ only in the point.
//
// What travels on the circle is the actor's top-left corner; the angle
// counts from straight below the point and grows anticlockwise on the
// screen, and is never wrapped. The attributes are read afresh on every
// step, so a centre or radius written by name applies at the next step;
// the six besides the angle, the centre and the radius are only stored.
//
// Depends on: the script API (tasks, listeners). Does not: react to
// collisions (the level scenes do, keyed on these type ids).
#pragma once

#include <array>

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/ScriptBuilder.h"

namespace scripts::actors {

struct Orbit {
  int typeId;
  double centreX, centreY;
};

// The array's frame stands upright, held at the middle of its left edge, so
// the quarter turn lays it along its course with that edge outward: its
// middle circles (cx, cy + 48) at 117 px. About (512, 136) and (512, 111.5)
// it would cross the membrane, the second over the level's title too; 130
// and 132 circle the highest point below them that keeps every corner
// inside the player's circle (198 px about the screen's centre).
inline constexpr std::array<Orbit, 5> orbits{{
    {52, 497, 191},
    {128, 510, 167},
    {130, 512, 157},
    {132, 512, 157},
    {134, 512, 167},
}};

class OrbitingActor : public quorvel::api::GameActorScript {
 public:
  static constexpr double RADIUS = 133;
  static constexpr double SPEED = 20;
  static constexpr double STEP_MS = 30;

  explicit OrbitingActor(int typeId);

  double _Angle = 0;  // degrees
  double _posX = 0;
  double _poxY = 0;
  double _cx = 0;
  double _cy = 0;
  double _rad = 0;
  double _Speed = 0;
  double _scale = 0;
  ActorArg _angle;
  double _ANGLE = 0;

  void init() override;

  template <class Self>
  static void declare(quorvel::behavior::ScriptBuilder<Self>& c) {
    c.attribute("Angle", &OrbitingActor::_Angle)
        .attribute("posX", &OrbitingActor::_posX)
        .attribute("poxY", &OrbitingActor::_poxY)
        .attribute("cx", &OrbitingActor::_cx)
        .attribute("cy", &OrbitingActor::_cy)
        .attribute("rad", &OrbitingActor::_rad)
        .attribute("Speed", &OrbitingActor::_Speed)
        .attribute("scale", &OrbitingActor::_scale)
        .attribute("angle", &OrbitingActor::_angle)
        .attribute("ANGLE", &OrbitingActor::_ANGLE);
  }

 private:
  const Orbit& orbit_;
};

void registerOrbitingActors();

}  // namespace scripts::actors
