// The game's typedef set (see Typedefs.h).
#include "com/quorvel/io/vrk/Typedefs.h"

#include "com/quorvel/io/vrk/Records.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::io::vrk {

// Builds the typedef set on the first call and hands back the same pointer afterwards, while
// addTypes appends the record types in list order. The class's factory builds a separate set and
// leaves instance alone, and the static property reads instance without building, so it gives a
// default Dynamic before the first get.
Typedefs* Typedefs::get() {
  if (!instance) {
    // Never freed: the registry and its types live for the whole run.
    static auto* const made = [] {
      auto set = std::make_shared<Typedefs>();
      set->build();
      // Shares ownership past the lambda's return, so the raw pointer stays valid.
      static std::shared_ptr<Typedefs> keep = set;
      return set.get();
    }();
    instance = made;
  }
  return instance;
}

void Typedefs::addTypes() {
#define APPEND(Cls, CONST, pkg, Parent, size) \
  Cls::initializeType();                      \
  types.push_back(Cls::CONST.get());
  QUORVEL_VRK_RECORDS(APPEND)
#undef APPEND
}

HELIX_DEFINE_CLASS(Typedefs, "com.quorvel.io.vrk.Typedefs", ::vrk::core::VrkTypedefSet) {
  c.factory([](runtime::Args) -> runtime::ObjectPtr {
     auto set = std::make_shared<Typedefs>();
     set->build();
     return set;
   })
      .staticMethod(
          "get", +[]() -> runtime::Dynamic { return runtime::Dynamic(get()->self<Typedefs>()); })
      .staticProperty("instance",
                      [] { return instance ? runtime::Dynamic(instance->self<Typedefs>()) : runtime::Dynamic(); });
}

}  // namespace quorvel::io::vrk
