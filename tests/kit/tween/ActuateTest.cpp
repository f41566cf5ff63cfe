/*
 * Checks the tween engine against a clock that the tests move by hand, so each expected value can
 * be worked out exactly. The fixture resets the engine's static state before and after each test
 * and replaces its time source. A test then starts tweens on a Sprite or an anonymous structure,
 * moves the clock and reads the fields back. The easing curves are tested apart, with neither
 * fixture nor clock.
 */
#include "kit/tween/Actuate.h"

#include <gtest/gtest.h>

#include "runtime/ClassBuilder.h"

namespace {

using kit::Actuate;
using runtime::Dynamic;

// Tween target whose fields are registered by name below, which is how the property maps refer to
// them. The int field is there to show what happens to fractional values.
class Sprite : public runtime::Object {
  HELIX_CLASS(Sprite)
 public:
  double x = 0;
  double alpha = 1;
  int frame = 0;
};

}  // namespace

HELIX_DEFINE_CLASS(Sprite, "tests.Sprite", runtime::Object) {
  c.field("x", &Sprite::x).field("alpha", &Sprite::alpha).field("frame", &Sprite::frame);
}

namespace {

Dynamic props(std::initializer_list<std::pair<const char*, Dynamic>> entries) {
  auto map = Dynamic::stringMap();
  for (const auto& [name, value] : entries) map.set(name, value);
  return map;
}

class ActuateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Actuate::resetStatics();
    // Reads the fixture's clock at each call, so changing the field is enough to move the engine's
    // time. It captures this, so it must not be called once the fixture is gone.
    kit::SimpleActuator::getTime = [this] { return clock; };
  }
  void TearDown() override { Actuate::resetStatics(); }
  // Moves the clock first and then runs a single update, so even a large step reaches the tweens
  // as one tick at the new time.
  void advance(double seconds) {
    clock += seconds;
    Actuate::update();
  }
  // Starts away from zero, so a tween that used the absolute time instead of the time since its
  // start would fail.
  double clock = 100;
};

TEST_F(ActuateTest, InterpolatesOnTheReplacedClockAndCompletesOnce) {
  auto sprite = std::make_shared<Sprite>();
  int completions = 0, updates = 0;
  Actuate::tween(sprite, 2.0, props({{"x", 100}, {"frame", 9}}))
      ->ease(kit::Linear::easeNone())
      ->onUpdate(Dynamic::function([&](runtime::Args) { return ++updates; }))
      ->onComplete(Dynamic::function([&](runtime::Args) { return ++completions; }));
  // A quarter of the 2 s has passed: x is 100 * 0.25 = 25.
  advance(0.5);
  EXPECT_DOUBLE_EQ(sprite->x, 25);
  EXPECT_EQ(sprite->frame, 2);  // 2.25 truncated for an integer field
  advance(1.5);
  EXPECT_DOUBLE_EQ(sprite->x, 100);
  EXPECT_EQ(sprite->frame, 9);
  // The tween ended in the update before, so this third one must raise neither count.
  advance(1.0);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(updates, 2);
  EXPECT_FALSE(Actuate::isActive(sprite));
}

TEST_F(ActuateTest, StandsStillWhileTheClockDoes) {
  auto sprite = std::make_shared<Sprite>();
  Actuate::tween(sprite, 1.0, props({{"x", 50}}));
  for (int i = 0; i < 10; ++i) Actuate::update();
  EXPECT_DOUBLE_EQ(sprite->x, 0);
  EXPECT_TRUE(Actuate::isActive(sprite));
}

TEST_F(ActuateTest, PauseAndResumeShiftTheTween) {
  auto sprite = std::make_shared<Sprite>();
  Actuate::tween(sprite, 1.0, props({{"x", 10}}))->ease(kit::Linear::easeNone());
  advance(0.5);
  Actuate::pause(sprite);
  // These 5 s fall in the pause and must not count: after the resume 0.5 + 0.25 s have run, so x
  // is 10 * 0.75 = 7.5.
  advance(5);
  EXPECT_DOUBLE_EQ(sprite->x, 5);
  Actuate::resume(sprite);
  advance(0.25);
  EXPECT_DOUBLE_EQ(sprite->x, 7.5);
}

TEST_F(ActuateTest, OverwriteTakesPropertiesAwayFromOlderTweens) {
  auto sprite = std::make_shared<Sprite>();
  int firstDone = 0;
  Actuate::tween(sprite, 1.0, props({{"x", 10}}))->onComplete(Dynamic::function([&](runtime::Args) {
    return ++firstDone;
  }));
  // The false leaves the older x tween running beside this one. The next call omits it and takes x
  // over, which leaves the first tween with nothing to move, so two of the three remain.
  Actuate::tween(sprite, 1.0, props({{"alpha", 0}}), false);
  Actuate::tween(sprite, 1.0, props({{"x", -10}}))->ease(kit::Linear::easeNone());
  EXPECT_EQ(Actuate::activeCount(), 2u);
  advance(2);
  EXPECT_DOUBLE_EQ(sprite->x, -10);
  EXPECT_DOUBLE_EQ(sprite->alpha, 0);
  EXPECT_EQ(firstDone, 0);
}

