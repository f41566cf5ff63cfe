// The actor's animation switch and what depends on it: the frame size, the
// origin, the simple masks, the display child, the default animation,
// showing and hiding, reloaded graphics reaching live actors, and the
// operations by name.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ActorAnimFixture.h"
#include "com/quorvel/graphics/BitmapWrapper.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/physics/collision/Hitbox.h"
#include "com/quorvel/physics/collision/Masklist.h"
#include "kit/display/Bitmap.h"

namespace {

using namespace actor_anim;
using quorvel::graphics::BitmapAnimation;
using quorvel::models::actor::ActorType;
using quorvel::physics::collision::Hitbox;
using quorvel::physics::collision::Masklist;
using runtime::Dynamic;

// Drives actors through animation switches on the test engine and checks the state that hangs on
// the current animation. A test first files models with addModel, whose blank frames take the
// scale in force at that moment, and then builds the actor with actorWith, which hands over the
// models the sprite holds by then; scale, models, actor is therefore the order to keep. After each
// switch the tests read the actor's fields, its masks and its children, where the number of
// BitmapAnimation children tells whether old frames were left on the display. The last test
// repeats the main operations through callMethod.
int frameAnimationChildren(const Actor& a) {
  int n = 0;
  for (const auto& child : a.children())
    if (std::dynamic_pointer_cast<BitmapAnimation>(child)) ++n;
  return n;
}

// Goes through callMethod, so a test using it also depends on the name being known and on the
// Dynamic arguments being converted.
Dynamic call(Actor& a, const std::string& name, std::vector<Dynamic> args = {}) { return a.callMethod(name, args); }

using ActorAnimSwitch = ActorAnimTest;

// Both frames last 100 ms, so the model gives a position that can be told apart from a restart.
TEST_F(ActorAnimSwitch, ToTheCurrentNameKeepsFrameAndTimerUnlessForced) {
  addModel(0, "walk", {32, 16, 16, 8});
  auto a = actorWith();
  a->switchAnimation("walk");
  // Of the 150 ms, 100 use up frame 0 and 50 stay on the timer. Frame 1 with timer 50 differs from
  // a restart in both values.
  a->core.currAnimation->update(150);  // past the first 100 ms frame
  ASSERT_EQ(a->core.currAnimation->getCurrentFrame(), 1);
  ASSERT_DOUBLE_EQ(a->core.currAnimation->timer, 50);

  a->switchAnimation("walk");
  EXPECT_EQ(a->core.currAnimation->getCurrentFrame(), 1);
  EXPECT_DOUBLE_EQ(a->core.currAnimation->timer, 50);

  a->switchAnimation("walk", true);
  EXPECT_EQ(a->core.currAnimation->getCurrentFrame(), 0);
  EXPECT_DOUBLE_EQ(a->core.currAnimation->timer, 0);
  EXPECT_EQ(frameAnimationChildren(*a), 1) << "the forced switch puts the same frames back once";
}

TEST_F(ActorAnimSwitch, TakesTheFrameSizeAndOriginOfTheNewAnimation) {
  // The expected offset is the origin minus half the frame size. For a 32 by 16 frame with its
  // origin at (30, 2) that is 30 - 16 = 14 and 2 - 8 = -6.
  struct Case {
    double scale;
    Frames frames;
    double offsetX, offsetY;  // origin from the frame centre, truncated
  };
  const Case cases[] = {
      {1, {32, 16, 16, 8}, 0, 0},     {1, {32, 16, 0, 0}, -16, -8},
      {1, {31, 15, 0, 0}, -15, -7},  // -15.5 and -7.5 toward zero
      {2, {32, 16, 30, 2}, 14, -6},  // sizes in game pixels whatever the scale
      {1.5, {20, 10, 20, 10}, 10, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << ", frame " << c.frames.width << "x" << c.frames.height
                                    << ", origin " << c.frames.originX << "," << c.frames.originY);
    // The scale has to be set before addModel, which sizes the blank images by it: at 2, a 32 by
    // 16 frame becomes a 64 by 32 image, while getWidth must still answer 32.
    EngineSettings::s.SCALE = c.scale;
    // The sprite is shared by all cases, so the map is emptied to give the next actor this case's
    // two models and no others.
    sprite->animations.clear();
    // A size and origin unlike those of the cases, so that a value left over from "idle" after the
    // second switch would show.
    addModel(0, "idle", {8, 8, 4, 4});
    addModel(1, "walk", c.frames);
    auto a = actorWith();
    a->switchAnimation("idle");
    a->switchAnimation("walk");
    EXPECT_EQ(a->getAnimation(), "walk");
    EXPECT_EQ(a->core.currAnimation, a->drawing.animationMap.at("walk"));
    EXPECT_NEAR(a->getWidth(), c.frames.width, 1e-9);
    EXPECT_NEAR(a->getHeight(), c.frames.height, 1e-9);
    EXPECT_EQ(a->drawing.currOrigin->x, c.frames.originX);
    EXPECT_EQ(a->drawing.currOrigin->y, c.frames.originY);
    EXPECT_EQ(a->currOffsetX, c.offsetX);
    EXPECT_EQ(a->currOffsetY, c.offsetY);
    EXPECT_EQ(frameAnimationChildren(*a), 1) << "the old frames leave the display";
    EXPECT_TRUE(a->core.updateMatrix);
    EXPECT_TRUE(a->flags.resetOrigin);
    // The attached children's anchor follows the frame bitmap's offset.
    EXPECT_EQ(a->drawing.cacheAnchor->x, -a->core.currAnimation->x);
    EXPECT_EQ(a->drawing.cacheAnchor->y, -a->core.currAnimation->y);
  }
}

TEST_F(ActorAnimSwitch, ToAnUnknownNameChangesNothing) {
  addModel(0, "walk", {32, 16, 16, 8});
  auto a = actorWith();
  a->switchAnimation("walk");
  // Leaves frame 0, as realX below leaves a plain starting place, so that an unwanted restart or
  // repositioning cannot go unnoticed.
  a->core.currAnimation->update(150);
  const auto shown = a->core.currAnimation;
  const auto mask = a->masks._mask;
  a->core.realX = 40;

  a->switchAnimation("no such animation");
  // Force restarts a known animation; it must not make an unknown name clear the display.
  a->switchAnimation("no such animation", true);
  EXPECT_EQ(a->core.currAnimation, shown);
  EXPECT_EQ(a->getAnimation(), "walk");
  EXPECT_TRUE(a->contains(shown)) << "the shown frames stay on the display";
  EXPECT_EQ(a->core.currAnimation->getCurrentFrame(), 1);
  EXPECT_EQ(a->masks._mask, mask);
  EXPECT_EQ(a->core.realX, 40);
  EXPECT_EQ(a->getWidth(), 32);
}

TEST_F(ActorAnimSwitch, InSimplePhysicsTheActorTestsWithItsOwnCopiesOfTheHitboxes) {
  Animation::Hitboxes boxes;
  // Width 10 at x 2, which the copy must repeat, and a group of -1000, which the copy must replace
  // by the actor's group, 3 from actorWith.
  boxes[0] = std::make_shared<Hitbox>(10, 12, 2, 3, true, -1000);
  addModel(0, "walk", {32, 16, 16, 8}, {100}, boxes);
  addModel(1, "bare", {32, 16, 16, 8});
  auto a = actorWith(Actor::SIMPLE_PHYSICS);

  a->switchAnimation("walk");
  auto list = std::dynamic_pointer_cast<Masklist>(a->masks._mask);
  ASSERT_TRUE(list);
  // Both fields have to name the same list; replacing one alone would leave the other with the
  // shapes of the animation before.
  EXPECT_EQ(a->masks.HITBOX, a->masks._mask);
  ASSERT_EQ(list->count(), 1);
  auto copy = std::dynamic_pointer_cast<Hitbox>(list->getMask(0));
  ASSERT_TRUE(copy);
  EXPECT_NE(copy, boxes[0]) << "the model's hitbox is shared by every actor: it must stay untouched";
  // A hitbox has one parent pointer. If the model's own hitbox were used, the last actor to take
  // it would become the parent for all the others.
  EXPECT_EQ(boxes[0]->parent, nullptr);
  EXPECT_EQ(copy->parent, static_cast<quorvel::physics::collision::MaskParent*>(a.get()));
  EXPECT_EQ(copy->groupID, 3) << "-1000 stands for the actor's own group";
  EXPECT_EQ(copy->_width, 10);
  EXPECT_EQ(copy->_x, 2);

  // An animation without shapes tests nothing.
  a->switchAnimation("bare");
  list = std::dynamic_pointer_cast<Masklist>(a->masks._mask);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->count(), 0);

