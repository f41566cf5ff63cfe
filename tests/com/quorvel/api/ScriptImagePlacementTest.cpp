// The script API's image placement on a started engine whose scene has one
// layer: attaching to an actor (under or over its own picture), to a layer
// and to the HUD, the owners' lists, removal, the stacking-order
// operations and their bounds, filters on the wrapped bitmap, and tweens
// driven by the tween kit's clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../models/SceneFiles.h"
#include "com/quorvel/api/ScriptActors.h"
#include "com/quorvel/api/ScriptImagePlacement.h"
#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/engine/EngineFixture.h"
#include "com/quorvel/graphics/BitmapWrapper.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "com/quorvel/utils/Utils.h"
#include "kit/ColorMatrixFilter.h"
#include "kit/display/Bitmap.h"
#include "kit/tween/Actuate.h"
#include "kit/tween/Easing.h"
#include "runtime/Class.h"

namespace {

using quorvel::settings::Config;
using quorvel::engine::Engine;
using quorvel::behavior::Script;
using quorvel::api::ScriptActors;
using quorvel::api::ScriptImagePlacement;
using quorvel::graphics::BitmapWrapper;
using quorvel::models::ActorPtr;
using quorvel::models::actor::ActorType;
using quorvel::models::scene::Layer;
using runtime::Dynamic;
using WrapperPtr = std::shared_ptr<BitmapWrapper>;

// Builds the scene bytes the fixture serves: a single interactive layer named "Front", so that
// layer() and the actors created at FRONT have a layer to land on.
testing_support::Bytes oneLayer() {
  using namespace testing_support;
  return sceneFile([](::vrk::io::VrkWriter& out, VrkScene& scene) {
    writeLayers(scene, {Dynamic(layerRecord<VrkInteractiveLayer>(out, 0, "Front", 0))});
  });
}

// Starts a fresh engine for each test on the one-layer scene and replaces the tween kit's time
// source with a member variable, so a tween moves on only when a test calls tweenTo.
class ScriptImagePlacementTest : public engine_testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The scene has to be served before start(), which loads it.
    serveScene(0, oneLayer());
    engine = start();
    // The lambda reads the member through this, so changing tweenClock is enough to change the
    // time the tweens see.
    kit::SimpleActuator::getTime = [this] { return tweenClock; };
  }
  void TearDown() override {
    // SCALE is a global that several tests set to 2; without this reset the value would carry over
    // into the next test.
    quorvel::settings::EngineSettings::s.SCALE = 1;
    // The fixture's own reference to the engine goes before the base class tears down what the
    // engine runs on.
    engine = nullptr;
    EngineTest::TearDown();
  }
  // Makes a new wrapper around its own 4 by 4 opaque red bitmap on every call, so two instances
  // never compare equal and list or index checks can tell them apart.
  static WrapperPtr instance() {
    return std::make_shared<BitmapWrapper>(
        std::make_shared<kit::Bitmap>(std::make_shared<kit::BitmapData>(4, 4, true, 0xFFFF0000)));
  }
  // The cast gives null if resource 17 is not an actor type. The actor goes to position 30, 40 on
  // the front layer, the one layer() returns.
  ActorPtr actor() {
    auto type = std::dynamic_pointer_cast<ActorType>(quorvel::io::Data::get()->resources.get(17));
    return ScriptActors::createActor(type, 30, 40, ScriptActors::FRONT);
  }
  std::shared_ptr<Layer> layer() { return engine->layerStack.getLayerByOrder(ScriptActors::FRONT); }
  // Goes through the script class's table of static methods, as a script would. Arguments can be
  // left out here, which is how the tests reach the default values.
  static Dynamic call(const char* name, std::vector<Dynamic> args) {
    return Script::staticClass().callStatic(name, args);
  }
  // Advances the tween clock and ticks the tweens once.
  void tweenTo(double seconds) {
    // The time is absolute, not a step: tweenTo(0.25) followed by tweenTo(0.5) ends at half a
    // second. It has to be set before update(), which reads it.
    tweenClock = seconds;
    kit::Actuate::update();
  }

  quorvel::engine::EnginePtr engine;
  double tweenClock = 0;
};

