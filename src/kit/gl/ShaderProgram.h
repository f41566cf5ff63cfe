// ShaderProgram: the GL calls that build a GLSL program from sources and
// address its inputs by name, for code above the kit that keeps GL headers
// out (the engine's shader programs compile, attach and link step by step
// and trace what the driver says).
//
// Every call needs a current GL context; without one (GLTexture's context
// tracking) nothing reaches GL: creation gives 0, queries give 0, logs are
// empty and locations -1. Names made in a context that is gone are never
// passed to a newer one.
//
// Depends on: libepoxy GL (in the source file only), GLTexture. Does not:
// keep any state of its own.
#pragma once

#include <cstdint>
#include <string>

namespace kit {

struct ShaderProgram {
  static constexpr unsigned FRAGMENT_SHADER = 0x8B30;
  static constexpr unsigned VERTEX_SHADER = 0x8B31;
  static constexpr unsigned COMPILE_STATUS = 0x8B81;
  static constexpr unsigned LINK_STATUS = 0x8B82;
  static constexpr unsigned VALIDATE_STATUS = 0x8B83;

  // Whether a GL context is current.
  static bool available();
  // The current context's generation (GLTexture::contextGeneration).
  static uint64_t generation();

  static unsigned createProgram();
  // 0 for a type other than the two above, or without a context.
  static unsigned createShader(unsigned type);
  static void shaderSource(unsigned shader, const std::string& source);
  static void compileShader(unsigned shader);
  static int shaderParameter(unsigned shader, unsigned name);
  static std::string shaderInfoLog(unsigned shader);
  static void attachShader(unsigned program, unsigned shader);
  static void deleteShader(unsigned shader);
  static void linkProgram(unsigned program);
  static int programParameter(unsigned program, unsigned name);
  static std::string programInfoLog(unsigned program);
  // glGetError, which also clears the error.
  static int error();
  static int attributeLocation(unsigned program, const std::string& name);
  static int uniformLocation(unsigned program, const std::string& name);
  static void useProgram(unsigned program);
  static void deleteProgram(unsigned program);
};

}  // namespace kit
