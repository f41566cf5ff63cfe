// Shader: one GL program linked from a list of GLSL sources, the only place
// the engine compiles and links GLSL; ShaderSource is the plain record of
// one source (its text and whether it is a fragment shader).
//
// A source that fails to compile is traced with the driver's log and the
// whole source text and stops the build before linking; a link failure is
// traced with the log, the validate status and the GL error. Nothing here
// throws, and the program (possibly unusable) is kept either way.
//
// Depends on: the kit's GL program calls (kit/gl/ShaderProgram), runtime
// trace. Does not: release the program (it lives as long as the context).
#pragma once

#include <memory>
#include <string>

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace quorvel::graphics::shaders {

class ShaderSource : public runtime::Object {
  HELIX_CLASS(ShaderSource)
 public:
  ShaderSource() = default;
  ShaderSource(std::string src, bool fragment) : src(std::move(src)), fragment(fragment) {}
  std::string src;
  bool fragment = false;
};

class Shader : public runtime::Object {
  HELIX_CLASS(Shader)
 public:
  // `sources`: an array of records with the fields "src" and "fragment"
  // (objects or string maps; a missing or null "fragment" is false).
  explicit Shader(const runtime::Dynamic& sources);

  int32_t program = 0;

  // The compiled shader's handle, or null when it did not compile.
  runtime::Dynamic compile(const std::string& source, int32_t type);
  int32_t attribute(const std::string& name) const;
  int32_t uniform(const std::string& name) const;
  void bind() const;
};
using ShaderPtr = std::shared_ptr<Shader>;

}  // namespace quorvel::graphics::shaders