TEST_F(ActuateTest, StopWithAndWithoutCompletion) {
  auto a = std::make_shared<Sprite>();
  auto b = std::make_shared<Sprite>();
  int done = 0;
  auto count = Dynamic::function([&](runtime::Args) { return ++done; });
  Actuate::tween(a, 1.0, props({{"x", 10}}))->onComplete(count);
  Actuate::tween(b, 1.0, props({{"x", 10}, {"alpha", 0}}))->onComplete(count);
  // Without the completion flag the field stays where it was and the handler is not called.
  Actuate::stop(a);
  EXPECT_DOUBLE_EQ(a->x, 0);
  EXPECT_EQ(done, 0);
  // Ends one property only: alpha jumps to its target 0 while the same tween goes on moving x.
  Actuate::stop(b, "alpha", true);
  EXPECT_DOUBLE_EQ(b->alpha, 0);
  EXPECT_TRUE(Actuate::isActive(b));
  // An empty Dynamic in place of a name ends the whole tween: x jumps to 10 and the handler runs,
  // for the first time in this test.
  Actuate::stop(b, Dynamic(), true);
  EXPECT_DOUBLE_EQ(b->x, 10);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(Actuate::activeCount(), 0u);
}

TEST_F(ActuateTest, ApplySetsAtOnceAndTakesThePropertiesFromRunningTweens) {
  auto sprite = std::make_shared<Sprite>();
  int done = 0;
  auto count = Dynamic::function([&](runtime::Args) { return ++done; });
  Actuate::tween(sprite, 1.0, props({{"x", 10}, {"alpha", 0}}))->onComplete(count)->ease(kit::Linear::easeNone());
  Actuate::tween(sprite, 1.0, props({{"frame", 8}}))->onComplete(count);
  Actuate::apply(sprite, props({{"x", -5}}));
  EXPECT_DOUBLE_EQ(sprite->x, -5) << "written before any update";
  advance(0.5);
  EXPECT_DOUBLE_EQ(sprite->x, -5) << "the running tween gave x up";
  EXPECT_DOUBLE_EQ(sprite->alpha, 0.5) << "and kept its other property";

  // Takes the last property of the first tween, so the one completion counted below comes from the
  // frame tween.
  Actuate::apply(sprite, props({{"alpha", 1}}));
  advance(1);
  EXPECT_DOUBLE_EQ(sprite->alpha, 1);
  EXPECT_EQ(sprite->frame, 8);
  EXPECT_EQ(done, 1) << "a tween left with nothing to move is dropped without completing";
  EXPECT_EQ(Actuate::activeCount(), 0u);
}

TEST_F(ActuateTest, HandlersMayStartAndStopTweensWhileUpdating) {
  auto sprite = std::make_shared<Sprite>();
  auto other = std::make_shared<Sprite>();
  Actuate::tween(sprite, 0.5, props({{"x", 1}}))->onComplete(Dynamic::function([&](runtime::Args) {
    Actuate::unload(other);
    Actuate::tween(sprite, 1.0, props({{"alpha", 0}}));
    return Dynamic();
  }));
  Actuate::tween(other, 1.0, props({{"x", 1}}));  // unloaded before its turn in the same tick
  // One tick passes the end of both tweens. The handler removes one tween and adds another during
  // that update, and the new alpha tween is the one still active afterwards.
  advance(1);
  EXPECT_DOUBLE_EQ(other->x, 0);
  EXPECT_EQ(Actuate::activeCount(), 1u);
}

TEST_F(ActuateTest, AnonymousStructuresAndDelay) {
  auto target = props({{"volume", 0}});
  Actuate::tween(target, 1.0, props({{"volume", 1}}))->delay(1)->ease(kit::Linear::easeNone());
  // Still inside the delay of 1 s. After the next step 1.5 s have passed, of which 0.5 s count, so
  // volume is 0.5.
  advance(0.5);
  EXPECT_DOUBLE_EQ(target.get("volume").toFloat(), 0);
  advance(1);
  EXPECT_DOUBLE_EQ(target.get("volume").toFloat(), 0.5);
}

TEST(EasingTest, FamiliesStartAtZeroAndEndAtOne) {
  const kit::EasingPtr easings[] = {
      kit::Linear::easeNone(), kit::Quad::easeIn(),    kit::Quad::easeOut(),    kit::Quad::easeInOut(),
      kit::Cubic::easeIn(),    kit::Cubic::easeOut(),  kit::Quart::easeInOut(), kit::Quint::easeOut(),
      kit::Sine::easeIn(),     kit::Sine::easeInOut(), kit::Expo::easeIn(),     kit::Expo::easeOut(),
      kit::Expo::easeInOut(),  kit::Back::easeIn(),    kit::Back::easeOut(),    kit::Elastic::easeIn(),
      kit::Elastic::easeOut(), kit::Bounce::easeIn(),  kit::Bounce::easeOut(),  kit::Bounce::easeInOut(),
  };
  for (const auto& e : easings) {
    EXPECT_NEAR(e->calculate(0), 0, 1e-9) << e->toString();
    EXPECT_NEAR(e->calculate(1), 1, 1e-9) << e->toString();
  }
  // Worked by hand: 1 - 0.5 * 0.5 = 0.75, and for the first half of easeInOut 2 * 0.25 * 0.25 =
  // 0.125.
  EXPECT_DOUBLE_EQ(kit::Quad::easeOut()->calculate(0.5), 0.75);
  EXPECT_DOUBLE_EQ(kit::Quad::easeInOut()->calculate(0.25), 0.125);
  EXPECT_LT(kit::Back::easeIn()->calculate(0.2), 0);  // overshoots backwards first
  // Two calls must give equal pointers, not a new easing each time.
  EXPECT_EQ(kit::Quad::easeOut(), kit::Quad::easeOut());
}

}  // namespace
