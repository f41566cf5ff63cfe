// The type system: typecodes, offsets and sizes, instances, text forms.
#include <gtest/gtest.h>

#include "vrk/TestSchema.h"
#include "vrk/core/HeaderRecords.h"
#include "vrk/core/VrkTypedefSet.h"

using namespace vrk::core;

namespace {

// Only runtime::Error is turned into text; another exception goes on to the test framework. The
// fixed text for no error makes a comparison with an expected message fail when nothing was
// thrown.
std::string errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const runtime::Error& e) {
    return e.value().toString();
  }
  return "(no error)";
}

TEST(VrkType, EmptySetHasTheNineBasicAndContainerTypes) {
  VrkTypedefSet set;
  set.build();
  ASSERT_EQ(set.getTypes().size(), 9u);
  EXPECT_EQ(set.getType(8), VrkFieldInfo::VRK_FIELD_INFO.get());
  EXPECT_EQ(set.getType(6), VrkHeader::VRK_HEADER.get());
  EXPECT_EQ(set.getType(9), nullptr);
  EXPECT_EQ(set.getType(-1), nullptr);
  EXPECT_EQ(set.getTypecode(VrkTypes::DYNAMIC), 5);
  EXPECT_EQ(set.getTypecode(VrkTypes::BOOLEAN), 0);
  ComposedType stranger("Stranger");
  // A type outside the set gets 0, the same code as boolean.
  EXPECT_EQ(set.getTypecode(&stranger), 0);
  EXPECT_EQ(set.getHash(), 0);
}

TEST(VrkType, TypecodeAndTypeGoBothWays) {
  const auto& set = vrktest::TestTypedefs::get();
  for (int32_t code = 0; code < int32_t(set.getTypes().size()); ++code)
    EXPECT_EQ(set.getTypecode(set.getType(code)), code);
}

// Codes are looked up by type object, not by name: a lookup by name would give both twins one
// code. The nine built-in types come first, so the twins get 9 and 10.
TEST(VrkType, TwoTypesOfOneNameGetTwoTypecodes) {
  struct Twins : VrkTypedefSet {
    ComposedType a{"Same"}, b{"Same"};
    void addTypes() override { types.push_back(&a), types.push_back(&b); }
  } twins;
  twins.build();
  EXPECT_EQ(twins.getTypecode(&twins.a), 9);
  EXPECT_EQ(twins.getTypecode(&twins.b), 10);
}

TEST(VrkType, FieldsArePackedWithoutPadding) {
  ComposedType joint("Joint");  // four 4-byte fields and a boolean: 17 bytes
  for (const char* f : {"a", "b", "c", "d"}) joint.createField(f, VrkTypes::INTEGER);
  joint.createField("collide", VrkTypes::BOOLEAN);
  ComposedType stick("Stick");
  stick.inherit(&joint);
  // Four integers and a boolean make 4 * 4 + 1 = 17, and the float starts right there, unaligned;
  // its 4 bytes end the type at 21.
  EXPECT_EQ(stick.createField("damping", VrkTypes::FLOAT)->getAddress(), 17);
  EXPECT_EQ(stick.getSize(), 21);
  EXPECT_TRUE(stick.getFields().size() == 1 && stick.getParent() == &joint);

  ComposedType empty("Empty");
  EXPECT_EQ(empty.getSize(), 0);
  ComposedType child("Child");
  child.inherit(&empty);
  // A parent without fields adds no bytes, so the first field of the child starts at 0.
  EXPECT_EQ(child.createField("x", VrkTypes::DYNAMIC)->getAddress(), 0);
  EXPECT_EQ(child.getSize(), 8);
}

TEST(VrkType, HeaderRecordsHaveTheirSizesAndAreBuiltOnce) {
  VrkTypedefSet::basicTypes();
  auto* header = VrkHeader::VRK_HEADER.get();
  EXPECT_EQ(header->getSize(), 24);
  EXPECT_EQ(VrkTypeInfo::VRK_TYPE_INFO->getSize(), 16);
  EXPECT_EQ(VrkFieldInfo::VRK_FIELD_INFO->getSize(), 12);
  // The root is the last field, an 8-byte dynamic slot at 16, which accounts for the header's 24
  // bytes.
  EXPECT_EQ(VrkHeader::root->getAddress(), 16);
  // A repeated call must keep the existing object, because other code compares types by pointer.
  VrkHeader::initializeType();
  EXPECT_EQ(VrkHeader::VRK_HEADER.get(), header);
}

TEST(VrkType, BasicTypesMakeNoInstances) {
  // A null I/O object is enough here, as a type without an instantiator fails before using it.
  EXPECT_EQ(errorOf([] { VrkTypes::LIST->createInstance(nullptr); }), "Can't create an instance of type list");
  ComposedType bare("Bare");
  EXPECT_EQ(errorOf([&] { bare.createInstance(nullptr); }), "Can't create an instance of type Bare");
  EXPECT_EQ(VrkTypes::INTEGER->toString(), "VrkType [name=integer]");
  EXPECT_EQ(VrkObject().getClass().name(), "vrk.core.VrkObject");
  EXPECT_EQ(errorOf([] { VrkObject().getVrkType(); }), "Must override getVrkType in VrkObject subclasses");
}

TEST(VrkType, ViewWithoutAnIoObjectFailsWithANullReference) {
  // The view is made without an I/O object; both a plain field and a list field must report this
  // as a runtime error instead of crashing.
  vrktest::TestAll view;
  EXPECT_EQ(errorOf([&] { view.getCount(); }), runtime::NULL_OBJECT_REFERENCE);
  EXPECT_EQ(errorOf([&] { view.getNumbers(); }), runtime::NULL_OBJECT_REFERENCE);
}

}  // namespace
