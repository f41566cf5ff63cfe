/*
 * Turns a list of source records into one GL program and answers name lookups on it. The
 * constructor creates the program object first, passes each record's text through compile,
 * attaches the handle it gets back and links at the end. The lookups and bind then work on the
 * single handle kept in program. The constructor reports failure through trace alone, so code that
 * builds a Shader gets an object in every case and has to look at the trace output to see why a
 * pass stays blank.
 */
#include "com/quorvel/graphics/shaders/Shader.h"

#include "kit/gl/ShaderProgram.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Trace.h"

namespace quorvel::graphics::shaders {

using kit::ShaderProgram;
using runtime::Dynamic;

HELIX_DEFINE_CLASS(ShaderSource, "com.quorvel.graphics.shaders.ShaderSource", runtime::Object) {
  c.constructor<std::string, bool>().field("src", &ShaderSource::src).field("fragment", &ShaderSource::fragment);
}

// The constructor takes one dynamic value, so script code may pass plain records as well as
// ShaderSource objects; fieldOf reads both.
HELIX_DEFINE_CLASS(Shader, "com.quorvel.graphics.shaders.Shader", runtime::Object) {
  c.constructor<Dynamic>()
      .field("program", &Shader::program)
      .method("compile", &Shader::compile)
      .method("attribute", &Shader::attribute)
      .method("uniform", &Shader::uniform)
      .method("bind", &Shader::bind);
}

namespace {
// A record's field by name: a string map's entry or an object's field; null
// when it has none.
Dynamic fieldOf(const Dynamic& record, const char* name) {
  if (record.isStringMap()) {
    const auto& items = record.asStringMap().items;
    auto at = items.find(name);
    return at == items.end() ? Dynamic() : at->second;
  }
  if (record.isObject() && record.asObject()->hasField(name)) return record.get(name);
  return Dynamic();
}
}  // namespace

Shader::Shader(const Dynamic& sources) {
  program = static_cast<int32_t>(ShaderProgram::createProgram());
  if (sources.isArray()) {
    // A copy: the list is the caller's and could change under a trace
    // function that runs script code.
    const auto items = sources.asArray().items;
    for (const auto& record : items) {
      const Dynamic fragment = fieldOf(record, "fragment");
      // A bool counts as it is and a number counts as true when it is not 0, so 1 selects a
      // fragment shader. Null, a string or any other kind of value selects a vertex shader.
      const bool isFragment = fragment.isBool() ? fragment.toBool() : (fragment.isNumber() && fragment.toFloat() != 0);
      const Dynamic text = fieldOf(record, "src");
      // A missing text becomes an empty source and a value that is not a string becomes its text
      // form, so compile gets a string whatever the record holds.
      const Dynamic shader =
          compile(text.isString() ? text.asString()
                  : text.isNull() ? ""
                                  : text.toString(),
                  static_cast<int32_t>(isFragment ? ShaderProgram::FRAGMENT_SHADER : ShaderProgram::VERTEX_SHADER));
      // The program stays unlinked here, with the shaders of earlier records still attached, and
      // later records are not compiled.
      if (shader.isNull()) return;
      const auto handle = static_cast<unsigned>(shader.toInt());
      ShaderProgram::attachShader(static_cast<unsigned>(program), handle);
      // GL only marks an attached shader for deletion and keeps it while the program holds it, so
      // the link below still works and no handle has to be remembered.
      ShaderProgram::deleteShader(handle);
    }
  }
  const auto id = static_cast<unsigned>(program);
  ShaderProgram::linkProgram(id);
  if (ShaderProgram::programParameter(id, ShaderProgram::LINK_STATUS) == 0) {
    runtime::trace(Dynamic(ShaderProgram::programInfoLog(id)));
    runtime::trace(Dynamic("VALIDATE_STATUS: " +
                           std::to_string(ShaderProgram::programParameter(id, ShaderProgram::VALIDATE_STATUS))));
    runtime::trace(Dynamic("ERROR: " + std::to_string(ShaderProgram::error())));
  }
}

// Does not touch program: a caller that gets a handle back has to attach it and delete it itself,
// as the constructor does.
Dynamic Shader::compile(const std::string& source, int32_t type) {
  const unsigned shader = ShaderProgram::createShader(static_cast<unsigned>(type));
  if (shader == 0) {
    // No context, or a type GL has no shader of: nothing could be compiled.
    runtime::trace(Dynamic(std::string(ShaderProgram::available() ? "Not a GL shader type: " + std::to_string(type)
                                                                  : "No GL context: the shader was not compiled")));
    runtime::trace(Dynamic("From source:\n" + source));
    return Dynamic();
  }
  ShaderProgram::shaderSource(shader, source);
  ShaderProgram::compileShader(shader);
  if (ShaderProgram::shaderParameter(shader, ShaderProgram::COMPILE_STATUS) == 0) {
    runtime::trace(Dynamic(ShaderProgram::shaderInfoLog(shader)));
    runtime::trace(Dynamic("From source:\n" + source));
    return Dynamic();
  }
  return Dynamic(static_cast<int32_t>(shader));
}

// GL answers -1 for a name that is not active in the linked program, which includes an input that
// is declared but never used.
int32_t Shader::attribute(const std::string& name) const {
  return ShaderProgram::attributeLocation(static_cast<unsigned>(program), name);
}

int32_t Shader::uniform(const std::string& name) const {
  return ShaderProgram::uniformLocation(static_cast<unsigned>(program), name);
}

void Shader::bind() const { ShaderProgram::useProgram(static_cast<unsigned>(program)); }

}  // namespace quorvel::graphics::shaders
