// The game's typedef set by name, as the registry finds it after the
// readers' start-up: its own statics, and the typedef set's members it
// inherits, answering with the game's type objects and typecodes.
#include <gtest/gtest.h>

#include "com/quorvel/io/IoStartup.h"
#include "com/quorvel/io/vrk/Records.h"
#include "com/quorvel/io/vrk/Typedefs.h"
#include "runtime/Class.h"
#include "support/ErrorText.h"
#include "vrk/Startup.h"

namespace {

using runtime::Dynamic;
using namespace quorvel::io::vrk;

// Both start-ups run before the lookup, the library's first, so that the name is there to be
// found. A null result is thrown as an error, which ends the test before the pointer is
// dereferenced.
const runtime::Class& typedefsClass() {
  vrk::startup();
  quorvel::io::startup();
  const runtime::Class* found = runtime::findClass("com.quorvel.io.vrk.Typedefs");
  if (!found) throw std::runtime_error("Typedefs is not registered");
  return *found;
}

TEST(TypedefsByName, TheRegistryAnswersWithTheGamesTypesAndTypecodes) {
  const runtime::Class& cls = typedefsClass();
  Dynamic set = cls.callStatic("get", {});
  // Compares addresses, so the call by name has to hand back the one shared set and not an equal
  // copy.
  ASSERT_EQ(set.asObject().get(), Typedefs::get());
  EXPECT_EQ(cls.getStatic("instance"), set);
  EXPECT_EQ(set.callMethod("getHash", {}), Dynamic(1466594936));

  Dynamic types = set.get("types");
  // 55 is the 9 basic types plus the 46 record types of the schema, so the valid typecodes run
  // from 0 to 54.
  ASSERT_EQ(types.length(), 55u);
  EXPECT_EQ(set.callMethod("getTypes", {}).length(), 55u);
  EXPECT_EQ(types.at(9), Dynamic(VrkResource::VRK_RESOURCE));
  EXPECT_EQ(types.at(54), Dynamic(VrkCorners::VRK_CORNERS));
  const Dynamic corners[] = {Dynamic(VrkCorners::VRK_CORNERS)};
  EXPECT_EQ(set.callMethod("getTypecode", corners), Dynamic(54));
  // 54 is the last code in use and 55 the first beyond it. A code out of range answers null
  // instead of throwing.
  const Dynamic last[] = {Dynamic(54)}, past[] = {Dynamic(55)};
  EXPECT_EQ(set.callMethod("getType", last), Dynamic(VrkCorners::VRK_CORNERS));
  EXPECT_TRUE(set.callMethod("getType", past).isNull());
  Dynamic typecodes = set.get("typecodes");
  ASSERT_TRUE(typecodes.isObjectMap());
  EXPECT_EQ(typecodes.asObjectMap().items.size(), 55u);
  EXPECT_EQ(typecodes.asObjectMap().items.at(VrkResource::VRK_RESOURCE), Dynamic(9));

  // The call goes to the shared set itself, so the size is checked again afterwards.
  EXPECT_EQ(testing_support::errorOf([&] { set.callMethod("addTypes", {}); }),
            "VrkTypedefSet.addTypes: the set is built; its types are numbered once");
  EXPECT_EQ(Typedefs::get()->getTypes().size(), 55u) << "the registry every reader uses is unchanged";
}

}  // namespace