// Only looks the names up and calls nothing, so it needs no engine. The spelling counts, including
// the small t in bringImagetoFront.
TEST(ScriptImagePlacementNamesTest, EveryOperationIsReachableByName) {
  for (const char* name :
       {"attachImageToActor",  "attachImageToLayer", "attachImageToHUD", "removeImage",       "setXForImage",
        "setYForImage",        "setOriginForImage",  "moveImageTo",      "moveImageBy",       "spinImageTo",
        "spinImageBy",         "growImageTo",        "fadeImageTo",      "setOrderForImage",  "getOrderForImage",
        "bringImageBack",      "bringImageForward",  "bringImageToBack", "bringImagetoFront", "setFilterForImage",
        "clearFiltersForImage"})
    EXPECT_TRUE(Script::staticClass().findStaticMethod(name)) << name;
}

TEST_F(ScriptImagePlacementTest, OnAnActorPositionTwoIsUnderItsPictureAndAnythingElseOnTop) {
  auto a = actor();
  ASSERT_TRUE(a);
  // Taken before anything is attached, because it is also the index the first image on top must
  // get. With one child of its own, the actor has top at index 1.
  const int own = a->numChildren();
  ASSERT_GE(own, 1) << "the actor shows its own picture";
  auto own0 = a->getChildAt(0);

  auto top = instance(), bottom = instance(), byNameTop = instance();
  ScriptImagePlacement::attachImageToActor(top, a, 3, 4, 1);
  EXPECT_EQ(ScriptImagePlacement::getOrderForImage(top), own);
  ScriptImagePlacement::attachImageToActor(bottom, a, 0, 0, 2);
  EXPECT_EQ(ScriptImagePlacement::getOrderForImage(bottom), 0);
  // Putting bottom at index 0 pushes everything else up by one, so the actor's picture goes from 0
  // to 1 and top moves up as well.
  EXPECT_EQ(a->getChildIndex(own0), 1) << "the actor's picture is above the bottom attachment";
  call("attachImageToActor", {Dynamic(byNameTop), Dynamic(a), 0, 0});  // no pos: on top
  EXPECT_EQ(ScriptImagePlacement::getOrderForImage(byNameTop), a->numChildren() - 1);

  EXPECT_EQ(top->cacheParentAnchor, a->drawing.cacheAnchor);
  EXPECT_DOUBLE_EQ(top->get_imgX(), 3);
  EXPECT_DOUBLE_EQ(top->get_imgY(), 4);
  // The list keeps the order of attaching, not the stacking order: bottom is second here although
  // it is child 0.
  EXPECT_EQ(a->drawing.attachedImages, (std::vector<WrapperPtr>{top, bottom, byNameTop}));
  // An instance attached twice is listed twice.
  ScriptImagePlacement::attachImageToActor(top, a, 3, 4, 0);
  EXPECT_EQ(std::count(a->drawing.attachedImages.begin(), a->drawing.attachedImages.end(), top), 2);
}

TEST_F(ScriptImagePlacementTest, TheInstanceSitsAtItsPositionFromTheActorsAnchorInPixels) {
  quorvel::settings::EngineSettings::s.SCALE = 2;
  auto a = actor();
  // The anchor is set before attaching so that the placement can take it into account.
  a->drawing.cacheAnchor->setTo(6, 8);
  auto img = instance();
  ScriptImagePlacement::attachImageToActor(img, a, 5, 7, 0);
  // The position is scaled but the anchor is already in pixels: 5 * 2 - 6 = 4 across and 7 * 2 - 8
  // = 6 down.
  EXPECT_DOUBLE_EQ(img->x, 5 * 2 - 6);
  EXPECT_DOUBLE_EQ(img->y, 7 * 2 - 8);
}

