// The per-step update advances the current animation only when asked to,
// as the engine's placement of a new actor does not.
#include <gtest/gtest.h>

#include "ActorAnimFixture.h"

namespace {

using actor_anim::ActorAnimTest;
using quorvel::models::Actor;

using ActorUpdateAnimation = ActorAnimTest;

TEST_F(ActorUpdateAnimation, AdvancesTheAnimationOnlyWithTheFlag) {
  addModel(0, "walk", {32, 16, 16, 8});
  auto a = actorWith(Actor::MINIMAL_PHYSICS);
  a->switchAnimation("walk");
  a->core.xSpeed = 10;
  const double x = a->core.realX;
  a->internalUpdate(150, false);
  EXPECT_EQ(a->core.currAnimation->getCurrentFrame(), 0);
  EXPECT_DOUBLE_EQ(a->core.currAnimation->timer, 0);
  EXPECT_DOUBLE_EQ(a->core.realX, x + 15) << "the position is still synced";

  a->internalUpdate(150, true);
  EXPECT_EQ(a->core.currAnimation->getCurrentFrame(), 1);
  EXPECT_DOUBLE_EQ(a->core.currAnimation->timer, 50);
}

}  // namespace
