/*
 * Gives scripts a checked set of GL calls under GL's own names. A call first makes sure a context
 * is alive, then tests its arguments and, where it matters, the current bindings, and only then
 * reaches GL; a failed test throws a text error naming the call. Bindings live in the GL context
 * itself, so scripts must bind a buffer before filling it or pointing an attribute at it, and put
 * a program in use before drawing. The one thing remembered here is which buffer names were handed
 * out in the present context generation.
 */
#include "kit/gl/GLInterface.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <utility>
#include <vector>

#include "kit/gl/GLTexture.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace kit {

namespace {

// One row becomes one read-only property when the class is registered.
struct Constant {
  const char* name;
  int32_t value;
};
// The names scripts pass these calls, as GL numbers them.
constexpr Constant CONSTANTS[] = {
    {"ARRAY_BUFFER", GL_ARRAY_BUFFER},
    {"ELEMENT_ARRAY_BUFFER", GL_ELEMENT_ARRAY_BUFFER},
    {"STATIC_DRAW", GL_STATIC_DRAW},
    {"DYNAMIC_DRAW", GL_DYNAMIC_DRAW},
    {"STREAM_DRAW", GL_STREAM_DRAW},
    {"FRAMEBUFFER", GL_FRAMEBUFFER},
    {"FRAMEBUFFER_COMPLETE", GL_FRAMEBUFFER_COMPLETE},
    {"TEXTURE_2D", GL_TEXTURE_2D},
    {"TEXTURE0", GL_TEXTURE0},
    {"BLEND", GL_BLEND},
    {"SCISSOR_TEST", GL_SCISSOR_TEST},
    {"TRIANGLES", GL_TRIANGLES},
    {"TRIANGLE_STRIP", GL_TRIANGLE_STRIP},
    {"FLOAT", GL_FLOAT},
    {"UNSIGNED_BYTE", GL_UNSIGNED_BYTE},
    {"RGB", GL_RGB},
    {"RGBA", GL_RGBA},
    {"COLOR_BUFFER_BIT", GL_COLOR_BUFFER_BIT},
    {"DEPTH_BUFFER_BIT", GL_DEPTH_BUFFER_BIT},
    {"STENCIL_BUFFER_BIT", GL_STENCIL_BUFFER_BIT},
    {"MAX_TEXTURE_SIZE", GL_MAX_TEXTURE_SIZE},
    {"NO_ERROR", GL_NO_ERROR},
};

// Pads to four digits, the way GL constants are usually written: 34962 becomes 0x8892. Even eight
// digits fit the 16 characters.
std::string hex(int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
  return text;
}

// Never returns, so the checks below can go on as if their condition holds.
[[noreturn]] void refuse(const char* call, const std::string& why) {
  runtime::throwText(std::string("gl.") + call + ": " + why);
}

// Must come before any other check that asks GL something, because GL queries need a current
// context.
void requireContext(const char* call) {
  if (!GLTexture::contextAlive()) refuse(call, "there is no GL context");
}

// The allowed values are listed at each call, so supporting another constant means extending that
// call's list.
void requireOneOf(const char* call, const char* what, int32_t value, std::initializer_list<int32_t> allowed) {
  if (std::find(allowed.begin(), allowed.end(), value) == allowed.end())
    refuse(call, hex(value) + " is not " + what + " this call takes");
}

// Has room for one value only. A parameter for which GL writes several, such as the viewport, must
// not be passed here.
int32_t integer(GLenum name) {
  GLint value = 0;
  glGetIntegerv(name, &value);
  return value;
}

void requireAttribute(const char* call, int32_t index) {
  // The limit is asked of GL, as it differs between drivers; with 16 attributes the valid indexes
  // are 0 to 15.
  if (index < 0 || index >= integer(GL_MAX_VERTEX_ATTRIBS))
    refuse(call, "attribute " + std::to_string(index) + " is outside the GL's attributes");
}

void requireProgram(const char* call, int32_t program, bool linked) {
  // The sign is tested before the cast, which would turn a negative number into a large unsigned
  // name.
  if (program <= 0 || !glIsProgram(static_cast<GLuint>(program)))
    refuse(call, std::to_string(program) + " is not a program of this GL context");
  GLint status = 0;
  // The status may be queried only once the name is known to be a program, or GL records an error.
  glGetProgramiv(static_cast<GLuint>(program), GL_LINK_STATUS, &status);
  if (linked && !status) refuse(call, "program " + std::to_string(program) + " is not linked");
}

// The numbers of a list, as 32-bit floats (anything else is a text error).
std::vector<float> floats(const char* call, const runtime::Dynamic& list) {
  if (!list.isArray())
    refuse(call, std::string("the values are a list of numbers, not ") + runtime::Dynamic::typeName(list.type()));
  const auto& items = list.asArray().items;
  // The size is checked before anything is reserved, so an oversized list costs no allocation.
  if (items.size() > GLInterface::MAX_NUMBERS)
    refuse(call, std::to_string(items.size()) + " numbers are more than " + std::to_string(GLInterface::MAX_NUMBERS));
  std::vector<float> values;
  values.reserve(items.size());
  for (const auto& item : items) {
    // One wrong item refuses the whole list. Callers convert before they touch GL, so a bad list
    // leaves the buffer or uniform unchanged.
    if (!item.isNumber())
      refuse(call, std::string("the values are numbers, not ") + runtime::Dynamic::typeName(item.type()));
    values.push_back(static_cast<float>(item.toFloat()));
  }
  return values;
}

// Size in bytes of one component, used by drawArrays to work out how far an attribute reads. The
// default covers the four-byte types, such as GL_FLOAT and GL_INT.
int64_t bytesOf(GLint type) {
  switch (type) {
    case GL_BYTE:
    case GL_UNSIGNED_BYTE: return 1;
    case GL_SHORT:
    case GL_UNSIGNED_SHORT:
    case GL_HALF_FLOAT: return 2;
    case GL_DOUBLE: return 8;
    default: return 4;
  }
}

}  // namespace