  // The shared empty animation has no shapes of its own: the mask stays.
  const auto kept = a->masks._mask;
  a->switchAnimation("recyclingDefault");
  EXPECT_EQ(a->masks._mask, kept);
}

// The model does have a hitbox, so the unchanged mask and the empty list come from the physics
// mode and not from a lack of shapes.
TEST_F(ActorAnimSwitch, InMinimalPhysicsTheMaskStaysWhateverTheAnimation) {
  Animation::Hitboxes boxes;
  boxes[0] = std::make_shared<Hitbox>(10, 12, 2, 3);
  addModel(0, "walk", {32, 16, 16, 8}, {100}, boxes);
  auto a = actorWith(Actor::MINIMAL_PHYSICS);
  const auto mask = a->masks._mask;
  a->switchAnimation("walk");
  EXPECT_EQ(a->masks._mask, mask);
  // An entry is filed even so, holding an empty list rather than a null mask.
  auto entry = std::dynamic_pointer_cast<Masklist>(a->drawing.shapeMap.at("walk").mask);
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->count(), 0) << "minimal physics keeps no hitboxes";
}

// Unlike the hitboxes of simple physics, definitions are shared and not copied: the entry holds
// the very pointers the model was given.
TEST_F(ActorAnimSwitch, InNormalPhysicsTheShapesKeepTheirFixtureDefinitions) {
  auto def = std::make_shared<quorvel::physics::B2FixtureDef>();
  def->setShape(Actor::createBox(10, 10));
  def->def.density = 2;
  def->groupID = 4;
  auto bare = std::make_shared<quorvel::physics::B2FixtureDef>();  // no geometry
  Animation::Fixtures fixtures;
  fixtures[0] = def;
  fixtures[1] = bare;
  addModel(0, "walk", {32, 16, 16, 8}, {100}, {}, fixtures);
  auto a = actorWith(Actor::NORMAL_PHYSICS);
  const auto& entry = a->drawing.shapeMap.at("walk");
  ASSERT_EQ(entry.fixtures.size(), 1u) << "a definition without geometry is left out";
  EXPECT_EQ(entry.fixtures[0], def);
  // The shapes and fixtures of an entry stay in step: the definition without geometry is missing
  // from both, leaving one of each.
  ASSERT_EQ(entry.shapes.size(), 1u);
  EXPECT_EQ(entry.shapes[0], def->shape());
  EXPECT_FALSE(entry.mask);
  EXPECT_TRUE(traces.contains("without geometry"));
  EXPECT_FALSE(a->drawing.shapeMap.count("recyclingDefault"));
}

