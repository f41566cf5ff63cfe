// A scratch change to the loaded game data: a behaviour of the game's
// behaviour file attached to an actor type, with attribute values by
// display name, as an actor type's record attaches its behaviours. Every
// actor of the type made afterwards (not one reused from the type's pool,
// which keeps what it was made with) carries it through the engine's own
// attachment, attribute writing and start-up.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "com/quorvel/api/ScriptActors.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/behaviors/Attribute.h"
#include "com/quorvel/models/behaviors/Behavior.h"
#include "com/quorvel/models/behaviors/BehaviorInstance.h"

namespace scripts_testing {

using AttributeValues = std::vector<std::pair<std::string, runtime::Dynamic>>;

// False (with a test failure) when the type, the behaviour or one of the
// display names is not in the game data.
inline bool attachToType(int actorTypeId, int behaviorId, const AttributeValues& values = {}) {
  const auto type = quorvel::api::ScriptActors::getActorType(actorTypeId);
  const auto templ = quorvel::io::Data::get()->behaviors.get(behaviorId);
  if (!type || !templ) {
    ADD_FAILURE() << "no actor type " << actorTypeId << " or behaviour " << behaviorId << " in the game data";
    return false;
  }
  runtime::Dynamic stored = runtime::Dynamic::stringMap();
  for (const auto& [displayName, value] : values) {
    std::string key;
    if (templ->attributes.isStringMap())
      for (const auto& [id, a] : templ->attributes.asStringMap().items) {
        auto attribute =
            a.isObject() ? std::dynamic_pointer_cast<quorvel::models::behaviors::Attribute>(a.asObject()) : nullptr;
        if (attribute && attribute->fullName == displayName) key = id;
      }
    if (key.empty()) {
      ADD_FAILURE() << templ->name << " has no attribute \"" << displayName << "\"";
      return false;
    }
    stored.asStringMap().items[key] = value;
  }
  if (!type->behaviorValues.isStringMap()) type->behaviorValues = runtime::Dynamic::stringMap();
  type->behaviorValues.asStringMap().items[std::to_string(behaviorId)] =
      runtime::Dynamic(std::make_shared<quorvel::models::behaviors::BehaviorInstance>(behaviorId, stored));
  return true;
}

}  // namespace scripts_testing
