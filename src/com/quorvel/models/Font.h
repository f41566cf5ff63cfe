// A font resource as the data describes it.
//
// Depends on: the resource base. Does not: load the font's description or
// image yet (the text layer adds that).
#pragma once

#include "com/quorvel/models/Resource.h"

namespace quorvel::models {

class Font : public Resource {
  HELIX_CLASS(Font)
 public:
  Font(int32_t ID, int32_t atlasID, std::string name, bool isDefault)
      : Resource(ID, std::move(name), atlasID), isDefault(isDefault) {}
  bool isDefault;
};

}  // namespace quorvel::models