TEST_F(ActorAnimSwitch, ToTheDefaultAnimationRestartsAtTheFirstFrame) {
  addModel(0, "walk", {32, 16, 16, 8});
  addModel(1, "run", {32, 16, 16, 8});
  auto a = actorWith();
  a->drawing.defaultAnim = "walk";

  // The default animation is already showing here. A plain switch to the current name would keep
  // frame 1 and 50 ms, so the restart must come from switchToDefaultAnimation itself.
  a->switchAnimation("walk");
  a->core.currAnimation->update(150);
  ASSERT_EQ(a->core.currAnimation->getCurrentFrame(), 1);
  a->switchToDefaultAnimation();
  EXPECT_EQ(a->getAnimation(), "walk");
  EXPECT_EQ(a->core.currAnimation->getCurrentFrame(), 0);
  EXPECT_DOUBLE_EQ(a->core.currAnimation->timer, 0);

  a->switchAnimation("run");
  a->switchToDefaultAnimation();
  EXPECT_EQ(a->getAnimation(), "walk");
  EXPECT_EQ(a->core.currAnimation->getCurrentFrame(), 0);

  // An empty name means the actor has no default; "run" is shown first so that staying on it can
  // be seen.
  a->drawing.defaultAnim.clear();
  a->switchAnimation("run");
  a->switchToDefaultAnimation();
  EXPECT_EQ(a->getAnimation(), "run") << "no default: nothing to switch to";
}

