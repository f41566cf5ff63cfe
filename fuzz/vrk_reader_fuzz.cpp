// libFuzzer target for the resource reader: any bytes, opened with the
// game's typedef set in each of the reader's modes, then walked whole and
// read through the record classes' typed accessors. A text error is the
// expected outcome of a malformed file; anything else (a crash, a sanitizer
// report, another exception) is a finding.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "com/quorvel/io/vrk/Records.h"
#include "com/quorvel/io/vrk/Typedefs.h"
#include "vrk/io/VrkReader.h"
#include "vrk/io/VrkWalker.h"

namespace quorvel::io::vrk {
namespace {

using runtime::Dynamic;

// Calls every getter of one record view (its parents' included), walking its
// lists one level deep.
template <class T>
struct Touch;
template <>
struct Touch<VrkObject> {
  static void all(VrkObject&) {}
};

#define TOUCH_Bool(n, N, X) view.get##N();
#define TOUCH_Int(n, N, X) view.get##N();
#define TOUCH_Float(n, N, X) view.get##N();
#define TOUCH_String(n, N, X) view.get##N();
#define TOUCH_Dynamic(n, N, X) view.get##N();
#define TOUCH_IntList(n, N, X)                                  \
  {                                                             \
    auto& list = view.get##N();                                 \
    for (int32_t i = 0; i < list.length(); ++i) list.readInt(); \
  }
#define TOUCH_DynamicList(n, N, X)                                              \
  {                                                                             \
    auto& list = view.get##N();                                                 \
    auto pool = ::vrk::io::VrkDynamicHelper::createObjectPool();                \
    for (int32_t i = 0; i < list.length(); ++i) list.readObjectUsingPool(pool); \
  }
#define TOUCH_RecordList(n, N, X)                            \
  {                                                          \
    auto& list = view.get##N();                              \
    for (int32_t i = 0; i < list.length(); ++i) list.next(); \
  }
#define TOUCH_Embed(n, N, X) view.get##N();
#define TOUCH_FIELD(Kind, n, N, X) TOUCH_##Kind(n, N, X)
#define TOUCH_RECORD(Cls, CONST, pkg, Parent, size) \
  template <>                                       \
  struct Touch<Cls> {                               \
    static void all(Cls& view) {                    \
      Touch<Parent>::all(view);                     \
      VRK_FIELDS_##Cls(TOUCH_FIELD)                 \
    }                                               \
  };
QUORVEL_VRK_RECORDS(TOUCH_RECORD)

// Reads a record view through its own class's getters.
void touch(const Dynamic& value) {
  if (!value.isObject()) return;
  auto* view = value.asObject().get();
#define TOUCH_IF(Cls, CONST, pkg, Parent, size) \
  if (auto* r = dynamic_cast<Cls*>(view); r && r->getVrkType() == Cls::CONST.get()) return Touch<Cls>::all(*r);
  QUORVEL_VRK_RECORDS(TOUCH_IF)
}

// The root, and the elements of a root list, through the typed views.
void readTyped(::vrk::io::VrkReader& reader) {
  Dynamic root = reader.getRoot();
  touch(root);
  if (!root.isObject()) return;
  if (auto list = std::dynamic_pointer_cast<::vrk::io::VrkDynamicList>(root.asObject()))
    for (int32_t i = 0; i < list->length(); ++i) touch(list->readObject());
  if (auto list = std::dynamic_pointer_cast<::vrk::io::VrkList>(root.asObject()))
    for (int32_t i = 0; i < list->length(); ++i) list->getNextObject(), touch(Dynamic(list->flyweight()));
}

}  // namespace
}  // namespace quorvel::io::vrk

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto* typedefs = quorvel::io::vrk::Typedefs::get();
  auto bytes = std::make_shared<const vrk::io::Bytes>(data, data + size);
  for (int mode = 0; mode < 3; ++mode) {
    vrk::io::VrkReader reader(typedefs, mode == 2, mode == 0);
    try {
      reader.canRead(bytes);
      reader.readData(bytes);
      vrk::io::VrkWalker(reader).walkRoot();
      quorvel::io::vrk::readTyped(reader);
    } catch (const runtime::Error&) {
      // A malformed file: refused with a text error, as it should be.
    }
  }
  return 0;
}
