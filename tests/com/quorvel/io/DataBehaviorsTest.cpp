// The game data's behaviour definitions: indexed at start-up, built on
// first use and once, and a missing identifier quietly null.
#include <gtest/gtest.h>

#include "GameDataFixture.h"
#include "com/quorvel/models/behaviors/Attribute.h"
#include "runtime/Error.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::io::Data;
using testing_support::GameDataTest;

TEST_F(GameDataTest, BehavioursAreBuiltOnFirstUseAndOnce) {
  auto data = Data::get();
  EXPECT_EQ(data->behaviors.size(), 0u) << "nothing is built before it is asked for";
  // The index covers all three definitions in the file, while the store of built behaviours is
  // still empty.
  EXPECT_EQ(data->behaviorLookup.size(), 3u);
  auto every = data->behaviors.get(4);
  ASSERT_TRUE(every);
  EXPECT_EQ(every->name, "Every Type");
  EXPECT_EQ(every->attributes.asStringMap().items.size(), 22u);
  auto walker = data->behaviors.get(3);
  ASSERT_TRUE(walker);
  EXPECT_EQ(walker->name, "Walker") << "the shared view is pointed at each record in turn";
  // The same object is returned, so a change made through one holder is seen by the others.
  EXPECT_EQ(data->behaviors.get(4), every);
  // Building behaviour 3 moved the shared view to another record. Behaviour 4 must still have its
  // own attributes afterwards, so it cannot depend on where that view points.
  EXPECT_EQ(data->behaviors.get(4)->attributes.get("17").as<quorvel::models::behaviors::Attribute>()->type, "map");
  EXPECT_EQ(data->behaviors.size(), 2u);
}

TEST_F(GameDataTest, AMissingBehaviourIsNullWithoutATrace) {
  auto data = Data::get();
  // Starts after the data is loaded, so that traces from start-up are not counted.
  testing_support::TraceCapture traces;
  EXPECT_FALSE(data->behaviors.get(42));
  // Asked twice, because a first miss must not change how the second one is answered.
  EXPECT_FALSE(data->behaviors.get(42));
  EXPECT_TRUE(traces.lines().empty());
}

TEST_F(GameDataTest, ABehavioursFileWhoseRootIsNoListOfBehavioursIsRefusedByName) {
  using Root = std::function<runtime::Dynamic(::vrk::io::VrkWriter&)>;
  const std::vector<std::pair<const char*, Root>> roots = {
      {"a dynamic list",
       [](auto& out) {
         return testing_support::dynamicList(out, {1, 2});
       }},
      {"a list of scene headers",
       [](auto& out) {
         // This root is a list of records too, but of another type, so checking merely for a list
         // would not be enough to refuse it.
         auto list = std::make_shared<::vrk::io::VrkRecordList<testing_support::VrkSceneHeader>>(&out);
         list->allocateNew(1);
         list->next().setId(3);
         return runtime::Dynamic(list);
       }},
      {"a number", [](auto&) { return runtime::Dynamic(3); }},
  };
  for (const auto& [what, root] : roots) {
    ::vrk::io::VrkWriter out(testing_support::Typedefs::get());
    out.setRoot(root(out));
    // The file has to be replaced before Data::get, which loads the game data when there is no
    // instance yet.
    game.files[Data::BEHAVIORS_FILE] = out.finish();
    // Stays empty if nothing is thrown, so a root that is wrongly accepted fails the comparison
    // below.
    std::string error;
    try {
      Data::get();
    } catch (const runtime::Error& e) {
      error = e.value().toString();
    }
    EXPECT_EQ(error, "Data - Could not read assets/data/behaviors.vrk: its root is not a list of behaviours.") << what;
    // A failed load leaves no instance behind. The next root in the loop depends on this, since
    // Data::get then loads again.
    EXPECT_FALSE(Data::s.instance) << what;
  }
}

TEST_F(GameDataTest, AnEmptyBehavioursListGivesNoBehaviours) {
  ::vrk::io::VrkWriter out(testing_support::Typedefs::get());
  // A null root counts as an empty list, unlike the roots of the wrong kind above, which are
  // refused.
  out.setRoot(runtime::Dynamic());
  game.files[Data::BEHAVIORS_FILE] = out.finish();
  auto data = Data::get();
  EXPECT_TRUE(data->behaviorLookup.empty());
  EXPECT_FALSE(data->behaviors.get(3));
}

}  // namespace
