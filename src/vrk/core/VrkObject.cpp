// VrkObject (see VrkObject.h).
#include "vrk/core/VrkObject.h"

#include "runtime/ClassBuilder.h"
#include "vrk/core/VrkType.h"
#include "vrk/io/VrkDynamicHelper.h"
#include "vrk/io/VrkIO.h"

namespace vrk::core {

// Serves the field reads a view can't do in place, and changes what a view looks at. The inline
// readers in the header fall back to the checked reads here, which go through io() and so throw a
// null-reference error when the view has no I/O object. Swapping the I/O object and allocating a
// record both end by pointing the view again, which renews its in-place pointer.
const ComposedType* VrkObject::getVrkType() const {
  runtime::throwText("Must override getVrkType in VrkObject subclasses");
}

bool VrkObject::checkedBool(int32_t address) const { return io().readBoolAt(address); }
int32_t VrkObject::checkedInt(int32_t address) const { return io().readIntAt(address); }
double VrkObject::checkedFloat(int32_t address) const { return io().readFloatAt(address); }
const std::string& VrkObject::checkedString(int32_t address) const { return io().readStringAt(address); }
runtime::Dynamic VrkObject::checkedDynamic(int32_t address) const {
  return io::VrkDynamicHelper::readDynamic(io(), address);
}

// The raw pointer is taken before the move empties `io`. readerChanged comes last, since
// pointRecord looks the address up through the new `data`.
void VrkObject::readThrough(std::shared_ptr<io::VrkIO> io) {
  data = io.get();
  heldData_ = std::move(io);
  readerChanged();
}

// A view whose class has no type throws in getVrkType, before anything is allocated.
void VrkObject::allocateNew() {
  const ComposedType* type = getVrkType();
  setAddress(io().allocate(type->getSize()));
}

namespace {
runtime::Dynamic ioValue(const VrkObject& o) {
  if (!o.data) return {};
  return runtime::Dynamic(o.data->weak_from_this().lock());
}
}  // namespace

HELIX_DEFINE_CLASS(VrkObject, "vrk.core.VrkObject", runtime::Object) {
  c.checkedProperty<std::shared_ptr<io::VrkIO>>(
       "data", runtime::Nulls::allowed, ioValue,
       [](VrkObject& o, std::shared_ptr<io::VrkIO> io) { o.readThrough(std::move(io)); })
      // Written, it moves the view as setAddress does (a list view checks its
      // new block).
      .checkedProperty<int32_t>(
          "address", runtime::Nulls::refused, [](VrkObject& o) { return o.address; },
          [](VrkObject& o, int32_t a) { o.setAddress(a); })
      .rawMethod("getVrk", [](VrkObject& o, runtime::Args) { return ioValue(o); })
      .method("getAddress", &VrkObject::getAddress)
      .method("setAddress", &VrkObject::setAddress)
      .rawMethod("getVrkType", [](VrkObject& o, runtime::Args) -> runtime::Dynamic {
        auto* t = const_cast<ComposedType*>(o.getVrkType());
        return t ? runtime::Dynamic(t->weak_from_this().lock()) : runtime::Dynamic();
      });
}

}  // namespace vrk::core
