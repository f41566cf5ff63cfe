// Reads an actor-type record into an actor type: its physics body template
// (with the engine's friction, bounciness, mass, inertia and gravity
// fields), its attached behaviours and, when it has one, its generated
// event script as a behaviour without values.
//
// Depends on: the record classes, the attribute values, the actor type and
// body definition. Does not: validate the record, keep any record view.
#pragma once

#include "com/quorvel/io/AbstractReader.h"
#include "com/quorvel/io/vrk/Records.h"

namespace quorvel::io {

class ActorTypeReader : public RecordReader<vrk::VrkActorType> {
  HELIX_CLASS(ActorTypeReader)
 public:
  std::shared_ptr<models::Resource> read(const runtime::Dynamic& record) const override;
};

}  // namespace quorvel::io
