/*
 * Builds a group with an empty actor list and describes it, with the angle holder, to the runtime
 * for use by name.
 */
#include "com/quorvel/models/actor/Group.h"

#include "runtime/ClassBuilder.h"

namespace quorvel::models::actor {

// The label reads this->name because the parameter has already been moved from; ID 3 and name
// "Foes" give "[Group 3,Foes]".
Group::Group(int32_t ID, std::string name)
    : list(runtime::Dynamic::array()),
      name(std::move(name)),
      ID(ID),
      sID("[Group " + std::to_string(ID) + "," + this->name + "]") {}

HELIX_DEFINE_CLASS(Group, "com.quorvel.models.actor.Group", runtime::Object) {
  c.constructor<int32_t, std::string>()
      .field("list", &Group::list)
      .field("name", &Group::name)
      .field("ID", &Group::ID)
      .field("sID", &Group::sID)
      .method("addChild", &Group::addChild)
      .method("removeChild", &Group::removeChild)
      .method("toString", &Group::toString);
}

HELIX_DEFINE_CLASS(AngleHolder, "com.quorvel.models.actor.AngleHolder", runtime::Object) {
  c.constructor<>().field("angle", &AngleHolder::angle);
}

}  // namespace quorvel::models::actor
