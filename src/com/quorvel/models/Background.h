// Background: what the engine can ask of any background model. Image
// backgrounds are shown by background layers, so their two operations do
// nothing; colour and gradient backgrounds paint themselves into the
// engine's colour layer through `draw`.
//
// Depends on: the kit's vector graphics (declared only). Does not: register
// itself by name (it is an interface, never made on its own).
#pragma once

#include <cstdint>

namespace kit {
class Graphics;
}

namespace quorvel::models {

class Background {
 public:
  virtual ~Background() = default;
  // Nothing calls it through the interface; kept for the models' own use.
  virtual void update() = 0;
  // Paints the background into `graphics`; x and y are where the caller
  // places it, width and height its size in screen pixels.
  virtual void draw(kit::Graphics& graphics, int32_t x, int32_t y, int32_t width, int32_t height) = 0;
};

}  // namespace quorvel::models