HELIX_DEFINE_CLASS(GLInterface, "kit.gl.GLInterface", runtime::Object) {
  // The lambdas copy the value and the name pointer, so they don't depend on the loop variable.
  // Writing a constant throws instead of being ignored.
  for (const Constant& constant : CONSTANTS)
    c.property(
        constant.name, [value = constant.value](GLInterface&) { return value; },
        [name = constant.name](GLInterface&, const runtime::Dynamic&) {
          runtime::throwText(std::string("Field ") + name + " is read-only");
        });
  c.method("getParameter", &GLInterface::getParameter)
      .method("getError", &GLInterface::getError)
      .method("checkFramebufferStatus", &GLInterface::checkFramebufferStatus)
      .method("createBuffer", &GLInterface::createBuffer)
      .method("deleteBuffer", &GLInterface::deleteBuffer)
      .method("bindBuffer", &GLInterface::bindBuffer)
      .method("bufferData", &GLInterface::bufferData)
      .method("bindFramebuffer", &GLInterface::bindFramebuffer)
      .method("bindTexture", &GLInterface::bindTexture)
      .method("activeTexture", &GLInterface::activeTexture)
      .method("enable", &GLInterface::enable)
      .method("disable", &GLInterface::disable)
      .method("clearColor", &GLInterface::clearColor)
      .method("clear", &GLInterface::clear)
      .method("useProgram", &GLInterface::useProgram)
      .method("getUniformLocation", &GLInterface::getUniformLocation)
      .method("getAttribLocation", &GLInterface::getAttribLocation)
      .method("enableVertexAttribArray", &GLInterface::enableVertexAttribArray)
      .method("disableVertexAttribArray", &GLInterface::disableVertexAttribArray)
      .method("vertexAttribPointer", &GLInterface::vertexAttribPointer)
      .method("uniform1i", &GLInterface::uniform1i)
      .method("uniform1f", &GLInterface::uniform1f)
      .method("uniform2f", &GLInterface::uniform2f)
      .method("uniform1fv", &GLInterface::uniform1fv)
      .method("texImage2D", &GLInterface::texImage2D)
      .method("drawArrays", &GLInterface::drawArrays);
}

