/*
 * Lets scripts and subclasses control one post-processing effect: makeModel builds the
 * PostProcess, enable hands it to the running engine's shader host, and the property methods pass
 * uniform values on to it. makeModel has to come before these uses of the model. Shaders can also
 * be linked into a chain of passes with combine.
 */
#include "com/quorvel/graphics/shaders/BasicShader.h"

#include "com/quorvel/graphics/shaders/PostProcess.h"
#include "com/quorvel/graphics/shaders/ShaderHost.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::graphics::shaders {

using runtime::Dynamic;

HELIX_DEFINE_CLASS(BasicShader, "com.quorvel.graphics.shaders.BasicShader", runtime::Object) {
  c.factory([](runtime::Args) -> runtime::ObjectPtr { return BasicShader::make<BasicShader>(); })
      .field("multipassParent", &BasicShader::multipassParent)
      .property(
          "multipassTarget", [](BasicShader& s) { return s.multipassTarget(); },
          [](BasicShader& s, const Dynamic& v) { s.setMultipassTarget(v.as<BasicShader>()); })
      .field("model", &BasicShader::model)
      .method("enable", &BasicShader::enable)
      .method("disable", &BasicShader::disable)
      .method("combine", &BasicShader::combine)
      .method("setProperty", &BasicShader::setProperty)
      .method("getProperty", &BasicShader::getProperty)
      .rawMethod("tweenProperty",
                 [](BasicShader& s, runtime::Args a) {
                   // The duration is 1 when the script leaves it out.
                   s.tweenProperty(runtime::argAt<std::string>(a, 0), runtime::argAt<double>(a, 1),
                                   runtime::argOr<double>(a, 2, 1.0), runtime::argAt<kit::EasingPtr>(a, 3));
                   return Dynamic();
                 })
      .method("setTimeScale", &BasicShader::setTimeScale);
}

// Each call puts a new effect in place of the earlier one; uniforms set on the old model are not
// carried over.
void BasicShader::makeModel(const std::string& shader, bool literal) {
  model = std::make_shared<PostProcess>(self<BasicShader>(), shader, literal);
}

void BasicShader::enable() {
  // No engine yet (or any more): there is no shader layer to show it on.
  auto* host = ShaderHost::current();
  if (!host) runtime::throwText("Effect shaders need a running engine");
  host->addShader(Dynamic(model));
}

// Without a host there is nothing to clear, so unlike enable this does not throw. The call passes
// no shader, so it does not single this one out.
void BasicShader::disable() {
  if (auto* host = ShaderHost::current()) host->clearShaders();
}

// Links both ways and returns the next shader, so a.combine(b).combine(c) makes the chain a, b, c.
// The result is the last link; multipassParent leads back to the first. Null leaves this shader
// without a target.
std::shared_ptr<BasicShader> BasicShader::combine(const std::shared_ptr<BasicShader>& next) {
  multipassTarget_ = next;
  if (next) next->multipassParent = self<BasicShader>();
  return next;
}

void BasicShader::setProperty(const std::string& name, const Dynamic& value) {
  runtime::checked(model)->setUniform(name, value);
}

double BasicShader::getProperty(const std::string& name) const { return runtime::checked(model)->getUniform(name); }

void BasicShader::tweenProperty(const std::string& name, double target, double duration, const kit::EasingPtr& easing) {
  runtime::checked(model)->tweenUniform(name, target, duration, easing);
}

void BasicShader::setTimeScale(double scale) { runtime::checked(model)->timeScale = scale; }

}  // namespace quorvel::graphics::shaders
