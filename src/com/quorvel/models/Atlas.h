// A named group of resources whose graphics are loaded and unloaded together.
//
// Depends on: runtime. Does not: load or unload anything (the game data does).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/Object.h"

namespace quorvel::models {

class Atlas : public runtime::Object {
  HELIX_CLASS(Atlas)
 public:
  // An atlas needed by every scene starts active.
  Atlas(int32_t ID, std::string name, bool allScenes, std::vector<int32_t> members)
      : ID(ID), name(std::move(name)), allScenes(allScenes), active(allScenes), members(std::move(members)) {}

  int32_t ID;
  std::string name;
  bool allScenes;
  bool active;
  std::vector<int32_t> members;
};

// One group of the game data: an identifier and a name.
class GroupDef : public runtime::Object {
  HELIX_CLASS(GroupDef)
 public:
  GroupDef(int32_t ID, std::string name) : ID(ID), name(std::move(name)) {}
  int32_t ID;
  std::string name;
};

// An unordered pair of groups that collide.
class CollisionGroupDef : public runtime::Object {
  HELIX_CLASS(CollisionGroupDef)
 public:
  CollisionGroupDef(int32_t group1, int32_t group2) : group1(group1), group2(group2) {}
  int32_t group1;
  int32_t group2;
};

}  // namespace quorvel::models
