// The loop's work on the actors and the physics world: the world step, the
// actors' updates, culling and leave-screen recycling, dead actors removed
// after the steps, and drawing listeners on their layer's overlay.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineActorsFixture.h"
#include "com/quorvel/graphics/G.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/models/scene/TileLayer.h"
#include "com/quorvel/physics/B2DebugDraw.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "kit/display/Graphics.h"
#include "kit/display/Tilemap.h"

namespace {

using engine_testing::EngineActorsTest;
using quorvel::engine::Engine;
using quorvel::models::Actor;
using runtime::Dynamic;

// Runs the engine's loop with a hand-set clock and checks what each step does to actors, bodies
// and drawing. A step takes 10 ms and runs only while more than 10 ms are waiting, so frame(11)
// gives one step, frame(21) two and frame(101) ten, each leaving 1 ms over. Listeners put on
// actors or on the engine report what happened inside a frame, and the drawing tests call
// mainLoop.draw() directly, without stepping.
class EngineLoopActorsTest : public EngineActorsTest {
 protected:
  // Counts the actor's own updates.
  static void countUpdates(const ActorPtr& a, int& updates) {
    a->listeners.whenUpdatedListeners.asArray().items.push_back(Dynamic::function([&updates](runtime::Args) {
      ++updates;
      return Dynamic();
    }));
  }
};

TEST_F(EngineLoopActorsTest, ABodyFallsAsTheLoopSteps) {
  world->world().SetGravity(b2Vec2(0, 10));
  auto a = engine->actors.createActorOfType(bodyType(), 100, 100, -1);
  const double startY = a->getY(false);
  frame(101);  // ten steps
  const double afterTen = a->getY(false);
  EXPECT_GT(afterTen, startY);
  // The 1 ms left over makes this 101 ms again, so both stretches are ten steps long and their
  // distances can be compared.
  frame(100);
  EXPECT_GT(a->getY(false) - afterTen, afterTen - startY);  // it speeds up
  EXPECT_TRUE(libraryBody(a)->IsEnabled());                 // on screen, the world keeps it
}

TEST_F(EngineLoopActorsTest, WithoutPhysicsTheWorldDoesNotStepAndItsScreenBoxStays) {
  world->world().SetGravity(b2Vec2(0, 10));
  auto a = engine->actors.createActorOfType(bodyType(), 100, 100, -1);
  // The position is copied from the library's body itself, so the check does not depend on how the
  // actor reports its place.
  const b2Vec2 before = libraryBody(a)->GetPosition();
  // These bounds match no view, so a frame that refreshed the screen box would be noticed.
  world->setScreenBounds(1, 2, 3, 4);
  quorvel::settings::EngineSettings::s.NO_PHYSICS = true;
  frame(101);
  EXPECT_EQ(libraryBody(a)->GetPosition().y, before.y);
  EXPECT_EQ(world->getScreenBounds().lowerBound.x, 1);
  EXPECT_EQ(world->getScreenBounds().upperBound.y, 4);
}

TEST_F(EngineLoopActorsTest, WithDebugDrawingEachStepRedrawsTheWorldInPlaceOfTheLastPicture) {
  auto drawer = std::make_shared<quorvel::physics::B2DebugDraw>(engine->debugLayer, 3.0, 10.0, 0.0, b2Draw::e_shapeBit);
  world->setDebugDraw(drawer);
  auto a = engine->actors.createActorOfType(bodyType(), 100, 100, -1);
  // A reference, so the later checks see the picture as it is after each frame.
  const auto& picture = *engine->debugLayer->graphics;
  frame(11);
  EXPECT_TRUE(picture.empty()) << "debug drawing is off";

  Engine::s.DEBUG_DRAW = true;
  frame(11);
  ASSERT_FALSE(picture.empty());
  EXPECT_LT(picture.bounds().x, 200);
  // bounds() covers everything drawn, so its left edge would stay below 200 if the shape near x =
  // 100 were still in the picture.
  a->setXY(600, 100);
  frame(11);
  EXPECT_GT(picture.bounds().x, 500) << "the picture at the old place is gone";
  Engine::s.DEBUG_DRAW = false;
  world->setDebugDraw(nullptr);
}

TEST_F(EngineLoopActorsTest, TheWorldsScreenBoxFollowsTheViewWidenedByThePadding) {
  // A world unit is 10 pixels here. The padding counts on both sides, so the box is (1024 + 50 +
  // 50) / 10 = 112.4 wide and (520 + 20 + 20) / 10 = 56 high, starting from the padded camera
  // corner.
  quorvel::engine::EngineScreen::screen.cameraX = 200;
  quorvel::engine::EngineScreen::screen.cameraY = 100;
  quorvel::engine::EngineScreen::screen.paddingLeft = quorvel::engine::EngineScreen::screen.paddingRight = 50;
  quorvel::engine::EngineScreen::screen.paddingTop = quorvel::engine::EngineScreen::screen.paddingBottom = 20;
  frame(11);
  const auto& box = world->getScreenBounds();
  EXPECT_FLOAT_EQ(box.lowerBound.x, 15);  // (200 - 50) / 10
  EXPECT_FLOAT_EQ(box.lowerBound.y, 8);   // (100 - 20) / 10
  EXPECT_FLOAT_EQ(box.upperBound.x, 15 + 112.4f);
  EXPECT_FLOAT_EQ(box.upperBound.y, 8 + 56);
}

TEST_F(EngineLoopActorsTest, ABodyLeavingTheViewIsRecycledWithItsBodyDisabledInTheWorld) {
  auto leaving = engine->actors.createActorOfType(bodyType(), 100, 100, -1);
  auto staying = engine->actors.createActorOfType(bodyType(), 200, 100, -1);
  leaving->flags.killLeaveScreen = true;
  staying->flags.killLeaveScreen = true;
  // The first frame shows that the flag alone recycles nothing while the actor is in view. Only
  // then is one actor moved far beyond the 1024-pixel stage.
  frame(11);
  EXPECT_FALSE(leaving->recycled);

  leaving->setXY(3000, 100);
  frame(11);
  EXPECT_TRUE(leaving->recycled);
  EXPECT_EQ(engine->actors.getActor(leaving->ID), nullptr);
  b2Body* body = libraryBody(leaving);
  ASSERT_TRUE(body);
  EXPECT_FALSE(body->IsEnabled());
  EXPECT_FALSE(staying->recycled);
  EXPECT_TRUE(libraryBody(staying)->IsEnabled());
  // It is still the world's body, ready for reuse.
  bool inWorld = false;
  // Walks the world's linked body list, since a disabled body stays in it while a destroyed one
  // would be gone.
  for (b2Body* b = world->world().GetBodyList(); b; b = b->GetNext()) inWorld = inWorld || b == body;
  EXPECT_TRUE(inWorld);
}

// One row of the culling table: how the actor is made and placed, then whether its own updates ran
// and whether it was recycled after one step.
struct CullCase {
  const char* name;
  bool withBody;
  bool killLeaveScreen;
  bool alwaysSimulate;
  bool inView;
  bool updated;
  bool recycled;
};

TEST_F(EngineLoopActorsTest, ActorsOutOfViewAreCulledOrRecycledAsTheyAsk) {
  // Out of view, an actor is skipped unless it is always simulated, and recycled if it is to be
  // killed on leaving. The last row sets both for a simple actor: recycling wins, and it gets no
  // update.
  const std::vector<CullCase> cases = {
      {"body in view", true, false, false, true, true, false},
      {"body out of view", true, false, false, false, false, false},
      {"body out of view, always simulated", true, false, true, false, true, false},
      {"body out of view, killed leaving", true, true, false, false, false, true},
      {"simple in view", false, false, false, true, true, false},
      {"simple out of view", false, false, false, false, false, false},
      {"simple out of view, always simulated", false, false, true, false, true, false},
      {"simple in view, killed leaving", false, true, false, true, true, false},
      {"simple out of view, killed leaving", false, true, true, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto a = engine->actors.createActorOfType(c.withBody ? bodyType() : phage(), c.inView ? 100 : 3000, 100, -1);
    int updates = 0;
    countUpdates(a, updates);
    if (c.alwaysSimulate) a->makeAlwaysSimulate();
    a->flags.killLeaveScreen = c.killLeaveScreen;
    frame(11);
    EXPECT_EQ(updates > 0, c.updated);
    EXPECT_EQ(a->recycled, c.recycled);
    EXPECT_EQ(a->screen.isOnScreenCache, c.inView);
    // Removed before the next case, so that no actor with a listener on this pass's counter is
    // left in the loop.
    engine->actors.removeActor(a);
  }
}

TEST_F(EngineLoopActorsTest, DeadActorsStopHandlingCollisionsAndAreRemovedAfterTheSteps) {
  auto a = engine->actors.createActorOfType(phage(), 100, 100, -1);
  // The actor marks itself dead during its first update, in the middle of a frame that still has a
  // step to run.
  a->listeners.whenUpdatedListeners.asArray().items.push_back(Dynamic::function([a](runtime::Args) {
    a->core.dead = true;
    return Dynamic();
  }));
  bool handledAtStepEnd = true;
  engine->listeners.whenUpdatedListeners = listOf([&](runtime::Args) {
    // The next step's updated listeners run before its actors.
    handledAtStepEnd = a->core.handlesCollisions;
  });
  // The engine's listener overwrites the flag at each step, so the value left is from the second
  // step, after the first one's actors have run. Removal has to wait until both are done.
  frame(21);  // two steps
  EXPECT_FALSE(handledAtStepEnd);
  EXPECT_TRUE(a->core.destroyed);
  EXPECT_EQ(engine->actors.getActor(a->ID), nullptr);
}

TEST_F(EngineLoopActorsTest, ActorsWithDrawingListenersDrawOnTheirLayersOverlay) {
  auto layer =
      std::make_shared<quorvel::models::scene::Layer>(0, "Front", 0, 1.0, 1.0, 1.0, kit::BlendMode::Normal, nullptr);
  auto a = engine->actors.createActorOfType(phage(), 30, 40, -1);
  auto elsewhere = engine->actors.createActorOfType(phage(), 0, 0, -1);  // no layer: never drawn
  engine->layerStack.moveActorToLayer(*a, layer);
  std::vector<std::string> seen;
  auto drawing = [&](const char* who) {
    // The checks compare with the first actor whoever is drawing, so a call for the actor without
    // a layer would fail them as well as add to the list.
    return listOf([&seen, who, layer, a](runtime::Args args) {
      seen.push_back(who);
      auto g = args[0].as<quorvel::graphics::G>();
      EXPECT_EQ(g->graphics, layer->overlay->graphics);
      EXPECT_TRUE(g->drawActor);
      EXPECT_EQ(g->actor, a);
      EXPECT_DOUBLE_EQ(g->x, a->colX * g->scaleX);
      EXPECT_DOUBLE_EQ(g->y, a->colY * g->scaleY);
      EXPECT_DOUBLE_EQ(g->alpha, 1.0);
    });
  };
  a->listeners.whenDrawingListeners = drawing("actor");
  elsewhere->listeners.whenDrawingListeners = drawing("elsewhere");
  // The engine's own drawing listeners run after the actors' and get a drawing object that is not
  // set to draw an actor.
  engine->listeners.whenDrawingListeners = listOf([&](runtime::Args args) {
    seen.push_back("engine");
    EXPECT_FALSE(args[0].as<quorvel::graphics::G>()->drawActor);
  });
  engine->mainLoop.draw();
  EXPECT_EQ(seen, (std::vector<std::string>{"actor", "engine"}));
  // The layer was never inserted into the engine's stack, so dropping the stack would not part it
  // from the actor.
  engine->layerStack.removeActorFromLayer(*a, layer);
}

}  // namespace

namespace {

TEST_F(EngineLoopActorsTest, DrawingClearsEveryOverlayAndRedrawsTheTilesOfLayersWhoseViewChanged) {
  // Each layer's tilemap holds one stale tile; a redraw of its empty grid
  // takes it away.
  auto layerWithStaleTile = [](int32_t id, const char* name) {
    auto tiles = std::make_shared<quorvel::models::scene::TileLayer>(id, 16, 16, 4, 4);
    auto map = std::make_shared<kit::Tilemap>(64, 64);
    map->addTile(std::make_shared<kit::Tile>());
    // The tilemap is put in directly, so noTiles has to be turned off by hand as well.
    tiles->tilemaps[nullptr] = map;
    tiles->noTiles = false;
    auto layer =
        std::make_shared<quorvel::models::scene::Layer>(id, name, id, 1.0, 1.0, 1.0, kit::BlendMode::Normal, tiles);
    // Something is drawn on the overlay first, so finding it empty later proves that draw()
    // cleared it.
    layer->overlay->graphics->beginFill(0xff0000, 1);
    layer->overlay->graphics->drawRect(0, 0, 4, 4);
    return layer;
  };
  auto staleTiles = [](const std::shared_ptr<quorvel::models::scene::Layer>& layer) {
    return layer->tiles->tilemaps.at(nullptr)->numTiles();
  };
  // The scene's own layers come back at the end, for its clean-up.
  const auto sceneLayers = engine->layerStack.interactiveLayers;
  struct Case {
    bool tileUpdated;
    int movedStale, stillStale;
  };
  // Without tileUpdated only the layer whose camera moved is redrawn, leaving the other its stale
  // tile; with it both are. New layers are made for each case because a redraw uses up the stale
  // tile.
  for (const Case& c : {Case{false, 0, 1}, Case{true, 0, 0}}) {
    SCOPED_TRACE(c.tileUpdated);
    auto moved = layerWithStaleTile(0, "Moved"), still = layerWithStaleTile(1, "Still");
    moved->cameraMoved = true;
    still->cameraMoved = false;
    engine->layerStack.interactiveLayers = {moved, still};
    quorvel::settings::EngineSettings::s.tileUpdated = c.tileUpdated;
    engine->mainLoop.draw();
    EXPECT_EQ(staleTiles(moved), c.movedStale);
    EXPECT_EQ(staleTiles(still), c.stillStale);
    // Both signals are used up by the draw; left on, they would cause a redraw at each later one.
    EXPECT_FALSE(moved->cameraMoved);
    EXPECT_FALSE(quorvel::settings::EngineSettings::s.tileUpdated);
    for (const auto& layer : engine->layerStack.interactiveLayers)
      EXPECT_TRUE(layer->overlay->graphics->empty()) << layer->name;
  }
  engine->layerStack.interactiveLayers = sceneLayers;
}

}  // namespace