TEST_F(ScriptImagePlacementTest, OnALayerTheListHoldsAnInstanceOnceAndPositionTwoIsTheBottom) {
  auto l = layer();
  ASSERT_TRUE(l);
  auto img = instance(), under = instance();
  ScriptImagePlacement::attachImageToLayer(img, l, 10, 20, 0);
  // Attaching again to the same layer moves the instance to 11, 21 but adds no second list entry,
  // unlike an actor's list, which would then hold it twice.
  ScriptImagePlacement::attachImageToLayer(img, l, 11, 21, 0);
  EXPECT_EQ(std::count(l->attachedImages.begin(), l->attachedImages.end(), img), 1);
  EXPECT_EQ(ScriptImagePlacement::getOrderForImage(img), l->numChildren() - 1);
  EXPECT_DOUBLE_EQ(img->get_imgX(), 11);
  ScriptImagePlacement::attachImageToLayer(under, l, 0, 0, 2);
  EXPECT_EQ(ScriptImagePlacement::getOrderForImage(under), 0);
  EXPECT_EQ(img->cacheParentAnchor, quorvel::utils::Utils::s.zero) << "a layer sets no anchor";

  // Removal has to undo both sides, the display parent and the layer's list, and must leave the
  // other instance's entry alone.
  ScriptImagePlacement::removeImage(img);
  EXPECT_EQ(img->parent(), nullptr);
  EXPECT_EQ(std::count(l->attachedImages.begin(), l->attachedImages.end(), img), 0);
  EXPECT_EQ(std::count(l->attachedImages.begin(), l->attachedImages.end(), under), 1);
  ScriptImagePlacement::removeImage(img);  // no parent: nothing
}

TEST_F(ScriptImagePlacementTest, TheHudTakesInstancesOnTopWithTheAntialiasSetting) {
  // Set before attaching, because attaching is what copies the setting to the image's smoothing.
  Config::s.antialias = true;
  auto img = instance(), second = instance();
  ScriptImagePlacement::attachImageToHUD(img, 7, 8);
  ScriptImagePlacement::attachImageToHUD(second, 1, 1);
  EXPECT_EQ(img->parent(), engine->hudLayer.get());
  EXPECT_EQ(ScriptImagePlacement::getOrderForImage(second), engine->hudLayer->numChildren() - 1);
  EXPECT_EQ(engine->hudLayer->attachedImages.back(), second);
  EXPECT_TRUE(img->get_smoothing());
  EXPECT_DOUBLE_EQ(img->get_imgY(), 8);
  Config::s.antialias = false;
  // Attaching the same image elsewhere applies the setting again, so smoothing that was on in the
  // HUD goes off on the layer.
  ScriptImagePlacement::attachImageToLayer(img, layer(), 0, 0, 0);
  EXPECT_FALSE(img->get_smoothing());
}

TEST_F(ScriptImagePlacementTest, RemovingFromAnActorTakesOneListEntry) {
  auto a = actor();
  auto img = instance();
  ScriptImagePlacement::attachImageToActor(img, a, 0, 0, 0);
  // The image was attached once, so taking out one entry empties the list; the actor must also no
  // longer have it as a child.
  ScriptImagePlacement::removeImage(img);
  EXPECT_TRUE(a->drawing.attachedImages.empty());
  EXPECT_FALSE(a->contains(img));
}