// The first call creates the object and later calls return the same one.
const std::shared_ptr<GLInterface>& GLInterface::shared() {
  // Never destroyed: scripts may hold it past static destruction.
  static auto* one = new std::shared_ptr<GLInterface>(std::make_shared<GLInterface>());
  return *one;
}

// Tells whether a name may be used as a buffer. GL reports a generated name as a buffer only after
// its first bind, so names made by createBuffer are remembered in made_; glIsBuffer covers buffers
// created elsewhere, for instance by FullScreenPass.
bool GLInterface::isBuffer(unsigned name) {
  // A new context starts numbering afresh, so names remembered from the old one would wrongly
  // pass.
  if (madeGeneration_ != GLTexture::contextGeneration()) {
    made_.clear();
    madeGeneration_ = GLTexture::contextGeneration();
  }
  return made_.count(name) || glIsBuffer(name);
}

int32_t GLInterface::getParameter(int32_t name) {
  requireContext("getParameter");
  // The list holds parameters with a single integer value, which is all that integer() has room
  // for.
  requireOneOf("getParameter", "a parameter", name,
               {GL_MAX_TEXTURE_SIZE, GL_MAX_VERTEX_ATTRIBS, GL_MAX_TEXTURE_IMAGE_UNITS, GL_ARRAY_BUFFER_BINDING,
                GL_FRAMEBUFFER_BINDING, GL_CURRENT_PROGRAM, GL_TEXTURE_BINDING_2D, GL_ACTIVE_TEXTURE});
  return integer(static_cast<GLenum>(name));
}

int32_t GLInterface::getError() {
  requireContext("getError");
  // Reading an error also clears it in GL, so a second call doesn't report the same one again.
  return static_cast<int32_t>(glGetError());
}

int32_t GLInterface::checkFramebufferStatus(int32_t target) {
  requireContext("checkFramebufferStatus");
  requireOneOf("checkFramebufferStatus", "a framebuffer target", target, {GL_FRAMEBUFFER});
  return static_cast<int32_t>(glCheckFramebufferStatus(GL_FRAMEBUFFER));
}

int32_t GLInterface::createBuffer() {
  requireContext("createBuffer");
  isBuffer(0);  // forgets the names of a context that is gone
  GLuint name = 0;
  glGenBuffers(1, &name);
  // Recorded at once, so that the first bindBuffer accepts a name GL does not yet call a buffer.
  made_.insert(name);
  return static_cast<int32_t>(name);
}

void GLInterface::deleteBuffer(int32_t buffer) {
  requireContext("deleteBuffer");
  if (buffer <= 0 || !isBuffer(static_cast<unsigned>(buffer)))
    refuse("deleteBuffer", std::to_string(buffer) + " is not a buffer of this GL context");
  const GLuint name = static_cast<GLuint>(buffer);
  glDeleteBuffers(1, &name);
  // Without this the deleted name would still pass isBuffer.
  made_.erase(name);
}

void GLInterface::bindBuffer(int32_t target, int32_t buffer) {
  requireContext("bindBuffer");
  requireOneOf("bindBuffer", "a buffer target", target, {GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER});
  // Zero is allowed and unbinds the target; a positive name must be known.
  if (buffer < 0 || (buffer > 0 && !isBuffer(static_cast<unsigned>(buffer))))
    refuse("bindBuffer", std::to_string(buffer) + " is not a buffer of this GL context");
  glBindBuffer(static_cast<GLenum>(target), static_cast<GLuint>(buffer));
}

void GLInterface::bufferData(int32_t target, const runtime::Dynamic& data, int32_t usage) {
  requireContext("bufferData");
  requireOneOf("bufferData", "a buffer target", target, {GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER});
  requireOneOf("bufferData", "a buffer usage", usage, {GL_STATIC_DRAW, GL_DYNAMIC_DRAW, GL_STREAM_DRAW});
  // The list is converted before the binding is checked, so a wrong value is reported first.
  const auto values = floats("bufferData", data);
  // GL fills whatever buffer is bound to the target, so with none bound there is nowhere to put
  // the values.
  if (integer(target == GL_ARRAY_BUFFER ? GL_ARRAY_BUFFER_BINDING : GL_ELEMENT_ARRAY_BUFFER_BINDING) == 0)
    refuse("bufferData", "no buffer is bound to " + hex(target));
  // Replaces the buffer's whole storage; an empty list leaves it with a size of 0.
  glBufferData(static_cast<GLenum>(target), static_cast<GLsizeiptr>(values.size() * sizeof(float)), values.data(),
               static_cast<GLenum>(usage));
}