TEST_F(ActorAnimSwitch, DrawingOffHidesEveryFrameAnimationAndOnShowsThemAgain) {
  addModel(0, "walk", {32, 16, 16, 8});
  addModel(1, "run", {32, 16, 16, 8});
  auto a = actorWith();
  a->switchAnimation("walk");

  a->disableActorDrawing();
  EXPECT_FALSE(a->flags.drawActor);
  // Looks through the whole map, not just the shown frames, because any of the animations may be
  // switched to while the actor is hidden.
  for (const auto& [name, anim] : a->drawing.animationMap) EXPECT_FALSE(anim->visible) << name;
  a->switchAnimation("run");
  EXPECT_FALSE(a->core.currAnimation->visible) << "switching does not show a hidden actor";

  a->enableActorDrawing();
  EXPECT_TRUE(a->flags.drawActor);
  for (const auto& [name, anim] : a->drawing.animationMap) EXPECT_TRUE(anim->visible) << name;
}

TEST_F(ActorAnimSwitch, ASpriteReloadRefreshesTheLiveActorsOfItsTypesOnly) {
  addModel(0, "walk", {32, 16, 16, 8});
  auto type =
      std::make_shared<ActorType>(12, 0, "Walker type", 3, sprite->ID, Dynamic(), nullptr, 1, true, true, false);
  auto other =
      std::make_shared<ActorType>(13, 0, "Other type", 3, sprite->ID + 1, Dynamic(), nullptr, 1, true, true, false);
  // All five actors are built from the same sprite, so what separates them is the type set here
  // and the flags set later, not the frames they show.
  auto make = [&](const std::shared_ptr<ActorType>& t) {
    auto a = actorWith();
    a->identity.type = t;
    a->switchAnimation("walk");
    // An attached image that follows the frames' anchor.
    auto image = std::make_shared<quorvel::graphics::BitmapWrapper>(std::make_shared<kit::Bitmap>());
    // Shares the actor's anchor object instead of copying its numbers, so the image can follow
    // when the anchor moves.
    image->cacheParentAnchor = a->drawing.cacheAnchor;
    image->set_imgX(5);
    a->drawing.attachedImages.push_back(image);
    engine.actors.push_back(a);
    return a;
  };
  auto live = make(type);
  auto ofAnotherType = make(other);
  auto untyped = make(nullptr);
  auto dead = make(type);
  dead->core.dead = true;
  auto recycled = make(type);
  recycled->recycled = true;
  engine.actors.push_back(nullptr);  // the engine's table has holes

  // A new asset scale: the sheets are read again (none exist here, so the
  // model's frames become placeholders) and the live frames re-centre.
  EngineSettings::s.SCALE = 2;
  // Taken from one actor but used for all five: each shows the model's frame 0, so before the
  // reload they hold the same image.
  const auto before = live->core.currAnimation->bitmapData;
  // The -1 covers all of the sprite's animations, while the calls further down pass the ID of one.
  sprite->reloadGraphics(-1);

  const auto& model = sprite->animations.at(0);
  EXPECT_EQ(live->core.currAnimation->bitmapData, model->frames[0]);
  EXPECT_NE(live->core.currAnimation->bitmapData, before);
  // At scale 2 the 32 pixel frame is 64 wide, and half of that to the left gives -32. An actor
  // that was not refreshed keeps -16, half of 32.
  EXPECT_EQ(live->core.currAnimation->x, -32) << "centred at the new scale";
  EXPECT_EQ(live->drawing.cacheAnchor->x, 32);
  EXPECT_EQ(live->drawing.attachedImages[0]->x, 5 * 2 - 32) << "the attached image follows the new anchor";
  // Each of these is left out for its own reason: a type with another sprite ID, no type at all,
  // the dead flag, the recycled flag.
  for (const auto& untouched : {ofAnotherType, untyped, dead, recycled}) {
    EXPECT_EQ(untouched->core.currAnimation->bitmapData, before) << untouched->getName();
    EXPECT_EQ(untouched->core.currAnimation->x, -16);
  }

  // One animation by its ID reaches the actors too.
  live->core.currAnimation->bitmapData = before;
  // The old image was put back just before, so the new one can only have come from this call.
  sprite->reloadGraphics(0);
  EXPECT_EQ(live->core.currAnimation->bitmapData, model->frames[0]);
  // An ID the sprite lacks reloads nothing and harms nothing.
  live->core.currAnimation->bitmapData = before;
  sprite->reloadGraphics(42);
  EXPECT_EQ(live->core.currAnimation->bitmapData, before);
}

