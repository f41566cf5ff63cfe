// The level scenes' classes as the engine makes them by name: each of the
// four phase-2 levels answers with the frame's ten scene attributes, in the
// frame's order, under its own field names, at their defaults, and takes a
// value written by name in the attribute's own kind.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "com/quorvel/models/Region.h"
#include "com/quorvel/models/actor/Actor.h"
#include "runtime/Class.h"
#include "scripts/ScriptsStartup.h"
#include "scripts/levels/LevelScene.h"

namespace {

using runtime::Dynamic;
using scripts::levels::LevelScene;

// Makes the scene through the runtime by its class name, with startup run before the lookup. The
// cast gives null when the object made is not a LevelScene, so callers assert the result before
// using it. Startup runs again on every call and has to bear that.
std::shared_ptr<LevelScene> made(const std::string& classname) {
  scripts::startup();
  const Dynamic args[] = {Dynamic(0), Dynamic()};
  return std::dynamic_pointer_cast<LevelScene>(runtime::createInstance(classname, args));
}

// Display name to field name, in the order the scenes must list them. A field name is an
// underscore and the display name without its spaces and punctuation, so "Win?" gives _Win and
// "1-6" gives _16.
const std::vector<std::pair<std::string, std::string>> FRAME_ATTRIBUTES = {
    {"Life", "_Life"},
    {"Phage Count", "_PhageCount"},
    {"Win?", "_Win"},
    {"Time", "_Time"},
    {"Viral Genome Count", "_ViralGenomeCount"},
    {"Region 0", "_Region0"},
    {"RNGx", "_RNGx"},
    {"1-6", "_16"},
    {"1-3", "_13"},
    {"Win Count", "_WinCount"},
};

TEST(LevelSceneAttributes, EveryPhaseTwoLevelHasTheFramesAttributesInOrderAtTheirDefaults) {
  for (const std::string scene : {"9", "10", "11", "51"}) {
    const std::string classname = "scripts.SceneEvents_" + scene;
    auto script = made(classname);
    ASSERT_NE(script, nullptr) << classname;
    // The number in the class name must match the level the script reads, which catches a class
    // tied to another level's data.
    EXPECT_EQ(script->level().scene, std::stoi(scene)) << "its own row";
    std::vector<std::pair<std::string, std::string>> listed;
    // Copied into a vector of pairs, so that one comparison fails on a missing, extra or misplaced
    // name alike.
    for (const auto& [display, field] : script->nameMap.asStringMap().items)
      listed.emplace_back(display, field.toString());
    EXPECT_EQ(listed, FRAME_ATTRIBUTES) << classname;

    const auto fields = script->getClass().fieldNames();
    // The class may list more fields after these ten, hence at least and not equal. It must be an
    // assertion that stops the test, as the loop below indexes that far.
    ASSERT_GE(fields.size(), FRAME_ATTRIBUTES.size());
    for (size_t i = 0; i < FRAME_ATTRIBUTES.size(); ++i)
      EXPECT_EQ(fields[i], FRAME_ATTRIBUTES[i].second) << "own fields first, in order";

    const Dynamic self(script);
    // Read by field name, as the engine would: _Win starts false, _Region0 and _RNGx start null,
    // and the other seven start at 0.
    for (const auto& [display, field] : FRAME_ATTRIBUTES) {
      const Dynamic value = self.get(field);
      if (field == "_Win")
        EXPECT_EQ(value, Dynamic(false));
      else if (field == "_Region0" || field == "_RNGx")
        EXPECT_TRUE(value.isNull()) << field;
      else
        EXPECT_EQ(value, Dynamic(0.0)) << field;
    }
  }
}

// The names a class lists, display name to field name, in order.
std::vector<std::pair<std::string, std::string>> listedNames(const LevelScene& script) {
  std::vector<std::pair<std::string, std::string>> listed;
  for (const auto& [display, field] : script.nameMap.asStringMap().items)
    listed.emplace_back(display, field.toString());
  return listed;
}

// Levels 7, 8 and 45 list the ten frame names and then the banner. Level 0 also has four names of
// its own in between.
TEST(LevelSceneAttributes, ThePhaseOneLevelsAddTheBannerAndTheFirstFourUnusedAttributes) {
  auto banner = FRAME_ATTRIBUTES;
  banner.emplace_back("Success Window", "_SuccessWindow");
  auto first(FRAME_ATTRIBUTES);
  // In level 0 "Win Count" comes after the four extra names, so it is taken off the end and put
  // back behind them: 10 - 1 + 6 makes 15 names.
  first.pop_back();
  first.insert(first.end(), {{"x", "x"},
                             {"y", "y"},
                             {"angle", "angle"},
                             {"Initial Angle", "initAngle"},
                             {"Win Count", "_WinCount"},
                             {"Success Window", "_SuccessWindow"}});
  for (const auto& [scene, names] :
       std::vector<std::pair<int, decltype(first)>>{{0, first}, {7, banner}, {8, banner}, {45, banner}}) {
    const std::string classname = "scripts.SceneEvents_" + std::to_string(scene);
    auto script = made(classname);
    ASSERT_NE(script, nullptr) << classname;
    EXPECT_EQ(script->level().scene, scene);
    EXPECT_EQ(listedNames(*script), names) << classname;
    const Dynamic self(script);
    EXPECT_TRUE(self.get("_SuccessWindow").isNull());
    // The field takes actors only: a number written to it leaves it null, while the actor written
    // next is held as the same object.
    self.set("_SuccessWindow", Dynamic(5));
    EXPECT_TRUE(self.get("_SuccessWindow").isNull()) << "no actor, no banner";
    auto actor = std::make_shared<quorvel::models::Actor>();
    self.set("_SuccessWindow", Dynamic(actor));
    EXPECT_EQ(script->_SuccessWindow, actor);
    // Only level 0 lists these two fields, so their defaults are checked there alone.
    if (scene == 0) {
      EXPECT_EQ(self.get("initAngle"), Dynamic(90.0));
      EXPECT_EQ(self.get("angle"), Dynamic(0.0));
    }
  }
}

// One write by field name and the value a read by the same name must then give.
struct Written {
  const char* field;
  Dynamic value;
  Dynamic readBack;  // null: the field is left empty
};

// For _Win a number counts by its whole part: 0.5 becomes 0 and reads false, -1.5 becomes -1 and
// reads true. A string reads false, even "true". _Region0 refuses an actor, while _RNGx takes
// either a region or an actor but no string.
TEST(LevelSceneAttributes, AValueWrittenByNameTakesTheAttributesKind) {
  auto region = std::make_shared<quorvel::models::Region>();
  auto actor = std::make_shared<quorvel::models::Actor>();
  const std::vector<Written> cases = {
      {"_ViralGenomeCount", Dynamic(4), Dynamic(4.0)}, {"_16", Dynamic(2.5), Dynamic(2.5)},
      {"_Win", Dynamic(true), Dynamic(true)},          {"_Win", Dynamic(2), Dynamic(true)},
      {"_Win", Dynamic(0.5), Dynamic(false)},          {"_Win", Dynamic(-1.5), Dynamic(true)},
      {"_Win", Dynamic("true"), Dynamic(false)},       {"_Win", Dynamic(), Dynamic(false)},
      {"_Region0", Dynamic(region), Dynamic(region)},  {"_Region0", Dynamic(actor), Dynamic()},
      {"_RNGx", Dynamic(actor), Dynamic(actor)},       {"_RNGx", Dynamic(region), Dynamic(region)},
      {"_RNGx", Dynamic("actor 1"), Dynamic()},
  };
  for (const auto& c : cases) {
    // A new script for each row, so a refused value is read back from a field still at its default
    // and not from one an earlier row filled.
    auto script = made("scripts.SceneEvents_9");
    const Dynamic self(script);
    self.set(c.field, c.value);
    EXPECT_EQ(self.get(c.field), c.readBack) << c.field << " <- " << c.value.toString();
  }
}

}  // namespace
