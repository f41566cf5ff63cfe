/*
 * Guards GL's shader and program calls so that a missing context, or a name GL does not know as
 * that kind of object, gives a neutral result instead of a GL error. The objects and their state
 * live in GL, and callers hold only the names. The usual order is create, source, compile, attach,
 * link, then look up locations or use the program. Compiling and linking return nothing, so their
 * outcome has to be read through the parameter queries and the info logs.
 */
#include "kit/gl/ShaderProgram.h"

#include <epoxy/gl.h>

#include <vector>

#include "kit/gl/GLTexture.h"

namespace kit {

namespace {
// GL reports a name that is not a program or shader object as an error;
// checking first keeps a stale or made-up handle from a script quiet.
bool isProgram(unsigned program) { return GLTexture::contextAlive() && program && glIsProgram(program); }
// The order of the tests matters: glIsShader may be called only once a context is known to exist.
bool isShader(unsigned shader) { return GLTexture::contextAlive() && shader && glIsShader(shader); }
}  // namespace

bool ShaderProgram::available() { return GLTexture::contextAlive(); }
uint64_t ShaderProgram::generation() { return GLTexture::contextGeneration(); }

unsigned ShaderProgram::createProgram() { return available() ? glCreateProgram() : 0; }

unsigned ShaderProgram::createShader(unsigned type) {
  if (!available() || (type != FRAGMENT_SHADER && type != VERTEX_SHADER)) return 0;
  return glCreateShader(type);
}

void ShaderProgram::shaderSource(unsigned shader, const std::string& source) {
  if (!isShader(shader)) return;
  const GLchar* text = source.c_str();
  // With an explicit length GL takes exactly this many bytes and does not look for a terminator.
  // GL copies the text during the call, so the source may go away afterwards.
  const auto length = static_cast<GLint>(source.size());
  glShaderSource(shader, 1, &text, &length);
}

void ShaderProgram::compileShader(unsigned shader) {
  if (isShader(shader)) glCompileShader(shader);
}

int ShaderProgram::shaderParameter(unsigned shader, unsigned name) {
  if (!isShader(shader)) return 0;
  // GL leaves the value untouched when it rejects the parameter name, so the result is then 0.
  GLint value = 0;
  glGetShaderiv(shader, name, &value);
  return value;
}

std::string ShaderProgram::shaderInfoLog(unsigned shader) {
  if (!isShader(shader)) return {};
  GLint length = 0;
  glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  if (length <= 0) return {};
  // GL's length counts the terminator, and the spare zero byte keeps the buffer terminated
  // whatever the driver writes. A log "ok" reports 3, gets 4 bytes and returns as 2 characters.
  std::vector<GLchar> log(static_cast<size_t>(length) + 1, 0);
  glGetShaderInfoLog(shader, length, nullptr, log.data());
  return log.data();
}

void ShaderProgram::attachShader(unsigned program, unsigned shader) {
  if (isProgram(program) && isShader(shader)) glAttachShader(program, shader);
}

void ShaderProgram::deleteShader(unsigned shader) {
  // GL keeps a deleted shader that is still attached until it is detached, so deleting right after
  // linking does not harm the program.
  if (isShader(shader)) glDeleteShader(shader);
}

void ShaderProgram::linkProgram(unsigned program) {
  if (isProgram(program)) glLinkProgram(program);
}

int ShaderProgram::programParameter(unsigned program, unsigned name) {
  if (!isProgram(program)) return 0;
  GLint value = 0;
  glGetProgramiv(program, name, &value);
  return value;
}

std::string ShaderProgram::programInfoLog(unsigned program) {
  if (!isProgram(program)) return {};
  GLint length = 0;
  glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  if (length <= 0) return {};
  std::vector<GLchar> log(static_cast<size_t>(length) + 1, 0);
  glGetProgramInfoLog(program, length, nullptr, log.data());
  return log.data();
}

int ShaderProgram::error() { return available() ? static_cast<int>(glGetError()) : 0; }

int ShaderProgram::attributeLocation(unsigned program, const std::string& name) {
  // An unlinked program has no locations; GL would report an error.
  if (!isProgram(program) || !programParameter(program, GL_LINK_STATUS)) return -1;
  return glGetAttribLocation(program, name.c_str());
}

int ShaderProgram::uniformLocation(unsigned program, const std::string& name) {
  if (!isProgram(program) || !programParameter(program, GL_LINK_STATUS)) return -1;
  return glGetUniformLocation(program, name.c_str());
}

void ShaderProgram::useProgram(unsigned program) {
  if (!available()) return;
  // A program that is unknown or not linked unbinds the current one, so later draws do not
  // silently run with the previous program.
  glUseProgram(isProgram(program) && programParameter(program, GL_LINK_STATUS) ? program : 0);
}

void ShaderProgram::deleteProgram(unsigned program) {
  if (isProgram(program)) glDeleteProgram(program);
}

}  // namespace kit
