/*
 * Checks the display tree: the order of children, parent links, stage events, bounds, transforms
 * and access by property name. Small trees are built from sprites told apart by their names, and
 * names() reads a container's children back as text to compare. Within a test the steps build on
 * one another, so an expected order or size holds only after all the calls above it.
 */
#include "kit/display/DisplayObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/display/Bitmap.h"
#include "kit/display/Stage.h"
#include "runtime/Error.h"

namespace {

using kit::Event;
using kit::Sprite;
using runtime::Dynamic;

std::shared_ptr<Sprite> named(const std::string& name) {
  auto s = std::make_shared<Sprite>();
  s->name = name;
  return s;
}

// Lists the children from index 0, the bottom, to the top.
std::vector<std::string> names(const kit::DisplayObjectContainer& c) {
  std::vector<std::string> out;
  for (const auto& child : c.children()) out.push_back(child->name);
  return out;
}

TEST(DisplayObjectTest, ChildOperationsKeepOrderAndParents) {
  auto parent = named("p");
  auto a = named("a"), b = named("b"), c = named("c");
  parent->addChild(a);
  parent->addChild(b);
  parent->addChildAt(c, 0);
  EXPECT_EQ(names(*parent), (std::vector<std::string>{"c", "a", "b"}));
  EXPECT_EQ(parent->getChildIndex(b), 2);
  // From c, a, b the child is first taken out and then put in at 0, which shifts the other two up
  // without changing their order.
  parent->setChildIndex(b, 0);
  EXPECT_EQ(names(*parent), (std::vector<std::string>{"b", "c", "a"}));
  parent->addChild(b);  // re-adding an own child moves it to the top
  EXPECT_EQ(names(*parent), (std::vector<std::string>{"c", "a", "b"}));
  // Still three: adding b a second time moved it and left no duplicate.
  EXPECT_EQ(parent->numChildren(), 3);

  auto other = named("o");
  other->addChild(a);  // moving to another parent takes it away from the first
  EXPECT_EQ(names(*parent), (std::vector<std::string>{"c", "b"}));
  EXPECT_EQ(a->parent(), other.get());
  parent->removeChild(c);
  EXPECT_EQ(c->parent(), nullptr);
  // Asking for the index of an object that is not a child gives -1, whereas removing one is an
  // error.
  EXPECT_EQ(parent->getChildIndex(c), -1);
}

TEST(DisplayObjectTest, BadChildOperationsAreTextErrors) {
  auto parent = named("p"), child = named("c"), stranger = named("s");
  parent->addChild(child);
  // True only for a runtime::Error that carries text. A call that does not throw gives false, and
  // an exception of another type escapes and fails the test.
  auto isText = [](auto&& fn) {
    try {
      fn();
    } catch (const runtime::Error& e) {
      return e.isText();
    }
    return false;
  };
  EXPECT_TRUE(isText([&] { parent->removeChild(stranger); }));
  EXPECT_TRUE(isText([&] { parent->addChildAt(stranger, 5); }));
  EXPECT_TRUE(isText([&] { parent->addChildAt(stranger, -1); }));
  // With a single child the only index is 0, so 1 is already past the end.
  EXPECT_TRUE(isText([&] { parent->setChildIndex(child, 1); }));
  // This would put the parent inside its own child and close the tree into a loop.
  EXPECT_TRUE(isText([&] { child->addChild(parent); }));
  EXPECT_TRUE(isText([&] { parent->addChild(nullptr); }));
  // None of the refused calls may have changed the tree.
  EXPECT_EQ(names(*parent), std::vector<std::string>{"c"});
}

TEST(DisplayObjectTest, JoiningTheStageReachesEveryDescendantParentFirst) {
  auto stage = kit::Stage::create(100, 100);
  auto parent = named("p"), child = named("c");
  parent->addChild(child);
  std::vector<std::string> order;
  // The listener holds a plain pointer to its object. A shared pointer stored in the object's own
  // listener would keep the object alive for ever.
  for (auto& o : {parent, child})
    o->addEventListener(Event::ADDED_TO_STAGE, kit::EventDispatcher::listener([&order, target = o.get()](Event& e) {
                          EXPECT_EQ(e.currentTarget, target);
                          order.push_back(target->name + " added");
                        }));
  // Only the child listens for removal, so taking its parent off the stage adds one entry, though
  // the child itself never leaves the parent.
  child->addEventListener(Event::REMOVED_FROM_STAGE,
                          kit::EventDispatcher::listener([&order](Event&) { order.push_back("c removed"); }));
  stage->addChild(parent);
  EXPECT_EQ(child->stage(), stage.get());
  stage->removeChild(parent);
  EXPECT_EQ(child->stage(), nullptr);
  EXPECT_EQ(order, (std::vector<std::string>{"p added", "c added", "c removed"}));
}

TEST(DisplayObjectTest, BoundsFollowScaleRotationAndNesting) {
  auto parent = std::make_shared<Sprite>();
  auto shape = std::make_shared<kit::Shape>();
  shape->graphics->beginFill(0xFF0000);
  shape->graphics->drawRect(0, 0, 20, 10);
  shape->x = 5;
  shape->scaleX = 2;
  parent->addChild(shape);
  EXPECT_DOUBLE_EQ(shape->width(), 40);
  EXPECT_DOUBLE_EQ(shape->height(), 10);
  const auto inParent = parent->getBounds(nullptr);
  EXPECT_DOUBLE_EQ(inParent.x, 5);
  EXPECT_DOUBLE_EQ(inParent.width, 40);
  shape->rotation = 90;  // (0,0)-(40,10) turns onto (-10,0)-(0,40)
  const auto turned = shape->getBounds(nullptr);
  EXPECT_NEAR(turned.x, 5 - 10, 1e-9);
  EXPECT_NEAR(turned.height, 40, 1e-9);
  shape->rotation = 0;
  // Setting the width changes the scale, not the drawing: the rectangle is 20 wide, so 10 needs a
  // scaleX of 10 / 20 = 0.5.
  shape->setWidth(10);
  EXPECT_NEAR(shape->scaleX, 0.5, 1e-9);
  EXPECT_NEAR(shape->width(), 10, 1e-9);
  EXPECT_NEAR(shape->globalToLocal(kit::Point(10, 3)).x, 10, 1e-9);  // (10 - 5) / 0.5
  // The same number comes back because x = 10 maps onto itself here: 5 + 10 * 0.5 = 10.
  EXPECT_NEAR(shape->localToGlobal(kit::Point(10, 3)).x, 10, 1e-9);
}

TEST(DisplayObjectTest, MatrixRoundTripsThroughPositionScaleAndRotation) {
  kit::Sprite s;
  s.x = 3;
  s.y = -4;
  s.scaleX = 2;
  s.scaleY = 0.5;
  s.rotation = 30;
  const kit::Matrix m = s.matrix();
  kit::Sprite t;
  // The matrix is split back into position, scale and rotation. Both scales are positive, which
  // leaves one answer; a single flip could be read as a flip of either axis with a different
  // rotation.
  t.setMatrix(m);
  EXPECT_NEAR(t.x, 3, 1e-9);
  EXPECT_NEAR(t.y, -4, 1e-9);
  EXPECT_NEAR(t.scaleX, 2, 1e-9);
  EXPECT_NEAR(t.scaleY, 0.5, 1e-9);
  EXPECT_NEAR(t.rotation, 30, 1e-9);
}

TEST(DisplayObjectTest, PropertiesAreReachableByName) {
  auto sprite = std::make_shared<Sprite>();
  // The Dynamic shares the sprite instead of copying it, so values set by name show up in the C++
  // fields.
  Dynamic d(sprite);
  d.set("x", 12.5);
  d.set("alpha", 0.25);
  d.set("visible", false);
  d.set("name", "hud");
  EXPECT_EQ(sprite->x, 12.5);
  EXPECT_EQ(sprite->alpha, 0.25);
  EXPECT_FALSE(sprite->visible);
  EXPECT_EQ(d.get("name"), Dynamic("hud"));
  d.callMethod("addChild", std::vector<Dynamic>{Dynamic(std::make_shared<Sprite>())});
  // numChildren is a method in C++ but is read here by name like a field.
  EXPECT_EQ(d.get("numChildren"), Dynamic(1));
}

}  // namespace
