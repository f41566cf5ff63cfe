// The actor's layer moves, called by name as scripts call them, through the
// test engine's layer stack: where the actor ends up, what a HUD actor
// refuses, what kinds of layer are passed over, and the round trip onto the
// HUD and back.
#include "com/quorvel/models/actor/Actor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/actor/ActorEngine.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/models/scene/layers/BackgroundLayer.h"
#include "com/quorvel/models/scene/layers/RegularLayer.h"
#include "com/quorvel/physics/B2Body.h"
#include "runtime/Object.h"
#include "support/ActorTestEngine.h"
#include "support/ErrorText.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::models::Actor;
using quorvel::models::ActorPtr;
using quorvel::models::ActorSetup;
using runtime::Dynamic;
using testing_support::errorOf;

class ActorLayerMoves : public testing_support::GameDataTest {
 protected:
  // The raw engine pointer given to the actor stays good for the whole test, as the engine is a
  // member of the fixture.
  ActorPtr make(int32_t layerID, int32_t mode = Actor::SIMPLE_PHYSICS) {
    ActorSetup s;
    s.engine = &engine;
    s.ID = 8;
    s.groupID = 3;
    s.layerID = layerID;
    s.physicsMode = mode;
    return Actor::create(s);
  }
  // The layer the actor is on, by its ID; -2 for none.
  static int32_t layerOf(const Actor& a) { return a.identity.layer ? a.identity.layer->ID : -2; }
  // True when `layer` holds the actor and no other layer does, so a move that adds the actor to
  // its new layer without taking it off the old one is caught. identity.layer cannot show this, as
  // it names one layer whatever the containers hold.
  bool onlyOn(const ActorPtr& a, const quorvel::test::ActorTestEngine::LayerPtr& layer) {
    for (auto& l : engine.layers)
      if (l != layer && l->actorContainer->contains(a)) return false;
    if (engine.hud != layer && engine.hud->actorContainer->contains(a)) return false;
    return layer->actorContainer->contains(a);
  }

  testing_support::TraceCapture traces;
  quorvel::test::ActorTestEngine engine;
};

TEST_F(ActorLayerMoves, EachMoveTakesTheActorToItsLayerOfTheStack) {
  struct Case {
    const char* operation;
    int32_t from;
    int32_t to;
  };
  // The stack has the layers 0 to 2. A step past either end leaves the actor where it is, as from
  // 2 forward or from 0 backward. Moves to an end differ from single steps when they start two
  // layers away: from 2, sendToBack ends on 0 but sendBackward on 1.
  const std::vector<Case> cases = {
      {"bringForward", 0, 1}, {"bringForward", 2, 2}, {"sendBackward", 2, 1}, {"sendBackward", 0, 0},
      {"bringToFront", 0, 2}, {"bringToFront", 2, 2}, {"sendToBack", 2, 0},   {"sendToBack", 1, 0},
  };
  for (const auto& c : cases) {
    auto a = make(c.from);
    a->callMethod(c.operation, {});
    EXPECT_EQ(layerOf(*a), c.to) << c.operation << " from layer " << c.from;
    EXPECT_TRUE(onlyOn(a, engine.layers[size_t(c.to)])) << c.operation << " from layer " << c.from;
    EXPECT_FALSE(a->core.isHUD) << c.operation;
  }
}

TEST_F(ActorLayerMoves, MovingToALayerPutsTheActorInFrontOfThatLayersActors) {
  // The resident is there first and must keep index 0, while the newcomer must get the last index.
  // This shows that the move appends the actor and does not put it before those already there.
  auto resident = make(0);
  auto a = make(2);
  a->callMethod("moveToLayer", std::vector<Dynamic>{Dynamic(engine.layers[0])});
  EXPECT_EQ(a->identity.layer, engine.layers[0]);
  EXPECT_TRUE(onlyOn(a, engine.layers[0]));
  const auto& container = *engine.layers[0]->actorContainer;
  EXPECT_EQ(container.getChildIndex(a), container.numChildren() - 1);
  EXPECT_EQ(container.getChildIndex(resident), 0);
}

TEST_F(ActorLayerMoves, OnlyAnActorLayerIsATargetOfMoveToLayer) {
  // Starting on layer 1 makes the bad targets 0 and "Layer 0" telling: were either taken for the
  // layer it names, the actor would end on layer 0.
  auto a = make(1);
  const std::vector<std::pair<const char*, Dynamic>> others = {
      {"a plain layer of the stack", Dynamic(std::make_shared<quorvel::models::scene::layers::RegularLayer>(
                                         5, "Plain", 0, 1.0, 1.0, 1.0, kit::BlendMode::Normal))},
      {"a background layer", Dynamic(std::make_shared<quorvel::models::scene::layers::BackgroundLayer>(
                                 6, "Sky", 0, 1.0, 1.0, 1.0, kit::BlendMode::Normal, 424242, false))},
      {"another object", Dynamic(std::make_shared<runtime::Object>())},
      {"a layer ID", Dynamic(0)},
      {"a layer name", Dynamic("Layer 0")},
      {"null", Dynamic()},
  };
  for (const auto& [what, target] : others) {
    // The engine's count is compared as well as the layer, since a move onto the layer the actor
    // is already on would leave identity.layer the same.
    const int movesBefore = engine.layerMoves;
    EXPECT_NO_THROW(a->callMethod("moveToLayer", std::vector<Dynamic>{target})) << what;
    EXPECT_EQ(a->identity.layer, engine.layers[1]) << what;
    EXPECT_EQ(engine.layerMoves, movesBefore) << what << " reached the engine";
  }
}