void GLInterface::bindFramebuffer(int32_t target, int32_t framebuffer) {
  requireContext("bindFramebuffer");
  requireOneOf("bindFramebuffer", "a framebuffer target", target, {GL_FRAMEBUFFER});
  // Zero selects the default framebuffer. Other names must already be framebuffer objects in GL,
  // which a merely generated name is not until it is first bound.
  if (framebuffer < 0 || (framebuffer > 0 && !glIsFramebuffer(static_cast<GLuint>(framebuffer))))
    refuse("bindFramebuffer", std::to_string(framebuffer) + " is not a framebuffer of this GL context");
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
}

void GLInterface::bindTexture(int32_t target, int32_t texture) {
  requireContext("bindTexture");
  requireOneOf("bindTexture", "a texture target", target, {GL_TEXTURE_2D});
  // Zero unbinds. As with framebuffers, GL knows a texture name only after its first bind.
  if (texture < 0 || (texture > 0 && !glIsTexture(static_cast<GLuint>(texture))))
    refuse("bindTexture", std::to_string(texture) + " is not a texture of this GL context");
  glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
}

void GLInterface::activeTexture(int32_t unit) {
  requireContext("activeTexture");
  // Takes the GL constant, not a plain index: unit 2 is passed as TEXTURE0 + 2. With 32 units the
  // last one accepted is TEXTURE0 + 31.
  if (unit < GL_TEXTURE0 || unit >= GL_TEXTURE0 + integer(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS))
    refuse("activeTexture", hex(unit) + " is not a texture unit of this GL context");
  glActiveTexture(static_cast<GLenum>(unit));
}

void GLInterface::enable(int32_t capability) {
  requireContext("enable");
  requireOneOf("enable", "a capability", capability, {GL_TEXTURE_2D, GL_BLEND, GL_SCISSOR_TEST});
  glEnable(static_cast<GLenum>(capability));
}

void GLInterface::disable(int32_t capability) {
  requireContext("disable");
  requireOneOf("disable", "a capability", capability, {GL_TEXTURE_2D, GL_BLEND, GL_SCISSOR_TEST});
  glDisable(static_cast<GLenum>(capability));
}

void GLInterface::clearColor(double red, double green, double blue, double alpha) {
  requireContext("clearColor");
  glClearColor(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue), static_cast<float>(alpha));
}

void GLInterface::clear(int32_t mask) {
  requireContext("clear");
  constexpr int32_t ALL = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
  // Bits may be combined freely, and a mask of 0 clears nothing; one unknown bit refuses the call
  // before anything is cleared.
  if (mask & ~ALL) refuse("clear", hex(mask) + " holds bits that name no buffer");
  glClear(static_cast<GLbitfield>(mask));
}

void GLInterface::useProgram(int32_t program) {
  requireContext("useProgram");
  // Zero takes the current program out of use, so it skips the check; drawArrays then refuses
  // until another is chosen.
  if (program != 0) requireProgram("useProgram", program, true);
  glUseProgram(static_cast<GLuint>(program));
}

int32_t GLInterface::getUniformLocation(int32_t program, const std::string& name) {
  requireContext("getUniformLocation");
  // GL hands out locations only for a linked program.
  requireProgram("getUniformLocation", program, true);
  // A name that isn't an active uniform gives -1, which the uniform calls accept and GL ignores.
  return glGetUniformLocation(static_cast<GLuint>(program), name.c_str());
}

int32_t GLInterface::getAttribLocation(int32_t program, const std::string& name) {
  requireContext("getAttribLocation");
  requireProgram("getAttribLocation", program, true);
  // Gives -1 for a name that isn't an active attribute. Unlike a uniform location, -1 is refused
  // by the attribute calls, so scripts must test it.
  return glGetAttribLocation(static_cast<GLuint>(program), name.c_str());
}

