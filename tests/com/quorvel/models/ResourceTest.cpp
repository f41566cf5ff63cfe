/*
 * Checks how resources, atlases and groups are constructed, turned into text and reached by field
 * name. Objects are wrapped in a Dynamic to read or write a field by name, and the result is
 * compared with the constructor's arguments or the C++ field. A subclass that logs its calls shows
 * the order in which a reload runs its two hooks.
 */
#include "com/quorvel/models/Resource.h"

#include <gtest/gtest.h>

#include "com/quorvel/models/Atlas.h"
#include "com/quorvel/models/actor/Group.h"
#include "runtime/Class.h"

namespace {

using namespace quorvel::models;
using runtime::Dynamic;

// Reloading reaches these overrides by virtual dispatch, so the log holds the order of the calls
// without any real graphics.
struct CountingResource : Resource {
  using Resource::Resource;
  std::vector<std::string> calls;
  void loadGraphics() override { calls.push_back("load"); }
  void unloadGraphics() override { calls.push_back("unload"); }
};

TEST(ResourceTest, TextFormIsIdCommaName) {
  EXPECT_EQ(Resource(7, "Rock", 0).toString(), "7,Rock");
  EXPECT_EQ(Resource(7, "", 0).sID, "7,");
  auto r = std::make_shared<Resource>(12, "Tree", 3);
  EXPECT_EQ(Dynamic(r).get("sID").toString(), "12,Tree");
  EXPECT_EQ(Dynamic(r).get("atlasID").toInt(), 3);
}

TEST(ResourceTest, ReloadOfAnyPartUnloadsThenLoadsEverything) {
  for (int32_t part : {-1, 5}) {
    // A fresh resource for each part keeps the log of one pass out of the next.
    CountingResource r(1, "A", 0);
    r.reloadGraphics(part);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"unload", "load"})) << part;
  }
}

TEST(ResourceTest, AtlasStartsActiveOnlyForAllScenes) {
  Atlas shared(1, "Shared", true, {4, 5});
  Atlas own(2, "Own", false, {});
  EXPECT_TRUE(shared.active);
  EXPECT_FALSE(own.active);
  auto members = Dynamic(std::make_shared<Atlas>(shared)).get("members");
  ASSERT_EQ(members.length(), 2u);
  EXPECT_EQ(members.at(1).toInt(), 5);
}

TEST(GroupTest, TextFormFixedAtConstructionAndListOnlyGrows) {
  auto g = std::make_shared<actor::Group>(2, "Doodads");
  EXPECT_EQ(g->toString(), "[Group 2,Doodads]");
  // Renaming by name does not rebuild the text form.
  Dynamic(g).set("name", "Other");
  EXPECT_EQ(g->sID, "[Group 2,Doodads]");
  Dynamic actor = Dynamic::stringMap();
  g->addChild(actor);
  // Adding the same actor twice makes two entries, and the removal below takes out neither.
  g->addChild(actor);
  g->removeChild(actor);
  EXPECT_EQ(g->list.length(), 2u);
}

TEST(GroupTest, AngleHolderAngleIsWrittenAsDouble) {
  auto h = std::make_shared<actor::AngleHolder>();
  EXPECT_EQ(h->angle, 0);
  // The integer 45 is converted on its way into the double field.
  Dynamic(h).set("angle", 45);
  EXPECT_DOUBLE_EQ(h->angle, 45.0);
}

TEST(GroupTest, DefinitionsByName) {
  auto def = std::make_shared<CollisionGroupDef>(1, 3);
  EXPECT_EQ(Dynamic(def).get("group2").toInt(), 3);
  auto g = std::make_shared<GroupDef>(0, "Players");
  EXPECT_EQ(Dynamic(g).get("name").toString(), "Players");
}

}  // namespace