// In C++, converting a double that does not fit into an int32_t is undefined, so the origin must
// be limited before it is converted.
TEST_F(ActorAnimSwitch, AHugeOrNonFiniteOriginSaturatesInsteadOfOverflowing) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  addModel(0, "far", {32, 16, 1e300, -inf});
  // NaN has no nearest edge and becomes 0. 5e9 is finite but above 2147483647, so it ends at the
  // maximum just as 1e300 does.
  addModel(1, "nan", {32, 16, nan, 5e9});
  auto a = actorWith();
  a->switchAnimation("far");
  EXPECT_EQ(a->drawing.currOrigin->x, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(a->drawing.currOrigin->y, std::numeric_limits<int32_t>::min());
  a->switchAnimation("nan");
  EXPECT_EQ(a->drawing.currOrigin->x, 0);
  EXPECT_EQ(a->drawing.currOrigin->y, std::numeric_limits<int32_t>::max());
  // Switching works with these origins, and a NaN or infinity that reached the position would stay
  // in every sum made from it.
  EXPECT_TRUE(std::isfinite(a->core.realX));
  EXPECT_TRUE(std::isfinite(a->core.realY));
}

TEST_F(ActorAnimSwitch, TheOperationsAreReachedByName) {
  addModel(0, "walk", {32, 16, 16, 8});
  addModel(1, "run", {20, 10, 0, 0});
  auto a = actorWith();
  call(*a, "setAnimation", {Dynamic("walk")});
  a->core.currAnimation->update(150);
  call(*a, "switchAnimation", {Dynamic("walk")});
  EXPECT_EQ(a->core.currAnimation->getCurrentFrame(), 1) << "an absent force is false";
  call(*a, "setCurrentFrame", {Dynamic(0)});
  EXPECT_EQ(a->core.currAnimation->getCurrentFrame(), 0);
  call(*a, "switchAnimation", {Dynamic("run"), Dynamic(true)});
  EXPECT_EQ(call(*a, "getAnimation").asString(), "run");
  EXPECT_EQ(call(*a, "getWidth").toFloat(), 20);
  EXPECT_EQ(call(*a, "getHeight").toFloat(), 10);
  EXPECT_EQ(call(*a, "getCurrentImage").as<kit::BitmapData>(), a->core.currAnimation->bitmapData);
  // (10, 5) is the centre of the 20 by 10 frame, so the offset goes from -10 to 10 - 10 = 0.
  call(*a, "setOriginPoint", {Dynamic(10), Dynamic(5)});
  EXPECT_EQ(a->currOffsetX, 0);
  call(*a, "disableActorDrawing");
  EXPECT_FALSE(a->flags.drawActor);
  call(*a, "enableActorDrawing");
  EXPECT_TRUE(a->flags.drawActor);
  // Set after setOriginPoint, which shifts the position to keep the picture in place. With the
  // offset at 0 the drawn x equals realX; with the old corner origin it would be 3 + 10 = 13.
  a->core.realX = 3;
  call(*a, "updateDrawingMatrix");
  EXPECT_EQ(a->x, 3) << "the origin is the frame's centre";
  // This call and the next have no result to compare; they show that the names are known and the
  // calls run through.
  call(*a, "reloadAnimationGraphics", {Dynamic(-1)});
  call(*a, "updateChildrenPositions");
  call(*a, "switchToDefaultAnimation");
  EXPECT_EQ(a->getAnimation(), "run") << "the test sprite's actor was given no default";
}

}  // namespace
