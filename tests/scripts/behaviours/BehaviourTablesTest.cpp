// The reusable behaviours' attribute tables: each class is found by its
// dotted name, made from the argument array the engine passes, and enters
// its attributes into its name map in declaration order (an actor
// behaviour's "Actor" where its table puts it) with their defaults; and
// every attribute the game's behaviour file gives a class lands in a field
// of it, so that no attribute write of the engine fails.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/models/behaviors/Attribute.h"
#include "runtime/Class.h"
#include "scripts/ScriptedGameFixture.h"

namespace {

using runtime::Dynamic;

// One expected attribute. The name map is keyed by the display name and holds the field name,
// which is also the name getField() takes.
struct Entry {
  std::string displayName;
  std::string field;
  Dynamic constructed;  // what the constructor leaves in the field
};
// What is expected of one behaviour class. Both table tests walk these rows, so a class added here
// is checked against its own name map and against the game's behaviour file.
struct Table {
  // The key of the behaviour in the loaded game data.
  int behaviourId;
  // Without the "scripts." prefix: toString() gives this bare name, while class lookup and the
  // behaviour file use the prefixed one.
  std::string className;
  // Decides whether the constructor gets three arguments or two, and whether one entry, the actor,
  // is expected to be absent from the behaviour file.
  bool actorBased;
  std::vector<Entry> entries;  // "Actor" included where it stands
};

// Only the two names of this row are compared; the check of constructed values skips the field
// "actor".
const Entry ACTOR{"Actor", "actor", Dynamic()};
// Null, for fields the constructor leaves unset.
const Dynamic NONE;

// The order of the entries is part of the expectation, which is why the actor is not first in
// every table. A field name is the display name with spaces and punctuation dropped and an
// underscore in front, so "Up Animation (Idle)" becomes "_UpAnimationIdle"; the actor row alone
// departs from this. Odd spellings such as "Animtations" must stay as they are, because names are
// matched letter for letter.
std::vector<Table> tables() {
  return {
      {7,
       "Design_7_7_8WayMovement",
       true,
       {{"Down Control", "_DownControl", NONE},
        ACTOR,
        {"Left Control", "_LeftControl", NONE},
        {"Right Control", "_RightControl", NONE},
        {"Move X", "_MoveX", Dynamic(0.0)},
        {"Move Y", "_MoveY", Dynamic(0.0)},
        {"Normalize Diagonal Speed", "_NormalizeDiagonalSpeed", Dynamic(true)},
        {"Sqrt2", "_Sqrt2", Dynamic(0.0)},
        {"Stop Turning While Moving", "_StopTurningWhileMoving", Dynamic(true)},
        {"Use Controls", "_UseControls", Dynamic(true)},
        {"Speed", "_Speed", Dynamic(30.0)},
        {"Use Animations", "_UseAnimations", Dynamic(true)},
        {"Up Animation (Idle)", "_UpAnimationIdle", NONE},
        {"Up Animation", "_UpAnimation", NONE},
        {"Down Animation (Idle)", "_DownAnimationIdle", NONE},
        {"Down Animation", "_DownAnimation", NONE},
        {"Left Animation (Idle)", "_LeftAnimationIdle", NONE},
        {"Left Animation", "_LeftAnimation", NONE},
        {"Right Animation (Idle)", "_RightAnimationIdle", NONE},
        {"Right Animation", "_RightAnimation", NONE},
        {"Prefer Vertical Animtations", "_PreferVerticalAnimtations", Dynamic(false)},
        {"Up Control", "_UpControl", NONE}}},
      {6, "Design_6_6_StayInBounds", true, {ACTOR}},
      {91, "Design_91_91_movetocenter", true, {ACTOR}},
      {25, "Design_25_25_StayinCircleRegion", true, {ACTOR}},
      {24,
       "Design_24_24_RandomMovement",
       true,
       {ACTOR,
        {"Random Number", "_RandomNumber", Dynamic(0.0)},
        {"Move Dir", "_MoveDir", Dynamic("")},
        {"Speed", "_Speed", Dynamic(7.0)},
        {"Recorded X Coor", "_RecordedXCoor", Dynamic(0.0)},
        {"Recorded Y Coor", "_RecordedYCoor", Dynamic(0.0)},
        {"Collided", "_Collided", Dynamic(false)},
        {"Fire Projectiles?", "_FireProjectiles", Dynamic(false)},
        {"Fire Every", "_FireEvery", Dynamic(5.0)},
        {"Projectile Speed", "_ProjectileSpeed", Dynamic(14.0)}}},
      {1,
       "Design_1_1_FireBullet",
       true,
       {{"Direction Mode", "_DirectionMode", Dynamic("")},
        ACTOR,
        {"Bullet Speed", "_BulletSpeed", Dynamic(50.0)},
        {"Bullet Type", "_BulletType", NONE},
        {"Direction", "_Direction", Dynamic(0.0)},
        {"Offset", "_Offset", Dynamic(0.0)},
        {"Fire Control", "_FireControl", NONE},
        {"Fire Direction", "_FireDirection", Dynamic(0.0)},
        {"Use Controls", "_UseControls", Dynamic(true)},
        {"Use the Mouse", "_UsetheMouse", Dynamic(true)},
        {"Limit Bullets Alive", "_LimitBulletsAlive", Dynamic(false)},
        {"Maximum Bullets Alive", "_MaximumBulletsAlive", Dynamic(1.0)},
        {"Bullets Alive", "_BulletsAlive", Dynamic(0.0)},
        {"Fire", "_Fire", Dynamic(false)},
        {"Wait", "_Wait", Dynamic(false)},
        {"Rate Of Fire", "_RateOfFire", Dynamic(3.0)},
        {"Maximum Ammunition", "_MaximumAmmunition", Dynamic(5.0)},
        {"Current Ammunition", "_CurrentAmmunition", Dynamic(5.0)},
        {"Use Ammunition", "_UseAmmunition", Dynamic(false)},
        {"Up Animations", "_UpAnimations", Dynamic("")},
        {"Down Animations", "_DownAnimations", Dynamic("")},
        {"Left Animations", "_LeftAnimations", Dynamic("")},
        {"Right Animations", "_RightAnimations", Dynamic("")}}},
      {136,
       "Design_136_136_OnScreenButton",
       true,
       {ACTOR,
        {"Normal Animation", "_NormalAnimation", NONE},
        {"Pressed Animation", "_PressedAnimation", NONE},
        {"Control", "_Control", NONE},
        {"Show Only in Mobile Games", "_ShowOnlyinMobileGames", Dynamic(false)},
        {"Down", "_Down", Dynamic(false)},
        {"Allow Slide", "_AllowSlide", Dynamic(false)},
        {"Hover Animation", "_HoverAnimation", NONE},
        {"Touching IDs", "_TouchingIDs", NONE},
        {"On Self", "_OnSelf", Dynamic(false)},
        {"Was Touching", "_WasTouching", Dynamic(false)},
        {"Enable Multi-Touch", "_EnableMultiTouch", Dynamic(true)}}},
      {166, "Design_166_166_AnchortoScreen", true, {ACTOR}},
      {165, "Design_165_165_CannotExitScreen", true, {ACTOR}},
      {167, "Design_167_167_Fullscreenmodeafteeclick", true, {ACTOR}},
      {176,
       "Design_176_176_OpenURLModified",
       false,
       {{"Button Actor Type List", "_ButtonActorTypeList", NONE}, {"URL List", "_URLList", NONE}}},
  };
}

using BehaviourTablesTest = scripts_testing::ScriptedGameTest;

// Looks at the script as its constructor leaves it: init() is not called, so the values compared
// are the defaults before the engine writes any attribute.
TEST_F(BehaviourTablesTest, EachClassMapsItsAttributesInOrderWithTheirDefaults) {
  for (const Table& t : tables()) {
    SCOPED_TRACE(t.className);
    // An actor behaviour takes one argument more than a scene behaviour. Null stands in for the
    // objects, as construction alone must be enough to fill the name map.
    const std::vector<Dynamic> args = t.actorBased ? std::vector<Dynamic>{Dynamic(0), Dynamic(), Dynamic()}
                                                   : std::vector<Dynamic>{Dynamic(0), Dynamic()};
    auto object = runtime::createInstance("scripts." + t.className, runtime::Args(args.data(), args.size()));
    // Gives null when the object is not a Script. The assertion after it then ends the whole test,
    // leaving the later tables unchecked; the trace names the class it stopped at.
    auto script = std::dynamic_pointer_cast<quorvel::behavior::Script>(object);
    ASSERT_TRUE(script);
    EXPECT_EQ(script->toString(), t.className);
    // Copied into a vector in the map's own order, so that the single comparison below catches a
    // missing, an extra, a renamed and a misplaced attribute alike.
    std::vector<std::pair<std::string, std::string>> mapped;
    for (const auto& [display, field] : script->nameMap.asStringMap().items)
      mapped.emplace_back(display, field.toString());
    std::vector<std::pair<std::string, std::string>> expected;
    for (const Entry& e : t.entries) expected.emplace_back(e.displayName, e.field);
    EXPECT_EQ(mapped, expected);
    for (const Entry& e : t.entries) {
      if (e.field == "actor") continue;
      EXPECT_EQ(script->getField(e.field), e.constructed) << e.field;
    }
  }
}

// Compares in both directions: the loop finds attributes of the file that have no field in the
// class, and the count at the end finds entries of the table that the file does not give.
TEST_F(BehaviourTablesTest, EveryAttributeOfTheBehaviourFileLandsInAFieldOfItsClass) {
  for (const Table& t : tables()) {
    SCOPED_TRACE(t.className);
    const auto templ = quorvel::io::Data::get()->behaviors.get(t.behaviourId);
    ASSERT_TRUE(templ);
    EXPECT_EQ(templ->classname, "scripts." + t.className);
    // One array serves both kinds of behaviour: a scene behaviour is passed a count of 2 and so
    // sees only the first two values.
    const std::vector<Dynamic> args{Dynamic(0), Dynamic(), Dynamic()};
    auto script = std::dynamic_pointer_cast<quorvel::behavior::Script>(
        runtime::createInstance(templ->classname, runtime::Args(args.data(), t.actorBased ? 3 : 2)));
    ASSERT_TRUE(script);
    const auto fields = script->getClass().fieldNames();
    size_t given = 0;
    for (const auto& [id, a] : templ->attributes.asStringMap().items) {
      auto attribute = std::dynamic_pointer_cast<quorvel::models::behaviors::Attribute>(a.asObject());
      ASSERT_TRUE(attribute);
      // The file's name goes through the script's own translation first, as "poxY" becomes "_poxY"
      // for the orbiting actors. Writing to a field the class lacks fails with "Invalid field:",
      // which this lookup rules out for each attribute.
      const std::string field = script->toInternalName(attribute->fieldName);
      EXPECT_NE(std::find(fields.begin(), fields.end(), field), fields.end()) << attribute->fullName;
      ++given;
    }
    // The file does not list the actor, so one is added for actor behaviours. Random movement has
    // 9 attributes in the file and 10 entries here; the URL behaviour has 2 and 2.
    EXPECT_EQ(given + (t.actorBased ? 1 : 0), t.entries.size()) << "the file gives every attribute the class has";
  }
}

// Goes beyond the table checks by writing array values into the two fields, which start as null,
// and reading them back.
TEST_F(BehaviourTablesTest, TheUrlListsAreReadAndWrittenByName) {
  const std::vector<Dynamic> args{Dynamic(0), Dynamic()};
  auto script = std::dynamic_pointer_cast<quorvel::behavior::Script>(
      runtime::createInstance("scripts.Design_176_176_OpenURLModified", runtime::Args(args.data(), args.size())));
  ASSERT_TRUE(script);
  // Runs before the writes, so the values read back below are the ones set after it.
  script->init();
  const Dynamic urls = Dynamic::array({Dynamic("https://example.org/a"), Dynamic("https://example.org/b")});
  // setField() is given the internal name with its underscore, so the name map plays no part here.
  script->setField("_URLList", urls);
  script->setField("_ButtonActorTypeList", Dynamic::array({Dynamic(248), Dynamic(250)}));
  EXPECT_EQ(script->getField("_URLList"), urls);
  // This list was built in place and has no variable to compare with, so only its length is
  // checked.
  EXPECT_EQ(script->getField("_ButtonActorTypeList").asArray().items.size(), 2u);
}

}  // namespace
