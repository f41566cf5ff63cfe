// An interface that objects implement beside Object converts as the object
// behind it, both ways, through fields and arguments by name.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "runtime/Runtime.h"

namespace {

// Not derived from Object, so a pointer to it says nothing by itself about the object behind it.
class Shape {
 public:
  virtual ~Shape() = default;
  virtual double area() const = 0;
};

}  // namespace

namespace runtime {
// Marks Shape as an interface of objects. It has to stand before the code that converts a Shape
// pointer, here the class definitions below, since a template can't be specialized after it was
// implicitly instantiated.
template <>
struct ObjectInterface<Shape> : std::true_type {};
}  // namespace runtime

namespace {

// With two bases, the Object part and the Shape part lie at different addresses, so converting
// between them needs a real cast.
class Square : public runtime::Object, public Shape {
  HELIX_CLASS(Square)
 public:
  explicit Square(double side = 0) : side(side) {}
  double area() const override { return side * side; }
  double side;
};

class Plain : public runtime::Object {
  HELIX_CLASS(Plain)
};

class Drawing : public runtime::Object {
  HELIX_CLASS(Drawing)
 public:
  std::shared_ptr<Shape> shape;
  // A null shape gives -1, which no square's area can be, so the tests can tell a null argument
  // from a shape.
  double areaOf(const std::shared_ptr<Shape>& s) const { return s ? s->area() : -1; }
};

}  // namespace

HELIX_DEFINE_CLASS(Square, "tests.Square", runtime::Object) { c.field("side", &Square::side); }
HELIX_DEFINE_CLASS(Plain, "tests.Plain", runtime::Object) {}
HELIX_DEFINE_CLASS(Drawing, "tests.Drawing", runtime::Object) {
  c.field("shape", &Drawing::shape).method("areaOf", &Drawing::areaOf);
}

namespace {

using runtime::Dynamic;

// Turns the outcome of a call into a string to compare. Exceptions other than runtime::Error pass
// through and fail the test.
std::string errorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const runtime::Error& e) {
    return e.isText() ? e.value().toString() : "not a text error";
  }
  return "no error";
}

TEST(ObjectInterfaceTest, AFieldTakesTheObjectAndGivesBackTheSameObject) {
  auto drawing = std::make_shared<Drawing>();
  auto square = std::make_shared<Square>(3);
  const Dynamic d(drawing);
  d.set("shape", Dynamic(square));
  // The cast moves the pointer to the Shape part, which is what the field must hold.
  EXPECT_EQ(drawing->shape.get(), static_cast<Shape*>(square.get()));
  const Dynamic back = d.get("shape");
  EXPECT_EQ(back.asObject(), square);
  EXPECT_DOUBLE_EQ(back.get("side").toFloat(), 3) << "its members by name";
  d.set("shape", Dynamic());
  EXPECT_EQ(drawing->shape, nullptr);
  EXPECT_TRUE(d.get("shape").isNull());
}

TEST(ObjectInterfaceTest, AnArgumentIsTheObjectAsItsInterface) {
  auto drawing = std::make_shared<Drawing>();
  const Dynamic square[] = {Dynamic(std::make_shared<Square>(2))};
  EXPECT_DOUBLE_EQ(Dynamic(drawing).callMethod("areaOf", square).toFloat(), 4);
  const Dynamic none[] = {Dynamic()};
  EXPECT_DOUBLE_EQ(Dynamic(drawing).callMethod("areaOf", none).toFloat(), -1);
}

TEST(ObjectInterfaceTest, AnObjectWithoutTheInterfaceOrAValueOfAnotherKindIsABadCast) {
  const Dynamic d(std::make_shared<Drawing>());
  // Plain is an object but no Shape, while 4 is no object at all; both end in the same error.
  EXPECT_EQ(errorOf([&] { d.set("shape", Dynamic(std::make_shared<Plain>())); }), "Bad Cast");
  EXPECT_EQ(errorOf([&] { d.set("shape", Dynamic(4)); }), "Bad Cast");
  EXPECT_TRUE(d.get("shape").isNull()) << "left as it was";
}

}  // namespace