TEST_F(ActorLayerMoves, AnActorOnTheHUDRefusesEveryMoveButLeavingIt) {
  auto a = make(1);
  a->anchorToScreen();
  ASSERT_TRUE(a->core.isHUD);
  // The refusal holds for anchorToScreen too: anchoring a second time must not write the HUD over
  // cachedLayer, which would lose the layer to go back to. The check after the loop sees that it
  // is still layer 1.
  const std::vector<std::pair<const char*, std::vector<Dynamic>>> moves = {
      {"moveToLayer", {Dynamic(engine.layers[0])}},
      {"bringForward", {}},
      {"bringToFront", {}},
      {"sendBackward", {}},
      {"sendToBack", {}},
      {"anchorToScreen", {}},
  };
  for (const auto& [operation, args] : moves) {
    const int movesBefore = engine.layerMoves;
    a->callMethod(operation, args);
    EXPECT_EQ(a->identity.layer, engine.hud) << operation;
    EXPECT_EQ(engine.layerMoves, movesBefore) << operation << " reached the engine";
  }
  EXPECT_EQ(a->identity.cachedLayer, engine.layers[1]) << "the way back is kept";
}

TEST_F(ActorLayerMoves, AnchoringToTheScreenAndBackRestoresTheLayerAndTheBodysActivity) {
  // Both settings are needed. The HUD makes the body always active either way, so the run with
  // false shows that leaving takes this back, and the run with true shows that leaving does not
  // switch off what the actor had asked for.
  for (const bool alwaysSimulate : {false, true}) {
    auto a = make(1, Actor::NORMAL_PHYSICS);
    ASSERT_TRUE(a->core.body);
    if (alwaysSimulate) a->makeAlwaysSimulate(true);
    // Cleared first, so that finding it true afterwards shows that the call set it. The same is
    // done before the way back.
    a->core.updateMatrix = false;

    a->callMethod("anchorToScreen", {});
    EXPECT_TRUE(a->core.isHUD);
    EXPECT_EQ(a->identity.layer, engine.hud);
    EXPECT_TRUE(onlyOn(a, engine.hud));
    EXPECT_EQ(a->identity.cachedLayer, engine.layers[1]);
    EXPECT_TRUE(a->core.body->isAlwaysActive()) << "a HUD actor is simulated off screen too";
    EXPECT_TRUE(a->core.updateMatrix) << "the HUD does not scroll with the camera";

    a->core.updateMatrix = false;
    a->callMethod("unanchorFromScreen", {});
    EXPECT_FALSE(a->core.isHUD);
    EXPECT_EQ(a->identity.layer, engine.layers[1]);
    EXPECT_TRUE(onlyOn(a, engine.layers[1]));
    EXPECT_FALSE(a->identity.cachedLayer);
    EXPECT_EQ(a->core.body->isAlwaysActive(), alwaysSimulate) << "back to the actor's own setting";
    EXPECT_TRUE(a->core.updateMatrix);
  }
}

TEST_F(ActorLayerMoves, LeavingTheHUDIsNothingForAnActorNotOnIt) {
  auto a = make(2);
  // The actor was not anchored and so has no way back to take; the call must end before it reaches
  // the engine.
  const int movesBefore = engine.layerMoves;
  a->callMethod("unanchorFromScreen", {});
  EXPECT_EQ(a->identity.layer, engine.layers[2]);
  EXPECT_EQ(engine.layerMoves, movesBefore);
}

TEST_F(ActorLayerMoves, AnActorWithoutAnEngineOfItsOwnMovesInTheCurrentOneOrReportsThatThereIsNone) {
  auto a = make(0);
  a->core.engine = nullptr;
  a->bringForward();
  EXPECT_EQ(a->identity.layer, engine.layers[1]) << "the current engine moved it";

  // The current engine is taken away for this one call and put back before the checks. errorOf
  // hands the error back as text, so the line that restores the engine is still reached.
  quorvel::models::ActorEngine::setCurrent(nullptr);
  const std::string error = errorOf([&] { a->sendToBack(); });
  quorvel::models::ActorEngine::setCurrent(&engine);
  EXPECT_EQ(error, "Actor Unknown (8).sendToBack: no engine to move the actor in");
  EXPECT_EQ(a->identity.layer, engine.layers[1]);
}

}  // namespace