TEST_F(ScriptImagePlacementTest, TheOrderOperationsStayInsideTheChildren) {
  // A layer of its own, emptied, so the instances are all its children.
  auto l = std::make_shared<Layer>(9, "Loose", 0, 1.0, 1.0, 1.0, kit::BlendMode::Normal, nullptr);
  l->removeChildren();
  auto a = instance(), b = instance(), c = instance();
  for (const auto& img : {a, b, c}) ScriptImagePlacement::attachImageToLayer(img, l, 0, 0, 0);
  // Gives the indices of a, b and c in that fixed sequence, not the children from bottom to top.
  // {2, 0, 1} therefore means b is lowest, then c, then a.
  const auto orders = [&] {
    return std::vector<int>{ScriptImagePlacement::getOrderForImage(a), ScriptImagePlacement::getOrderForImage(b),
                            ScriptImagePlacement::getOrderForImage(c)};
  };
  ASSERT_EQ(orders(), (std::vector<int>{0, 1, 2}));

  ScriptImagePlacement::bringImageForward(c);  // already on top
  EXPECT_EQ(orders(), (std::vector<int>{0, 1, 2}));
  ScriptImagePlacement::bringImageBack(a);  // already at the bottom
  EXPECT_EQ(orders(), (std::vector<int>{0, 1, 2}));
  // Forward swaps a with the neighbour above it: a, b, c from the bottom becomes b, a, c.
  ScriptImagePlacement::bringImageForward(a);
  EXPECT_EQ(orders(), (std::vector<int>{1, 0, 2}));
  ScriptImagePlacement::bringImageBack(c);
  EXPECT_EQ(orders(), (std::vector<int>{2, 0, 1}));
  // Going to the front moves b past all the others, from b, c, a to c, a, b, while c and a keep
  // their order relative to each other.
  ScriptImagePlacement::bringImagetoFront(b);
  EXPECT_EQ(orders(), (std::vector<int>{1, 2, 0}));
  ScriptImagePlacement::bringImageToBack(b);
  EXPECT_EQ(orders(), (std::vector<int>{2, 0, 1}));
  // Valid orders run from 0 to 2 for three children. The value 3, equal to the child count, is
  // already outside, and a bad order is ignored, not clamped to the nearest end.
  for (int bad : {-1, 3, 100}) {
    ScriptImagePlacement::setOrderForImage(a, bad);
    EXPECT_EQ(orders(), (std::vector<int>{2, 0, 1})) << bad;
  }
  ScriptImagePlacement::setOrderForImage(a, 1);
  EXPECT_EQ(orders(), (std::vector<int>{1, 0, 2}));
  call("setOrderForImage", {Dynamic(a), 0});
  EXPECT_EQ(orders(), (std::vector<int>{0, 1, 2}));
}

TEST_F(ScriptImagePlacementTest, AnInstanceWithoutAParentHasNoOrderAndIgnoresOrderChanges) {
  auto loose = instance();
  // -1 stands for "no order", both for an instance without a parent and for null, so it can't be
  // confused with the bottom index 0.
  EXPECT_EQ(ScriptImagePlacement::getOrderForImage(loose), -1);
  EXPECT_EQ(ScriptImagePlacement::getOrderForImage(nullptr), -1);
  // The four operations share one signature, so one loop covers each with a parentless instance
  // and with null. These calls have no check of their own; they pass by returning normally.
  for (auto op : {&ScriptImagePlacement::bringImageBack, &ScriptImagePlacement::bringImageForward,
                  &ScriptImagePlacement::bringImageToBack, &ScriptImagePlacement::bringImagetoFront}) {
    op(loose);
    op(nullptr);
  }
  ScriptImagePlacement::setOrderForImage(loose, 0);
  EXPECT_EQ(loose->parent(), nullptr);
  // Null instances do nothing anywhere.
  ScriptImagePlacement::attachImageToActor(nullptr, actor(), 0, 0, 0);
  ScriptImagePlacement::attachImageToLayer(nullptr, layer(), 0, 0, 0);
  ScriptImagePlacement::attachImageToHUD(nullptr, 0, 0);
  ScriptImagePlacement::removeImage(nullptr);
  ScriptImagePlacement::setXForImage(nullptr, 1);
  ScriptImagePlacement::moveImageTo(nullptr, 1, 1, 1, Dynamic());
  ScriptImagePlacement::setFilterForImage(nullptr, nullptr);
}

TEST_F(ScriptImagePlacementTest, FiltersGoOnTheWrappedBitmapAndClearTogether) {
  auto img = instance();
  auto first = std::make_shared<kit::ColorMatrixFilter>();
  auto second = std::make_shared<kit::ColorMatrixFilter>();
  ScriptImagePlacement::setFilterForImage(img, first);
  // A second filter is added after the first and does not replace it, whether set directly or by
  // name.
  call("setFilterForImage", {Dynamic(img), Dynamic(second)});
  EXPECT_EQ(img->img->filters, (std::vector<std::shared_ptr<kit::ColorMatrixFilter>>{first, second}));
  EXPECT_TRUE(img->filters.empty()) << "not on the wrapper";
  call("clearFiltersForImage", {Dynamic(img)});
  EXPECT_TRUE(img->img->filters.empty());
}

