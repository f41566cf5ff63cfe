// ShaderHost: what the effects and their passes need of the engine, which
// sits above them: showing and clearing passes on its shader layer, and the
// window's size. The engine installs its host; without one (no engine in
// the program) enabling is a text error, disabling does nothing, and the
// window size is 1 by 1.
//
// Depends on: runtime. Does not: know the engine's type.
#pragma once

#include "runtime/Dynamic.h"

namespace quorvel::graphics::shaders {

class ShaderHost {
 public:
  virtual ~ShaderHost() = default;
  virtual void addShader(const runtime::Dynamic& pass) = 0;
  virtual void clearShaders() = 0;
  virtual void windowSize(int32_t& width, int32_t& height) const = 0;

  static ShaderHost* current() { return current_; }
  static void install(ShaderHost* host) { current_ = host; }

 private:
  static inline ShaderHost* current_ = nullptr;
};

}  // namespace quorvel::graphics::shaders