void GLInterface::enableVertexAttribArray(int32_t index) {
  requireContext("enableVertexAttribArray");
  requireAttribute("enableVertexAttribArray", index);
  glEnableVertexAttribArray(static_cast<GLuint>(index));
}

void GLInterface::disableVertexAttribArray(int32_t index) {
  requireContext("disableVertexAttribArray");
  requireAttribute("disableVertexAttribArray", index);
  glDisableVertexAttribArray(static_cast<GLuint>(index));
}

// Records the layout together with the array buffer bound now. Binding another buffer later
// doesn't change this attribute, and drawArrays checks against the recorded one.
void GLInterface::vertexAttribPointer(int32_t index, int32_t size, int32_t type, bool normalized, int32_t stride,
                                      int32_t offset) {
  requireContext("vertexAttribPointer");
  requireAttribute("vertexAttribPointer", index);
  if (size < 1 || size > 4) refuse("vertexAttribPointer", "a size of " + std::to_string(size) + " is not 1 to 4");
  requireOneOf("vertexAttribPointer", "a component type", type, {GL_FLOAT, GL_UNSIGNED_BYTE});
  // Zero means the vertices are tightly packed, so the distance between them is size times the
  // component's bytes.
  if (stride < 0 || stride > 255)
    refuse("vertexAttribPointer", "a stride of " + std::to_string(stride) + " is not 0 to 255");
  if (offset < 0) refuse("vertexAttribPointer", "an offset of " + std::to_string(offset) + " is below 0");
  // Without a bound buffer the offset would be read as an address.
  if (integer(GL_ARRAY_BUFFER_BINDING) == 0) refuse("vertexAttribPointer", "no array buffer is bound");
  // The offset travels in the pointer argument, as GL expects when an array buffer is bound.
  glVertexAttribPointer(static_cast<GLuint>(index), size, static_cast<GLenum>(type), normalized ? GL_TRUE : GL_FALSE,
                        stride, reinterpret_cast<const void*>(static_cast<intptr_t>(offset)));
}

void GLInterface::uniform1i(int32_t location, int32_t value) {
  requireContext("uniform1i");
  // Sets the uniform in the program in use, so useProgram comes first. Samplers are set this way
  // too, with the unit's index.
  glUniform1i(location, value);
}

void GLInterface::uniform1f(int32_t location, double value) {
  requireContext("uniform1f");
  glUniform1f(location, static_cast<float>(value));
}

void GLInterface::uniform2f(int32_t location, double x, double y) {
  requireContext("uniform2f");
  glUniform2f(location, static_cast<float>(x), static_cast<float>(y));
}

void GLInterface::uniform1fv(int32_t location, const runtime::Dynamic& values) {
  requireContext("uniform1fv");
  const auto numbers = floats("uniform1fv", values);
  // An empty list leaves the uniform unchanged; otherwise the list's length is the number of array
  // elements written.
  if (!numbers.empty()) glUniform1fv(location, static_cast<GLsizei>(numbers.size()), numbers.data());
}

// Gives the bound texture storage of the requested size without filling it, so the contents are
// undefined until something is drawn or copied into it.
void GLInterface::texImage2D(int32_t target, int32_t level, int32_t internalFormat, int32_t width, int32_t height,
                             int32_t border, int32_t format, int32_t type, const runtime::Dynamic& pixels) {
  requireContext("texImage2D");
  requireOneOf("texImage2D", "a texture target", target, {GL_TEXTURE_2D});
  if (level != 0) refuse("texImage2D", "only level 0 is given storage");
  requireOneOf("texImage2D", "an internal format", internalFormat, {GL_RGB, GL_RGBA, GL_RGBA8});
  // Both sides must lie within the texture limit, so a zero or negative size is refused before GL
  // sees it.
  if (!GLTexture::fits(width, height))
    refuse("texImage2D", std::to_string(width) + " by " + std::to_string(height) + " is outside 1.." +
                             std::to_string(GLTexture::maxTextureSize()));
  if (border != 0) refuse("texImage2D", "a border is 0");
  requireOneOf("texImage2D", "a pixel format", format, {GL_RGB, GL_RGBA, GL_BGRA});
  requireOneOf("texImage2D", "a pixel type", type, {GL_UNSIGNED_BYTE});
  if (!pixels.isNull()) refuse("texImage2D", "it gives storage only: the pixels are null");
  if (integer(GL_TEXTURE_BINDING_2D) == 0) refuse("texImage2D", "no texture is bound");
  // With an unpack buffer bound, null would be read as an offset into it.
  if (integer(GL_PIXEL_UNPACK_BUFFER_BINDING) != 0) glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
  glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, width, height, 0, static_cast<GLenum>(format), GL_UNSIGNED_BYTE,
               nullptr);
}

