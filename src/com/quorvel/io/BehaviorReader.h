// Turns a behaviour definition record into a Behavior with its Attributes.
//
// A definition has no owner and no engine, so no script class is looked up.
// Attributes are keyed by their identifier in decimal; every attribute of
// an event behaviour (a scene's or actor type's own events) is hidden.
// Default values of type "list" and "map" are converted as attribute values
// are.
//
// Depends on: the record classes, AttributeValues, the behaviour models.
// Does not: keep the views it is given (the game data re-points them).
#pragma once

#include <memory>

#include "com/quorvel/io/vrk/Records.h"
#include "com/quorvel/models/behaviors/Attribute.h"
#include "com/quorvel/models/behaviors/Behavior.h"
#include "runtime/Object.h"

namespace quorvel::io {

class BehaviorReader : public runtime::Object {
  HELIX_CLASS(BehaviorReader)
 public:
  static std::shared_ptr<models::behaviors::Behavior> readBehavior(vrk::VrkSnippetDef& definition);
  static std::shared_ptr<models::behaviors::Attribute> readAttribute(vrk::VrkAttributeDef& declaration, bool isEvent);
};

}  // namespace quorvel::io
