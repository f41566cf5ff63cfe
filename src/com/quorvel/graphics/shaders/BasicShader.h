// BasicShader: an effect shader, what game code makes (by class name) to
// put a full-screen effect on the screen. Each effect owns one pass
// (`model`) built from its fragment program and keeps its parameters as the
// pass's uniform values; effects chain through `combine`, and enabling the
// last effect of a chain shows every pass of it.
//
// A chain holds its earlier effects (`multipassParent`) and names its next
// one (`multipassTarget`) without holding it, so a chain is never a cycle;
// the engine holds the effects it shows. The thirteen effects of
// Effects.h derive from this class.
//
// Depends on: PostProcess, the engine's shader operations. Does not: draw
// anything until enabled.
#pragma once

#include <memory>
#include <string>

#include "kit/tween/Easing.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace quorvel::graphics::shaders {

class PostProcess;

class BasicShader : public runtime::Object {
  HELIX_CLASS(BasicShader)
 public:
  std::shared_ptr<BasicShader> multipassParent;
  std::shared_ptr<PostProcess> model;

  std::shared_ptr<BasicShader> multipassTarget() const { return multipassTarget_.lock(); }
  void setMultipassTarget(const std::shared_ptr<BasicShader>& next) { multipassTarget_ = next; }

  void enable();
  void disable();
  std::shared_ptr<BasicShader> combine(const std::shared_ptr<BasicShader>& next);
  void setProperty(const std::string& name, const runtime::Dynamic& value);
  double getProperty(const std::string& name) const;
  void tweenProperty(const std::string& name, double target, double duration = 1.0,
                     const kit::EasingPtr& easing = nullptr);
  void setTimeScale(double scale);

  // An effect made and given its pass: `fragment` is the pass's fragment
  // program (or, with `literal` false, its shader file's path).
  template <class Effect, class... A>
  static std::shared_ptr<Effect> make(A&&... args) {
    auto effect = std::make_shared<Effect>(std::forward<A>(args)...);
    static_cast<BasicShader&>(*effect).build();
    return effect;
  }

 protected:
  // Makes `model` for this effect; its own uniforms are then stored.
  void makeModel(const std::string& shader, bool literal);
  // Each effect makes its pass and stores its initial values here.
  virtual void build() {}

 private:
  std::weak_ptr<BasicShader> multipassTarget_;
};
using BasicShaderPtr = std::shared_ptr<BasicShader>;

}  // namespace quorvel::graphics::shaders
