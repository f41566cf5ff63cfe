// A sound resource as the data describes it: streamed or held in memory,
// its looping flag, pan and volume as stored, and its file extension.
//
// Depends on: the resource base. Does not: load or play audio yet (the
// audio layer adds that to loadGraphics and unloadGraphics).
#pragma once

#include "com/quorvel/models/Resource.h"

namespace quorvel::models {

class Sound : public Resource {
  HELIX_CLASS(Sound)
 public:
  Sound(int32_t ID, std::string name, bool streaming, bool looping, double panning, double volume, std::string ext,
        int32_t atlasID)
      : Resource(ID, std::move(name), atlasID),
        streaming(streaming),
        looping(looping),
        panning(panning),
        volume(volume),
        ext(std::move(ext)) {}

  bool streaming;
  bool looping;
  double panning;
  double volume;
  std::string ext;
};

}  // namespace quorvel::models