// Checks the vertex range against each enabled attribute's buffer before drawing. The arrays are
// examined one after another, and the first that doesn't fit stops the draw.
void GLInterface::drawArrays(int32_t mode, int32_t first, int32_t count) {
  requireContext("drawArrays");
  requireOneOf("drawArrays", "a drawing mode", mode,
               {GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN, GL_LINES, GL_LINE_STRIP, GL_POINTS});
  if (first < 0 || count < 0) refuse("drawArrays", "the first vertex and the count are 0 or more");
  if (integer(GL_CURRENT_PROGRAM) == 0) refuse("drawArrays", "no program is in use");
  // Leaves before the range check, whose last vertex, first + count - 1, needs at least one
  // vertex.
  if (count == 0) return;
  // Every enabled array must read from a buffer, and its last vertex must
  // lie inside it: GL reads whatever lies beyond.
  const int32_t attributes = integer(GL_MAX_VERTEX_ATTRIBS);
  // Kept because measuring a buffer means binding it, and the script's own binding must survive.
  const GLint bound = integer(GL_ARRAY_BUFFER_BINDING);
  for (int32_t i = 0; i < attributes; ++i) {
    GLint enabled = 0, buffer = 0, size = 0, type = 0, stride = 0;
    glGetVertexAttribiv(static_cast<GLuint>(i), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
    // A disabled array supplies a constant value and reads no buffer, so it has no range to check.
    if (!enabled) continue;
    glGetVertexAttribiv(static_cast<GLuint>(i), GL_VERTEX_ATTRIB_ARRAY_BUFFER_BINDING, &buffer);
    if (!buffer) refuse("drawArrays", "attribute " + std::to_string(i) + " is enabled but reads from no buffer");
    glGetVertexAttribiv(static_cast<GLuint>(i), GL_VERTEX_ATTRIB_ARRAY_SIZE, &size);
    glGetVertexAttribiv(static_cast<GLuint>(i), GL_VERTEX_ATTRIB_ARRAY_TYPE, &type);
    glGetVertexAttribiv(static_cast<GLuint>(i), GL_VERTEX_ATTRIB_ARRAY_STRIDE, &stride);
    void* pointer = nullptr;
    // With a buffer attached, this pointer is the byte offset given to vertexAttribPointer.
    glGetVertexAttribPointerv(static_cast<GLuint>(i), GL_VERTEX_ATTRIB_ARRAY_POINTER, &pointer);
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(buffer));
    GLint bytes = 0;
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &bytes);
    // Restored before the range test, which may throw, so a refused draw still leaves the script's
    // binding in place.
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(bound));
    const int64_t element = int64_t(size) * bytesOf(type);
    const int64_t step = stride ? stride : element;
    // The end is the offset, plus the steps to the last vertex, plus that vertex's own bytes. Two
    // floats at offset 8 with stride 16, first 0 and count 6, give 8 + 5 * 16 + 8 = 96, which just
    // fits a 96-byte buffer. The 64-bit arithmetic keeps a large first and count from wrapping to
    // a small end.
    const int64_t end = int64_t(reinterpret_cast<intptr_t>(pointer)) + (int64_t(first) + count - 1) * step + element;
    if (end > bytes)
      refuse("drawArrays", "attribute " + std::to_string(i) + " would read " + std::to_string(end) +
                               " bytes of a buffer of " + std::to_string(bytes));
  }
  glDrawArrays(static_cast<GLenum>(mode), first, count);
}

}  // namespace kit
