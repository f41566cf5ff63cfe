// Typedefs: the game's typedef set. It numbers the 46 record types of the
// schema with the typecodes 9 to 54, in the schema's order, and carries the
// schema tag every game data file's header must hold.
//
// Depends on: the record classes, VrkTypedefSet. Does not: read files.
#pragma once

#include <cstdint>

#include "vrk/core/VrkTypedefSet.h"

namespace quorvel::io::vrk {

class Typedefs : public ::vrk::core::VrkTypedefSet {
  HELIX_CLASS(Typedefs)
 public:
  static constexpr int32_t SCHEMA_TAG = 1466594936;  // 0x576A7678

  // The one registry, built on the first call.
  static Typedefs* get();

  void addTypes() override;
  int32_t getHash() const override { return SCHEMA_TAG; }

 private:
  static inline Typedefs* instance = nullptr;
};

}  // namespace quorvel::io::vrk
