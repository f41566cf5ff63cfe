/*
 * Registers the atlas and the two group records with the runtime by name. Plain fields are bound
 * directly, while the atlas's member list is converted between integers and a runtime array.
 */
#include "com/quorvel/models/Atlas.h"

#include "runtime/ClassBuilder.h"

namespace quorvel::models {

// Copies the values, so changing the returned array does not change the atlas until it is written
// back.
static runtime::Dynamic intList(const std::vector<int32_t>& values) {
  std::vector<runtime::Dynamic> items(values.begin(), values.end());
  return runtime::Dynamic::array(std::move(items));
}

HELIX_DEFINE_CLASS(Atlas, "com.quorvel.models.Atlas", runtime::Object) {
  c.field("ID", &Atlas::ID)
      .field("name", &Atlas::name)
      .field("allScenes", &Atlas::allScenes)
      .field("active", &Atlas::active)
      .property(
          "members", [](Atlas& a) { return intList(a.members); },
          [](Atlas& a, const runtime::Dynamic& v) {
            // Cleared before the type check, so a value that is not an array leaves the list
            // empty.
            a.members.clear();
            if (v.isArray())
              for (size_t i = 0; i < v.length(); ++i) a.members.push_back(v.at(i).toInt());
          });
}

HELIX_DEFINE_CLASS(GroupDef, "com.quorvel.models.GroupDef", runtime::Object) {
  c.constructor<int32_t, std::string>().field("ID", &GroupDef::ID).field("name", &GroupDef::name);
}

HELIX_DEFINE_CLASS(CollisionGroupDef, "com.quorvel.models.CollisionGroupDef", runtime::Object) {
  c.constructor<int32_t, int32_t>()
      .field("group1", &CollisionGroupDef::group1)
      .field("group2", &CollisionGroupDef::group2);
}

}  // namespace quorvel::models
