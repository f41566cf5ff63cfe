// The base of every model that owns images or sounds loaded from files.
//
// A resource has an identifier, a name, the atlas it belongs to and three
// virtual operations that bring its graphics into memory and release them.
// The base keeps none: kinds with graphics override the operations.
//
// Depends on: runtime. Does not: load anything itself.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/Object.h"

namespace quorvel::models {

class Resource : public runtime::Object {
  HELIX_CLASS(Resource)
 public:
  Resource(int32_t ID, std::string name, int32_t atlasID);

  virtual void loadGraphics() {}
  virtual void unloadGraphics() {}
  // `part` names one part of the resource, -1 the whole; the base reloads all.
  virtual void reloadGraphics(int32_t part);

  // Whether the resource's atlas exists and is loaded.
  bool isAtlasActive() const;

  std::string toString() const override { return sID; }

  int32_t ID;
  int32_t atlasID;
  std::string name;
  std::string sID;
};

}  // namespace quorvel::models
