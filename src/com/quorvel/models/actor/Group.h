// The run-time side of a group: its identifier, name and the actors that
// joined it during the current scene; and the holder of an animated angle.
//
// Depends on: runtime. Does not: remove actors (a group's list only grows
// during a scene; walkers skip recycled actors).
#pragma once

#include <cstdint>
#include <string>

#include "runtime/Object.h"

namespace quorvel::models::actor {

class Group : public runtime::Object {
  HELIX_CLASS(Group)
 public:
  Group(int32_t ID, std::string name);

  // No check for null or for an actor already in the list.
  void addChild(const runtime::Dynamic& actor) { list.asArray().items.push_back(actor); }
  // Kept so the engine may call it; the list is left as it is.
  void removeChild(const runtime::Dynamic&) {}
  std::string toString() const override { return sID; }

  runtime::Dynamic list;  // array of actors, in order of addition
  std::string name;
  int32_t ID;
  std::string sID;
};

class AngleHolder : public runtime::Object {
  HELIX_CLASS(AngleHolder)
 public:
  double angle = 0;
};

}  // namespace quorvel::models::actor
