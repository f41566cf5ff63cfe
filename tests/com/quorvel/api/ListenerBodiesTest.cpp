// The function values the game's scripts hand to listeners: each calls its
// body only while its script lives, and the typed ones only with the
// argument their lists call them with, handed over as itself.
#include "com/quorvel/api/ListenerBodies.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "com/quorvel/graphics/G.h"
#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/actor/Collision.h"

namespace {

using quorvel::api::bound;
using quorvel::api::collisionListener;
using quorvel::api::drawingListener;
using quorvel::graphics::G;
using quorvel::models::actor::Collision;
using runtime::Dynamic;

// Has to be owned by a shared pointer, as the listeners are made from a plain reference and must
// find out later whether the owner still lives. Addresses are noted instead of values, to prove
// that the very object passed in arrives.
struct BodyOwner : std::enable_shared_from_this<BodyOwner> {
  std::vector<const void*> seen;
};

// A drawing context starts with the game data's default font.
class ListenerBodiesTest : public testing_support::GameDataTest {};

// The arguments are held by value here so that they outlive the call that views them.
Dynamic callListenerWith(const Dynamic& fn, std::vector<Dynamic> args) { return fn.call(runtime::Args(args)); }

TEST(ListenerBodies, ABoundBodyRunsWhileItsScriptLivesAndReturnsNull) {
  auto script = std::make_shared<BodyOwner>();
  int calls = 0;
  // Adds up the argument counts, so the first call gives 2 and a body wrongly run by the later one
  // would make it 3.
  const Dynamic fn =
      bound(*script, [&calls](BodyOwner&, runtime::Args args) { calls += static_cast<int>(args.size()); });
  EXPECT_TRUE(callListenerWith(fn, {Dynamic(1), Dynamic(2)}).isNull());
  EXPECT_EQ(calls, 2);
  // Drops the last owner: the function value alone does not keep the script alive.
  script = nullptr;
  callListenerWith(fn, {Dynamic(1)});
  EXPECT_EQ(calls, 2) << "its script is gone";
}

TEST_F(ListenerBodiesTest, ADrawingListenerIsHandedItsContextAndSkipsACallWithoutOne) {
  auto script = std::make_shared<BodyOwner>();
  const Dynamic fn = drawingListener(*script, [](BodyOwner& self, G& g) { self.seen.push_back(&g); });
  auto g = std::make_shared<G>();
  // No argument, null, a plain number and an object of another class: each must be passed over
  // without an error.
  for (const auto& args : std::vector<std::vector<Dynamic>>{
           {}, {Dynamic()}, {Dynamic(3)}, {Dynamic(runtime::ObjectPtr(std::make_shared<Collision>()))}})
    callListenerWith(fn, args);
  EXPECT_TRUE(script->seen.empty()) << "no drawing context among them";
  // The second argument is surplus and is ignored.
  callListenerWith(fn, {Dynamic(runtime::ObjectPtr(g)), Dynamic(7)});
  EXPECT_EQ(script->seen, (std::vector<const void*>{g.get()}));
  const Dynamic kept = fn;
  script = nullptr;
  callListenerWith(kept, {Dynamic(runtime::ObjectPtr(g))});
}

TEST_F(ListenerBodiesTest, ACollisionListenerIsHandedItsRecordAndSkipsACallWithoutOne) {
  auto script = std::make_shared<BodyOwner>();
  const Dynamic fn = collisionListener(*script, [](BodyOwner& self, const Collision& c) { self.seen.push_back(&c); });
  // The same four kinds of unsuitable argument as for drawing, here with a drawing context as the
  // object of the wrong class.
  for (const auto& args : std::vector<std::vector<Dynamic>>{
           {}, {Dynamic()}, {Dynamic("hit")}, {Dynamic(runtime::ObjectPtr(std::make_shared<G>()))}})
    callListenerWith(fn, args);
  EXPECT_TRUE(script->seen.empty()) << "no collision record among them";
  auto record = std::make_shared<Collision>();
  callListenerWith(fn, {Dynamic(runtime::ObjectPtr(record))});
  EXPECT_EQ(script->seen, (std::vector<const void*>{record.get()}));
}

}  // namespace
