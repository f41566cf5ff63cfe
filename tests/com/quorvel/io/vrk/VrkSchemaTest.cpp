// Every record type of the schema: a record with every field set (its
// parents' fields included) is written, read back through its own class's
// typed getters and compared field by field. One pass over the schema table,
// so a type or field added there is covered here.
#include <gtest/gtest.h>

#include <string>

#include "com/quorvel/io/vrk/Records.h"
#include "com/quorvel/io/vrk/Typedefs.h"
#include "vrk/io/VrkReader.h"
#include "vrk/io/VrkWalker.h"
#include "vrk/io/VrkWriter.h"

namespace quorvel::io::vrk {
namespace qv = quorvel::io::vrk;
using runtime::Dynamic;
using ::vrk::io::VrkIO;
namespace {

// The value of every k-th field, the same on writing and on checking.
struct Values {
  // Numbers the values instead of storing them. Writing and checking each start at 0 and must call
  // next() equally often and in the same order; one call too many on either side shifts every
  // value after it.
  int k = 0;
  int next() { return ++k; }
};

// Sets and checks every field of an embedded record through its type's
// fields, by name on the writer and by offset on the reader.
void setEmbedded(::vrk::io::VrkWriter& out, ::vrk::core::VrkObject& view, Values& v) {
  // Every field of an embedded record is written as a number ending in .5, so this helper suits
  // only embedded types whose fields are all floats.
  for (const auto& f : view.getVrkType()->getFields()) out.setField(view, f->getName(), Dynamic(v.next() + 0.5));
}
// Reads the raw float at the view's address plus the field's offset, going round the getters. A
// field written by name at the wrong place would be found here.
void checkEmbedded(VrkIO& in, ::vrk::core::VrkObject& view, Values& v) {
  for (const auto& f : view.getVrkType()->getFields())
    EXPECT_DOUBLE_EQ(in.readFloat(view.getAddress() + f->getAddress()), v.next() + 0.5) << f->getName();
}

// Declared but not defined, so a record whose parent has no specialization of its own fails to
// compile instead of being skipped.
template <class T>
struct Fields;
template <>
struct Fields<::vrk::core::VrkObject> {
  // Ends the climb through the parents. VrkObject has no fields to set, so neither function takes
  // a number from the counter.
  static void set(::vrk::io::VrkWriter&, ::vrk::core::VrkObject&, Values&) {}
  static void check(VrkIO&, ::vrk::core::VrkObject&, Values&) {}
};

// Even numbers give true and odd ones false: the first value, 1, is written as false and the
// second as true.
#define SET_Bool(n, N, X) view.set##N(v.next() % 2 == 0);
#define SET_Int(n, N, X) view.set##N(1000 + v.next());
// A quarter is exact in binary, so small values such as 3.25 come back unchanged even if the field
// is stored in fewer bits than a double.
#define SET_Float(n, N, X) view.set##N(v.next() + 0.25);
#define SET_String(n, N, X) view.set##N("s" + std::to_string(v.next()));
// Stores a whole record behind the dynamic field. The point is allocated before its x is set, and
// x carries the number that the check looks for.
#define SET_Dynamic(n, N, X)                           \
  {                                                    \
    auto point = std::make_shared<qv::VrkPoint>(&out); \
    point->allocateNew();                              \
    point->setX(v.next());                             \
    view.set##N(Dynamic(point));                       \
  }
// Uses two numbers, the second negated to cover the sign. With the counter at 4 the list holds 5
// and -6.
#define SET_IntList(n, N, X)        \
  {                                 \
    auto& list = view.create##N(2); \
    list.writeInt(v.next());        \
    list.writeInt(-v.next());       \
  }
// Puts an integer and a string in one list, so each entry must keep its own type on the way
// through.
#define SET_DynamicList(n, N, X)                               \
  {                                                            \
    auto& list = view.create##N(2);                            \
    list.writeObject(Dynamic(v.next()));                       \
    list.writeObject(Dynamic("d" + std::to_string(v.next()))); \
  }
// An odd number makes a list of three records and an even one a list of two. Their fields are left
// unset; the check looks at length, type and position.
#define SET_RecordList(n, N, X) view.create##N(2 + v.next() % 2);
// An embedded record lies inside its parent's bytes, so the getter's view is filled in place and
// nothing is allocated.
#define SET_Embed(n, N, X) setEmbedded(out, view.get##N(), v);
#define SET_FIELD(Kind, n, N, X) SET_##Kind(n, N, X)

// Each check takes as many numbers as the matching setter. The test macros evaluate their
// arguments once, so a next() inside one counts once.
#define CHECK_Bool(n, N, X) EXPECT_EQ(view.get##N(), v.next() % 2 == 0) << #n;
#define CHECK_Int(n, N, X) EXPECT_EQ(view.get##N(), 1000 + v.next()) << #n;
#define CHECK_Float(n, N, X) EXPECT_DOUBLE_EQ(view.get##N(), v.next() + 0.25) << #n;
#define CHECK_String(n, N, X) EXPECT_EQ(view.get##N(), "s" + std::to_string(v.next())) << #n;
// A failed ASSERT leaves the check of this record at once, so the counter falls behind and later
// records may report mismatches too. The first failure is the one to look at.
#define CHECK_Dynamic(n, N, X)                              \
  {                                                         \
    auto point = view.get##N().template as<qv::VrkPoint>(); \
    ASSERT_TRUE(point) << #n;                               \
    EXPECT_DOUBLE_EQ(point->getX(), v.next()) << #n;        \
  }
#define CHECK_IntList(n, N, X)                  \
  {                                             \
    auto& list = view.get##N();                 \
    ASSERT_EQ(list.length(), 2) << #n;          \
    EXPECT_EQ(list.readInt(), v.next()) << #n;  \
    EXPECT_EQ(list.readInt(), -v.next()) << #n; \
  }
#define CHECK_DynamicList(n, N, X)                                               \
  {                                                                              \
    auto& list = view.get##N();                                                  \
    ASSERT_EQ(list.length(), 2) << #n;                                           \
    EXPECT_EQ(list.readObject(), Dynamic(v.next())) << #n;                       \
    EXPECT_EQ(list.readObject(), Dynamic("d" + std::to_string(v.next()))) << #n; \
  }
// The records begin 8 bytes after the list's address, and next() moves one shared view along
// instead of making a new one. For a list at 100 with records of 12 bytes, first stands at 108 and
// after the second call at 120. A caller must not keep the reference as if it were a separate
// record.
#define CHECK_RecordList(n, N, X)                                         \
  {                                                                       \
    auto& list = view.get##N();                                           \
    ASSERT_EQ(list.length(), 2 + v.next() % 2) << #n;                     \
    EXPECT_EQ(list.getType(), X::recordType().get()) << #n;               \
    X& first = list.next();                                               \
    EXPECT_EQ(first.getAddress(), list.getAddress() + 8) << #n;           \
    EXPECT_EQ(&list.next(), &first) << #n;                                \
    EXPECT_EQ(first.getAddress(), list.getAddress() + 8 + X::SIZE) << #n; \
  }
// Self is the class that declares the field, set up in FIELDS_OF below. The view has to sit
// exactly at the record's address plus the field's offset.
#define CHECK_Embed(n, N, X)                                                           \
  {                                                                                    \
    auto& embedded = view.get##N();                                                    \
    EXPECT_EQ(embedded.getAddress(), view.getAddress() + Self::n->getAddress()) << #n; \
    checkEmbedded(in, embedded, v);                                                    \
  }
#define CHECK_FIELD(Kind, n, N, X) CHECK_##Kind(n, N, X)

// Builds the set and check pair for one record type. Both go through the parent's fields first and
// then the type's own in table order, which keeps their numbering in step. The unused marks are
// for types such as VrkShape that have no fields.
#define FIELDS_OF(Cls, CONST, pkg, Parent, size)                                                             \
  template <>                                                                                                \
  struct Fields<qv::Cls> {                                                                                   \
    using Self = qv::Cls;                                                                                    \
    static void set([[maybe_unused]] ::vrk::io::VrkWriter& out, qv::Cls& view, [[maybe_unused]] Values& v) { \
      Fields<qv::Parent>::set(out, view, v);                                                                 \
      VRK_FIELDS_##Cls(SET_FIELD)                                                                            \
    }                                                                                                        \
    static void check([[maybe_unused]] VrkIO& in, qv::Cls& view, [[maybe_unused]] Values& v) {               \
      Fields<qv::Parent>::check(in, view, v);                                                                \
      VRK_FIELDS_##Cls(CHECK_FIELD)                                                                          \
    }                                                                                                        \
  };
// Each specialization uses its parent's at once, so the table has to list a parent before its
// children.
QUORVEL_VRK_RECORDS(FIELDS_OF)

struct Case {
  const char* name;
  int32_t typecode;
  int32_t size;
  // A function and not a pointer, so the type object is looked up when the test runs and not while
  // this static array is being filled.
  const ::vrk::core::ComposedType* (*type)();
  Dynamic (*write)(::vrk::io::VrkWriter&, Values&);
  void (*check)(VrkIO&, const Dynamic&, Values&);
};

// Codes 0 to 8 belong to the basic types. A braced list is evaluated from left to right, so the
// rows get 9, 10 and so on up to 54 in table order. It has to be defined before CASES, which
// counts it up.
int32_t nextCode = 9;
#define CASE_OF(Cls, CONST, pkg, Parent, size)                                    \
  Case{#Cls,                                                                      \
       nextCode++,                                                                \
       size,                                                                      \
       []() -> const ::vrk::core::ComposedType* { return qv::Cls::CONST.get(); }, \
       [](::vrk::io::VrkWriter& out, Values& v) {                                 \
         auto view = std::make_shared<qv::Cls>(&out);                             \
         view->allocateNew();                                                     \
         Fields<qv::Cls>::set(out, *view, v);                                     \
         return Dynamic(view);                                                    \
       },                                                                         \
       [](VrkIO& in, const Dynamic& value, Values& v) {                           \
         auto view = value.as<qv::Cls>();                                         \
         ASSERT_TRUE(view);                                                       \
         ASSERT_EQ(view->getVrkType(), qv::Cls::CONST.get());                     \
         Fields<qv::Cls>::check(in, *view, v);                                    \
       }},
const Case CASES[] = {QUORVEL_VRK_RECORDS(CASE_OF)};

TEST(VrkSchema, EveryRecordTypeRoundTripsWithEveryFieldSet) {
  auto* typedefs = qv::Typedefs::get();
  ::vrk::io::VrkWriter out(typedefs);
  auto root = std::make_shared<::vrk::io::VrkDynamicList>(&out);
  root->allocateNew(int32_t(std::size(CASES)));
  Values written;
  // One counter runs through all records, so the same field in two records gets different numbers
  // and a mix-up between records is noticed.
  for (const Case& c : CASES) root->writeObject(c.write(out, written));
  out.setRoot(Dynamic(root));

  // Both reading modes must give the same values. finish() is called in each turn, so a second
  // call has to deliver the same data.
  for (bool eager : {true, false}) {
    ::vrk::io::VrkReader reader(typedefs, false, eager);
    reader.readData(out.finish());
    ::vrk::io::VrkWalker(reader).walkRoot();
    // The walker has already gone through the data, and reading must still begin with the first
    // entry of the list.
    auto list = reader.getRoot().as<::vrk::io::VrkDynamicList>();
    ASSERT_EQ(list->length(), int32_t(std::size(CASES)));
    // Starts again from 0 in each mode, to follow the numbering used on writing.
    Values read;
    for (const Case& c : CASES) {
      SCOPED_TRACE(c.name);
      c.check(reader, list->readObject(), read);
    }
    // Equal counts show that no check stopped early or passed over a field.
    EXPECT_EQ(read.k, written.k);
  }
}

TEST(VrkSchema, TypesHaveTheirNamesTypecodesAndSizes) {
  auto* typedefs = qv::Typedefs::get();
  // Pins the total at 9 + 46 = 55. A type added to the table also needs the 46 below changed.
  ASSERT_EQ(typedefs->getTypes().size(), 9 + std::size(CASES));
  ASSERT_EQ(std::size(CASES), 46u);
  for (const Case& c : CASES) {
    SCOPED_TRACE(c.name);
    const auto* type = c.type();
    ASSERT_TRUE(type);
    EXPECT_EQ(type->getName(), c.name);
    EXPECT_EQ(type->getSize(), c.size);
    EXPECT_EQ(typedefs->getTypecode(type), c.typecode);
    EXPECT_EQ(typedefs->getType(c.typecode), type);
    // The fields follow each other from the parent's size, without gaps.
    int32_t offset = type->getParent() ? type->getParent()->getSize() : 0;
    // getFields gives only the type's own fields, so the sum starts from the parent's size; for
    // VrkStickJoint that is the 17 of VrkJoint.
    for (const auto& f : type->getFields()) {
      EXPECT_EQ(f->getAddress(), offset) << f->getName();
      offset += f->getType()->getSize();
    }
    // The sum must end at the size in the table, so spare bytes after the last field are caught as
    // well. A type without fields must be just as large as its parent.
    EXPECT_EQ(offset, c.size);
  }
}

}  // namespace
}  // namespace quorvel::io::vrk