TEST_F(ScriptImagePlacementTest, MoveByWithoutADurationTakesOneSecondLinearlyAndMovesTheSprite) {
  quorvel::settings::EngineSettings::s.SCALE = 2;
  auto img = instance();
  ScriptImagePlacement::attachImageToLayer(img, layer(), 5, 3, 0);
  // Neither duration nor easing is given, so this checks the defaults of the call by name.
  call("moveImageBy", {Dynamic(img), 10, 0});
  tweenTo(0.25);
  // A quarter of the way from 5 to 15 is 5 + 10 * 0.25 = 7.5 game units, which at scale 2 puts the
  // sprite at pixel 15.
  EXPECT_NEAR(img->get_imgX(), 7.5, 1e-9);
  EXPECT_NEAR(img->x, 15, 1e-9) << "the sprite follows at once";
  tweenTo(0.5);
  EXPECT_NEAR(img->get_imgX(), 10, 1e-9);
  EXPECT_NEAR(img->get_imgY(), 3, 1e-9);
  // Half a second past the end: the value has to stop exactly at 15 and not run on to 20.
  tweenTo(1.5);
  EXPECT_DOUBLE_EQ(img->get_imgX(), 15);
  EXPECT_DOUBLE_EQ(img->x, 30);
}

TEST_F(ScriptImagePlacementTest, SpinGrowAndFadeTweenTheSpritesOwnProperties) {
  auto img = instance();
  img->rotation = 30;
  call("spinImageBy", {Dynamic(img), 60, 2.0});
  // The horizontal scale is passed as null and the duration is left out, so this tween takes one
  // second and is complete at the first check.
  call("growImageTo", {Dynamic(img), Dynamic(), 2});
  ScriptImagePlacement::fadeImageTo(img, 0, 4, Dynamic(kit::Quad::easeIn()));
  // All three tweens run side by side on one sprite. After one of two seconds the rotation is 30 +
  // 60 / 2 = 60; after one of four, quadratic easing gives 0.25 * 0.25 = 0.0625, so alpha is
  // 0.9375.
  tweenTo(1);
  EXPECT_NEAR(img->rotation, 60, 1e-9);
  EXPECT_NEAR(img->scaleX, 1, 1e-9) << "a missing scale is 1";
  EXPECT_NEAR(img->scaleY, 2, 1e-9);
  EXPECT_NEAR(img->alpha, 1 - 0.25 * 0.25, 1e-9) << "the given easing";
  tweenTo(2);
  EXPECT_NEAR(img->rotation, 90, 1e-9);
}

TEST_F(ScriptImagePlacementTest, ANewMoveReplacesTheRunningOneAndZeroTimeSetsAtOnce) {
  auto img = instance();
  ScriptImagePlacement::moveImageTo(img, 100, 100, 1, Dynamic());
  tweenTo(0.5);
  // A time of zero sets the value during the call, with no clock tick needed, and also has to stop
  // the move that is halfway through.
  ScriptImagePlacement::moveImageTo(img, 0, 0, 0, Dynamic());
  EXPECT_DOUBLE_EQ(img->get_imgX(), 0);
  // The first move would have run until 1, so at 0.9 it would still be pulling x towards 100 had
  // it not been replaced.
  tweenTo(0.9);
  EXPECT_DOUBLE_EQ(img->get_imgX(), 0) << "the earlier tween let go";
}

TEST_F(ScriptImagePlacementTest, SettingPositionAndOriginByName) {
  quorvel::settings::EngineSettings::s.SCALE = 2;
  auto img = instance();
  call("setXForImage", {Dynamic(img), 4.5});
  call("setYForImage", {Dynamic(img), 1});
  EXPECT_DOUBLE_EQ(img->x, 9);
  EXPECT_DOUBLE_EQ(img->y, 2);
  // The origin is in game units too. The sprite moves by +2 pixels, from 9 to 11, and the bitmap
  // inside it by -2, so the picture stays where it was while the point it turns around shifts.
  call("setOriginForImage", {Dynamic(img), 1, 2});
  EXPECT_DOUBLE_EQ(img->offsetX, 1);
  EXPECT_DOUBLE_EQ(img->offsetY, 2);
  EXPECT_DOUBLE_EQ(img->x, 11);
  EXPECT_DOUBLE_EQ(img->img->x, -2);
}

}  // namespace
