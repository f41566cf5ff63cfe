// Checked writes by name: a value of the field's kind is stored, any other
// is a text error naming the field, the class and what it wants, and the
// field keeps what it held.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/Runtime.h"

namespace {

// The kind the checked fields want; SpokedWheel is a subclass they take as well, and Pedal an
// unrelated class they refuse.
class Wheel : public runtime::Object {
  HELIX_CLASS(Wheel)
};
class SpokedWheel : public Wheel {
  HELIX_CLASS(SpokedWheel)
};
class Pedal : public runtime::Object {
  HELIX_CLASS(Pedal)
};

// A plain struct outside the class registry: by name, pads is reached through the Bike that holds
// it.
struct Brakes {
  int32_t pads = 2;
};

// The start values matter: the refusal test compares the fields with them after all its writes
// have failed.
class Bike : public runtime::Object {
  HELIX_CLASS(Bike)
 public:
  std::shared_ptr<Wheel> front = std::make_shared<Wheel>();
  std::shared_ptr<Wheel> spare;
  int32_t gears = 3;
  double weight = 9.5;
  bool folded = false;
  std::string owner = "kim";
  Brakes brakes;
  std::vector<std::shared_ptr<Wheel>> rack;
};

HELIX_DEFINE_CLASS(Wheel, "tests.Wheel", runtime::Object) {}
HELIX_DEFINE_CLASS(SpokedWheel, "tests.SpokedWheel", Wheel) {}
HELIX_DEFINE_CLASS(Pedal, "tests.Pedal", runtime::Object) {}
HELIX_DEFINE_CLASS(Bike, "tests.Bike", runtime::Object) {
  // With no Nulls argument a field refuses null, as front does; spare asks for Nulls::allowed
  // because it starts out empty.
  c.checkedField("front", &Bike::front)
      .checkedField("spare", &Bike::spare, runtime::Nulls::allowed)
      .checkedField("gears", &Bike::gears)
      .checkedField("weight", &Bike::weight)
      .checkedField("folded", &Bike::folded)
      .checkedField("owner", &Bike::owner)
      .property(
          "rack",
          [](Bike& b) { return runtime::Dynamic::array(std::vector<runtime::Dynamic>(b.rack.begin(), b.rack.end())); },
          [](Bike& b, const runtime::Dynamic& v) {
            // The list is built aside and moved in only once checkedList has passed all of it. If
            // the second entry is refused, the error leaves here with rack untouched, instead of
            // holding the first entry alone.
            std::vector<std::shared_ptr<Wheel>> rack;
            // The class and the name given here go into the message, and Nulls::refused applies to
            // the entries: a wheel followed by null ends with "Field rack of tests.Bike cannot be
            // null".
            runtime::checkedList<std::shared_ptr<Wheel>>(b.getClass(), "rack", v, runtime::Nulls::refused,
                                                         [&rack](std::shared_ptr<Wheel> w) { rack.push_back(w); });
            b.rack = std::move(rack);
          });
  // The accessors take the Brakes, but the name pads belongs to Bike, so a refusal names
  // tests.Bike as the class.
  c.part(&Bike::brakes)
      .checkedProperty<int32_t>(
          "pads", runtime::Nulls::refused, [](Brakes& b) { return b.pads; }, [](Brakes& b, int32_t v) { b.pads = v; });
}

class CheckedValueTest : public ::testing::Test {
 protected:
  void SetUp() override { runtime::registerClasses<Wheel, SpokedWheel, Pedal, Bike>(); }
  // The registry is shared by the tests, so each one leaves it empty for the next.
  void TearDown() override { runtime::clearClassRegistry(); }
};

// Returns the text of the error the write raised, or an empty string when the write went through.
// No case expects an empty message, so a write accepted by mistake fails the comparison too.
std::string refusal(const runtime::Dynamic& subject, const char* field, const runtime::Dynamic& value) {
  try {
    subject.set(field, value);
  } catch (const runtime::Error& e) {
    EXPECT_TRUE(e.isText());
    return e.value().toString();
  }
  return "";
}

TEST_F(CheckedValueTest, AWriteOfTheWrongKindIsRefusedByNameAndTheFieldKeepsItsValue) {
  auto bike = std::make_shared<Bike>();
  const runtime::Dynamic subject(bike);
  // Kept to show at the end that the field still holds the very same object, not merely some
  // Wheel.
  const auto front = bike->front;
  struct Case {
    const char* field;
    runtime::Dynamic value;
    std::string message;
  };
  // Null has two wordings: a field that holds an object "cannot be null", while a number field
  // "wants an Int, not null".
  const Case cases[] = {
      {"front", runtime::Dynamic(std::make_shared<Pedal>()),
       "Field front of tests.Bike wants a tests.Wheel, not a tests.Pedal"},
      {"front", runtime::Dynamic("wheel"), "Field front of tests.Bike wants a tests.Wheel, not a String"},
      {"front", runtime::Dynamic(), "Field front of tests.Bike cannot be null"},
      {"spare", runtime::Dynamic(3), "Field spare of tests.Bike wants a tests.Wheel, not an Int"},
      {"gears", runtime::Dynamic("7"), "Field gears of tests.Bike wants an Int, not a String"},
      {"gears", runtime::Dynamic(2.5), "Field gears of tests.Bike wants an Int, not a Float"},
      {"gears", runtime::Dynamic(), "Field gears of tests.Bike wants an Int, not null"},
      {"weight", runtime::Dynamic(true), "Field weight of tests.Bike wants a Float, not a Bool"},
      {"folded", runtime::Dynamic(1), "Field folded of tests.Bike wants a Bool, not an Int"},
      {"owner", runtime::Dynamic(std::make_shared<Wheel>()),
       "Field owner of tests.Bike wants a String, not a tests.Wheel"},
      {"rack", runtime::Dynamic(std::make_shared<Wheel>()),
       "Field rack of tests.Bike wants an Array, not a tests.Wheel"},
      {"rack", runtime::Dynamic::array({runtime::Dynamic(std::make_shared<Wheel>()), runtime::Dynamic()}),
       "Field rack of tests.Bike cannot be null"},
      {"pads", runtime::Dynamic::array(), "Field pads of tests.Bike wants an Int, not an Array"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field + (" := " + c.value.toString()));
    // All cases write to the same bike, so the checks after the loop show that none of the refused
    // writes left a trace.
    EXPECT_EQ(refusal(subject, c.field, c.value), c.message);
  }
  EXPECT_EQ(bike->front, front);
  EXPECT_EQ(bike->spare, nullptr);
  EXPECT_EQ(bike->gears, 3);
  EXPECT_EQ(bike->weight, 9.5);
  EXPECT_FALSE(bike->folded);
  EXPECT_EQ(bike->owner, "kim");
  EXPECT_TRUE(bike->rack.empty()) << "a list with one bad entry stores none of it";
  EXPECT_EQ(bike->brakes.pads, 2);
}

TEST_F(CheckedValueTest, AWriteOfTheRightKindIsStored) {
  auto bike = std::make_shared<Bike>();
  const runtime::Dynamic subject(bike);
  auto spoked = std::make_shared<SpokedWheel>();
  subject.set("front", runtime::Dynamic(spoked));  // a subclass is a wheel
  subject.set("spare", runtime::Dynamic(spoked));
  // Written after a wheel, so the null found below comes from this write and not from the start
  // value.
  subject.set("spare", runtime::Dynamic());     // may be empty
  // Stored as 4, while the refusal test shows 2.5 turned away: a checked Int field does not cut
  // off a fraction.
  subject.set("gears", runtime::Dynamic(4.0));  // a whole float counts
  // The other direction needs no such test of the value: an Int is taken by a Float field and
  // becomes 11.0.
  subject.set("weight", runtime::Dynamic(11));
  subject.set("folded", runtime::Dynamic(true));
  subject.set("owner", runtime::Dynamic("ana"));
  subject.set("rack", runtime::Dynamic::array({runtime::Dynamic(spoked)}));
  subject.set("pads", runtime::Dynamic(4));
  EXPECT_EQ(bike->front, spoked);
  EXPECT_EQ(bike->spare, nullptr);
  EXPECT_EQ(bike->gears, 4);
  EXPECT_EQ(bike->weight, 11.0);
  EXPECT_TRUE(bike->folded);
  EXPECT_EQ(bike->owner, "ana");
  ASSERT_EQ(bike->rack.size(), 1u);
  EXPECT_EQ(bike->rack[0], spoked);
  EXPECT_EQ(bike->brakes.pads, 4);
}

}  // namespace
