/*
 * Describes small classes to the runtime and then uses them by name: creating objects, reading and
 * writing fields, calling methods and statics, and casting. The tests compare what the named
 * access returns with the C++ objects behind it. Each HELIX_DEFINE_CLASS body lists the members
 * its class offers, and the fixture registers Counter and LabelledCounter before a test and clears
 * the registry after it. Counter::instances is a C++ static that the clearing does not reset, so a
 * test must set it before relying on its value.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "runtime/Runtime.h"

namespace {

class Counter : public runtime::Object {
  HELIX_CLASS(Counter)
 public:
  // The defaults serve C++ callers such as make_shared<Counter>(2). They are not part of the
  // parameter types, so the registration has to name both int and std::string.
  explicit Counter(int start = 0, std::string label = "") : count(start), label(std::move(label)) {}
  int count;
  std::string label;
  // No constructor argument sets this, so it is 1.0 after normal construction; a 0 marks an object
  // from the empty factory.
  double scale = 1.0;
  // The constructor does not touch this; it is here to be read and written through the class.
  static int instances;
  static int twice(int n) { return n * 2; }
  void add(int n) { count += n; }
  double weighted(int n, double weight) const { return n * weight; }
};
int Counter::instances = 0;

HELIX_DEFINE_CLASS(Counter, "tests.Counter", runtime::Object) {
  c.constructor<int, std::string>()
      // Made empty: what the constructor sets is left at zero.
      .emptyFactory([]() -> runtime::ObjectPtr {
        auto made = std::make_shared<Counter>();
        made->scale = 0;
        return made;
      })
      .field("count", &Counter::count)
      .readOnly("label", &Counter::label)
      .field("scale", &Counter::scale)
      .method("add", &Counter::add)
      .method("weighted", &Counter::weighted)
      .deprecated("weighted", "Use add")
      .staticField("instances", &Counter::instances)
      .staticMethod("twice", &Counter::twice);
}

class LabelledCounter : public Counter {
  HELIX_CLASS(LabelledCounter)
 public:
  using Counter::Counter;
  bool visible = true;
};

// Naming Counter as the base brings in its fields and methods, so only visible is added. The empty
// factory is not passed down, and none is given here.
HELIX_DEFINE_CLASS(LabelledCounter, "tests.LabelledCounter", Counter) {
  c.constructor<int, std::string>().field("visible", &LabelledCounter::visible);
}

// Holds a counter it always reads: its field refuses null.
class CounterHolder : public runtime::Object {
  HELIX_CLASS(CounterHolder)
 public:
  // Holds an object from construction on, so the rule that it is not null is true before the first
  // write by name.
  std::shared_ptr<Counter> held = std::make_shared<Counter>(3);
};

HELIX_DEFINE_CLASS(CounterHolder, "tests.CounterHolder", runtime::Object) {
  c.constructor<>().nonNullField("held", &CounterHolder::held);
}

class ClassTest : public ::testing::Test {
 protected:
  // CounterHolder is not in the list: its test makes it with make_shared and never looks it up by
  // name.
  void SetUp() override { runtime::registerClasses<Counter, LabelledCounter>(); }
  void TearDown() override { runtime::clearClassRegistry(); }
};

TEST_F(ClassTest, CreatesByNameWithArguments) {
  const runtime::Dynamic args[] = {5, "five"};
  auto object = runtime::createInstance("tests.Counter", args);
  // createInstance gives a pointer to the base type; the cast shows that the object behind it
  // really is a Counter.
  auto counter = std::dynamic_pointer_cast<Counter>(object);
  ASSERT_TRUE(counter);
  EXPECT_EQ(counter->count, 5);
  EXPECT_EQ(counter->label, "five");
  EXPECT_EQ(object->toString(), "tests.Counter");
}

TEST_F(ClassTest, MissingArgumentsReadAsZero) {
  auto counter = std::dynamic_pointer_cast<Counter>(runtime::createInstance("tests.Counter"));
  ASSERT_TRUE(counter);
  EXPECT_EQ(counter->count, 0);
  // The missing n reads as null and becomes 0, so the call goes through and adds nothing.
  counter->callMethod("add", {});
  EXPECT_EQ(counter->count, 0);
  const runtime::Dynamic one[] = {3};
  // Here n is 3 and the missing weight becomes 0.0, so the product is 0.0.
  EXPECT_EQ(counter->callMethod("weighted", one).toFloat(), 0.0);
}

TEST_F(ClassTest, UnknownClassIsATextError) {
  // Looking up an unknown name gives a null pointer, while creating from it throws: callers of
  // findClass must test the result.
  EXPECT_EQ(runtime::findClass("tests.Nope"), nullptr);
  try {
    runtime::createInstance("tests.Nope");
    FAIL() << "no error";
  } catch (const runtime::Error& e) {
    EXPECT_TRUE(e.isText());
    EXPECT_STREQ(e.what(), "Class not found: tests.Nope");
  }
}

TEST_F(ClassTest, CreatesEmptyWhereTheClassCanBeAndSaysWhyNotElsewhere) {
  auto counter = std::dynamic_pointer_cast<Counter>(runtime::createEmptyInstance("tests.Counter"));
  ASSERT_TRUE(counter);
  // The constructor alone would leave 1.0, so the 0 shows that the empty factory made the object.
  EXPECT_EQ(counter->scale, 0);
  EXPECT_TRUE(Counter::staticClass().canCreateEmpty());
  EXPECT_FALSE(LabelledCounter::staticClass().canCreateEmpty()) << "an empty creator is the class's own";
  // A class without an empty creator and a name that is not registered are told apart by their
  // messages.
  const std::vector<std::pair<const char*, const char*>> refused = {
      {"tests.LabelledCounter", "Class tests.LabelledCounter cannot be created empty"},
      {"tests.Nope", "Class not found: tests.Nope"},
  };
  for (const auto& [name, message] : refused) {
    try {
      runtime::createEmptyInstance(name);
      // Unlike FAIL, this does not leave the test, so the remaining names are still tried.
      ADD_FAILURE() << name;
    } catch (const runtime::Error& e) {
      EXPECT_TRUE(e.isText());
      EXPECT_STREQ(e.what(), message);
    }
  }
}

TEST_F(ClassTest, MembersByName) {
  // A LabelledCounter is used so that count, label and add have to be found through its base
  // class.
  auto counter = std::make_shared<LabelledCounter>(1, "one");
  runtime::Dynamic value = counter;

  EXPECT_EQ(value.get("count").toInt(), 1);
  value.set("count", 4.7);  // a float written to an integer field truncates
  EXPECT_EQ(counter->count, 4);
  value.set("visible", false);
  EXPECT_FALSE(counter->visible);
  EXPECT_EQ(value.get("label").toString(), "one");
  EXPECT_THROW(value.set("label", "x"), runtime::Error);
  try {
    // Writing an unknown name throws, but reading one, as done further down, gives null without an
    // error.
    value.set("nothing", 1);
    FAIL() << "no error";
  } catch (const runtime::Error& e) {
    EXPECT_TRUE(e.isText());
    EXPECT_STREQ(e.what(), "Invalid field:nothing");
  }
  EXPECT_TRUE(value.get("nothing").isNull());

  const runtime::Dynamic args[] = {2};
  // The count is 4 after the truncated write of 4.7, so adding 2 makes 6, and the bound call below
  // takes it to 16.
  value.callMethod("add", args);
  EXPECT_EQ(counter->count, 6);
  const runtime::Dynamic weightArgs[] = {3, 0.5};
  EXPECT_DOUBLE_EQ(value.callMethod("weighted", weightArgs).toFloat(), 1.5);

  // A method read as a value stays bound to its object.
  auto bound = value.get("add");
  ASSERT_TRUE(bound.isFunction());
  bound(10);
  EXPECT_EQ(counter->count, 16);

  try {
    // An unknown name reads as null, so the error is that of calling null and does not say which
    // method was asked for.
    value.callMethod("missing", {});
    FAIL() << "no error";
  } catch (const runtime::Error& e) {
    EXPECT_STREQ(e.what(), "Null Function Pointer");
  }
}

TEST_F(ClassTest, ANonNullFieldRefusesNullAndOtherClassesAndKeepsItsObject) {
  auto holder = std::make_shared<CounterHolder>();
  const runtime::Dynamic value = holder;
  const auto kept = holder->held;
  // Only null gets a message that names the field; an object of another class and a plain number
  // both get the general BAD_CAST text.
  const std::vector<std::pair<runtime::Dynamic, std::string>> refused = {
      {runtime::Dynamic(), "Field held of tests.CounterHolder cannot be null"},
      {runtime::Dynamic(std::make_shared<CounterHolder>()), runtime::BAD_CAST},
      {runtime::Dynamic(7), runtime::BAD_CAST},
  };
  for (const auto& [written, error] : refused) {
    try {
      value.set("held", written);
      ADD_FAILURE() << "no error for " << written.toString();
    } catch (const runtime::Error& e) {
      EXPECT_TRUE(e.isText());
      EXPECT_EQ(e.value().toString(), error);
    }
    // Checked after each refusal, so a write that threw but still replaced the object is caught
    // with its own case.
    EXPECT_EQ(holder->held, kept);
  }
  auto labelled = std::make_shared<LabelledCounter>(5);
  value.set("held", runtime::Dynamic(labelled));
  EXPECT_EQ(holder->held, labelled) << "a subclass is an object of the class";
  EXPECT_EQ(value.get("held").get("count").toInt(), 5);
}

TEST_F(ClassTest, StaticsThroughTheClass) {
  const runtime::Class* cls = runtime::findClass("tests.Counter");
  ASSERT_NE(cls, nullptr);
  cls->setStatic("instances", 9);
  EXPECT_EQ(Counter::instances, 9);
  EXPECT_EQ(cls->getStatic("instances").toInt(), 9);
  const runtime::Dynamic args[] = {21};
  EXPECT_EQ(cls->callStatic("twice", args).toInt(), 42);
  // The missing argument becomes 0, and twice 0 is 0.
  EXPECT_EQ(cls->callStatic("twice", {}).toInt(), 0);
  // Statics follow the same rule as fields of an object: an unknown name reads as null and refuses
  // a write.
  EXPECT_TRUE(cls->getStatic("nothing").isNull());
  EXPECT_THROW(cls->setStatic("nothing", 1), runtime::Error);
}

TEST_F(ClassTest, CastsAndHierarchy) {
  runtime::Dynamic value = std::make_shared<LabelledCounter>();
  EXPECT_TRUE(value.as<Counter>());
  EXPECT_TRUE(LabelledCounter::staticClass().isSubclassOf(Counter::staticClass()));
  EXPECT_FALSE(Counter::staticClass().isSubclassOf(LabelledCounter::staticClass()));
  runtime::Dynamic plain = std::make_shared<Counter>();
  // A cast to the wrong class throws, but a cast of null gives a null pointer, so code that uses
  // as must still test for null.
  EXPECT_THROW(plain.as<LabelledCounter>(), runtime::Error);
  EXPECT_EQ(runtime::Dynamic().as<Counter>(), nullptr);
  // The inherited fields are listed together with visible, and the read-only label counts as a
  // field. The static instances and the methods are left out.
  const std::vector<std::string> expected = {"count", "label", "scale", "visible"};
  EXPECT_EQ(LabelledCounter::staticClass().fieldNames(), expected);
}

// A deprecated member still answers by name; the registry reports its
// text by the member's name, for the class and every class below it, and
// nothing for a member that is not deprecated or not there.
TEST_F(ClassTest, DeprecatedMembersAreReportedByNameWithTheirText) {
  const runtime::Class& counter = Counter::staticClass();
  const runtime::Class& labelled = LabelledCounter::staticClass();
  // An assertion that ends the test, because the next line dereferences the pointer.
  ASSERT_NE(counter.deprecation("weighted"), nullptr);
  EXPECT_EQ(*counter.deprecation("weighted"), "Use add");
  ASSERT_NE(labelled.deprecation("weighted"), nullptr);
  EXPECT_EQ(*labelled.deprecation("weighted"), "Use add");
  for (const char* name : {"add", "count", "twice", "visible", "missing"}) {
    EXPECT_EQ(counter.deprecation(name), nullptr) << name;
    EXPECT_EQ(labelled.deprecation(name), nullptr) << name;
  }
  const runtime::Dynamic c(std::make_shared<Counter>(2));
  // The result comes from the arguments alone, 3 * 0.5; the count of 2 plays no part in it.
  EXPECT_EQ(c.callMethod("weighted", std::vector<runtime::Dynamic>{runtime::Dynamic(3), runtime::Dynamic(0.5)}),
            runtime::Dynamic(1.5));
}

}  // namespace
