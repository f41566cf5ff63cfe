// The resource format's start-up step (see Startup.h).
#include "vrk/Startup.h"

#include "runtime/Class.h"
#include "vrk/core/HeaderRecords.h"
#include "vrk/core/SubstituteType.h"
#include "vrk/core/VrkTypedefSet.h"
#include "vrk/io/VrkDynamicHelper.h"
#include "vrk/io/VrkLists.h"
#include "vrk/io/VrkReader.h"
#include "vrk/io/VrkWriter.h"

namespace vrk {

// Sets up the format's basic types first, then registers the listed classes with the runtime. The
// list is fixed at compile time, so a class left out of it is not registered here.
void startup() {
  core::VrkTypedefSet::basicTypes();
  // The three header records come from the VRK_HEADER_RECORDS table, but a record added there must
  // be added here by hand.
  runtime::registerClasses<core::VrkObject, core::VrkType, core::ComposedType, core::VrkField, core::VrkTypes,
                           core::VrkTypedefSet, core::SubstituteType, core::SubstituteField, core::VrkHeader,
                           core::VrkTypeInfo, core::VrkFieldInfo, io::VrkIO, io::VrkReader, io::VrkWriter,
                           io::VrkListBase, io::VrkIntList, io::VrkFloatList, io::VrkBoolList, io::VrkStringList,
                           io::VrkDynamicList, io::VrkList, io::VrkDynamicHelper>();
}

}  // namespace vrk
