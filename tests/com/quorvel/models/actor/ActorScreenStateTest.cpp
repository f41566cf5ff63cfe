// Whether an actor is on screen or in the scene, and the transitions its
// position listeners and the engine's type and group listeners hear.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ActorMotionFixture.h"

namespace {

using actor_motion::ActorMotionTest;
using quorvel::models::Actor;
using runtime::Dynamic;

// The four paddings and the two sizes all differ, so a limit computed from the wrong side or axis
// misses its expected edge.
class ActorScreenState : public ActorMotionTest {
 protected:
  void SetUp() override {
    ActorMotionTest::SetUp();
    // Only the camera is divided by the scale. Screen size and padding enter the limits as they
    // are, so the right limit is 640 + 100 / 2 + 7 = 697.
    engine.screenValues.screenWidth = 640;
    engine.screenValues.screenHeight = 480;
    engine.screenValues.sceneWidth = 1000;
    engine.screenValues.sceneHeight = 800;
    engine.screenValues.paddingLeft = 5;
    engine.screenValues.paddingRight = 7;
    engine.screenValues.paddingTop = 3;
    engine.screenValues.paddingBottom = 2;
    engine.screenValues.cameraX = 100;
    engine.screenValues.cameraY = 60;
    quorvel::settings::EngineSettings::s.SCALE = 2;  // the camera in scene pixels: (50, 30)
  }
  // A 20 by 20 box whose left top corner is at (x, y).
  std::shared_ptr<actor_motion::WatchedActor> boxAt(double x, double y) {
    auto a = make(Actor::MINIMAL_PHYSICS);
    a->cacheWidth = 20;
    a->cacheHeight = 20;
    // The position given is the centre, half of the 20 pixels in from the corner on each axis.
    a->resetReal(x + 10, y + 10);
    return a;
  }
};

// The box is on screen as long as its far edge reaches the near limit: 25 + 20 = 45 counts, 24 +
// 20 = 44 does not. At the other end its near edge must stay below the limit, so 697 is already
// off.
TEST_F(ActorScreenState, TheScreenEdges) {
  struct Case {
    std::string name;
    double x, y;
    bool onScreen;
  };
  // Screen limits in scene pixels: x in [50 - 5, 640 + 50 + 7), y in [30 - 3, 480 + 30 + 2).
  for (const Case& c : std::vector<Case>{{"inside", 300, 200, true},
                                         {"exactly at the right edge", 697, 200, false},
                                         {"one pixel inside the right edge", 696, 200, true},
                                         {"right edge touches the left limit", 25, 200, true},
                                         {"right edge short of the left limit", 24, 200, false},
                                         {"exactly at the bottom edge", 300, 512, false},
                                         {"bottom edge touches the top limit", 300, 7, true},
                                         {"bottom edge short of the top limit", 300, 6, false}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(boxAt(c.x, c.y)->isOnScreen(), c.onScreen);
  }
}

// The scene limits use neither camera nor padding. A box at x = -20 ends exactly at 0 and still
// counts; at -21 it ends at -1 and does not.
TEST_F(ActorScreenState, TheSceneEdges) {
  struct Case {
    std::string name;
    double x, y;
    bool inScene;
  };
  for (const Case& c : std::vector<Case>{{"inside", 300, 200, true},
                                         {"exactly at the right edge", 1000, 200, false},
                                         {"right edge touches 0", -20, 200, true},
                                         {"right edge left of 0", -21, 200, false},
                                         {"exactly at the bottom edge", 300, 800, false},
                                         {"bottom edge touches 0", 300, -20, true}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(boxAt(c.x, c.y)->isInScene(), c.inScene);
  }
}

// The actor does not move between the checks. Being in the scene beforehand shows that switching
// off the body alone makes both answers false.
TEST_F(ActorScreenState, ASwitchedOffBodyIsNowhere) {
  auto a = make(Actor::NORMAL_PHYSICS, 300, 200);
  ASSERT_TRUE(a->core.body);
  ASSERT_TRUE(a->isInScene());
  a->core.body->body()->SetEnabled(false);
  EXPECT_FALSE(a->isOnScreen());
  EXPECT_FALSE(a->isInScene());
}

// One listener call, with its flags in the order the arguments arrive. The defaulted comparison
// lets whole lists of calls be checked at once.
struct Heard {
  std::string who;
  bool enteredScreen, exitedScreen, enteredScene, exitedScene;
  bool operator==(const Heard&) const = default;
};

// The test library finds this by argument-dependent lookup, so it has to stay in the namespace of
// Heard. A first check prints as "own 1010".
void PrintTo(const Heard& h, std::ostream* os) {
  *os << h.who << " " << h.enteredScreen << h.exitedScreen << h.enteredScene << h.exitedScene;
}

TEST_F(ActorScreenState, ReportsTransitionsSinceTheLastCheck) {
  auto a = boxAt(300, 200);
  std::vector<Heard> heard;
  // The index says where the flags start: at 0 for the actor's own listeners, at 1 for type and
  // group listeners, which get the actor first. The name and index are captured by value because
  // they must outlive this call.
  auto recorder = [&](const std::string& who, size_t first) {
    return Dynamic::function([&heard, who, first](runtime::Args args) {
      heard.push_back(
          {who, args[first].toBool(), args[first + 1].toBool(), args[first + 2].toBool(), args[first + 3].toBool()});
      return Dynamic();
    });
  };
  a->listeners.positionListeners.asArray().items.push_back(recorder("own", 0));
  Actor* seen = nullptr;
  auto typeList = Dynamic::array({recorder("type", 1), Dynamic::function([&](runtime::Args args) {
                                    seen = args[0].as<Actor>().get();
                                    return Dynamic();
                                  })});
  // Types and groups share one table, told apart by adding 1000000 to the group ID. The type entry
  // goes in first, yet the group is heard before it, so the calls do not follow the order of
  // insertion.
  engine.listenerTables["typeGroupPositionListeners"].push_back({Dynamic(a->core.typeID), typeList});
  engine.listenerTables["typeGroupPositionListeners"].push_back(
      {Dynamic(a->groupID + 1000000), Dynamic::array({recorder("group", 1)})});

  a->checkScreenState();
  EXPECT_EQ(heard, (std::vector<Heard>{{"own", true, false, true, false},
                                       {"group", true, false, true, false},
                                       {"type", true, false, true, false}}))
      << "a first check of an actor on screen reports entering both";
  EXPECT_EQ(seen, a.get());

  heard.clear();
  a->checkScreenState();
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[0], (Heard{"own", false, false, false, false})) << "listeners hear every check";

  heard.clear();
  // The left edge at 900 is past the screen limit of 697 but short of the scene's 1000, so only
  // the screen is left.
  a->resetReal(900 + 10, 200 + 10);  // off screen, still in the scene
  a->checkScreenState();
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard[0], (Heard{"own", false, true, false, false}));

  heard.clear();
  // Leaving the screen was reported by the previous check and is not repeated, so only the scene
  // exit is set.
  a->resetReal(2000, 200);  // out of the scene
  a->checkScreenState();
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard[0], (Heard{"own", false, false, false, true}));

  heard.clear();
  // The corner is back at (300, 200), so both entries come in a single check.
  a->resetReal(310, 210);  // straight back on screen
  a->checkScreenState();
  ASSERT_FALSE(heard.empty());
  EXPECT_EQ(heard[0], (Heard{"own", true, false, true, false}));
}

}  // namespace
