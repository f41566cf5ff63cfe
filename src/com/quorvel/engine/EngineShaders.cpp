// The engine's post-processing operations: showing a chain of effect
// shaders in the shader layer, taking it off, remaking its textures, and
// moving the HUD before or after the passes.
#include <algorithm>
#include <unordered_set>

#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/graphics/shaders/BasicShader.h"
#include "com/quorvel/graphics/shaders/PostProcess.h"
#include "com/quorvel/graphics/shaders/ShaderHost.h"
#include "com/quorvel/models/scene/Layer.h"
#include "kit/app/Window.h"
#include "kit/gl/Renderer.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::engine {

using graphics::shaders::BasicShader;
using graphics::shaders::PostProcess;
using runtime::Dynamic;

namespace {

// The effects reach the engine of the moment through its singleton.
class EngineShaderHost : public graphics::shaders::ShaderHost {
 public:
  EngineShaderHost() { install(this); }
  ~EngineShaderHost() override {
    if (current() == this) install(nullptr);
  }
  void addShader(const Dynamic& pass) override {
    if (!Engine::s.engine) runtime::throwText("Effect shaders need a running engine");
    Engine::s.engine->view.addShader(pass);
  }
  void clearShaders() override {
    if (Engine::s.engine) Engine::s.engine->view.clearShaders();
  }
  // The window's, which the stage follows; the stage's without a window.
  void windowSize(int32_t& width, int32_t& height) const override {
    const auto& stage = Engine::s.stage;
    width = height = 1;
    if (!stage) return;
    if (auto* window = stage->window(); window && !window->closed()) {
      width = window->width();
      height = window->height();
    } else {
      width = stage->stageWidth;
      height = stage->stageHeight;
    }
  }
};
const EngineShaderHost host;

}  // namespace

void EngineScreen::describeShaders(EngineClassBuilder& c) {
  c.checkedProperty<kit::SpritePtr>(
      "shaderLayer", runtime::Nulls::refused, [](Engine& e) { return e.shaderLayer; },
      [](Engine& e, const kit::SpritePtr& v) { e.setTreeLayer(e.shaderLayer, v, "shaderLayer"); });
  c.part(&Engine::view)
      .field("shader", &EngineScreen::shader)
      .method("addShader", &EngineScreen::addShader)
      .method("clearShaders", &EngineScreen::clearShaders)
      .method("resetShaders", &EngineScreen::resetShaders)
      .method("toggleShadersForHUD", &EngineScreen::toggleShadersForHUD);
}

void EngineScreen::addShader(const Dynamic& pass) {
  if (!PostProcess::isSupported()) {
    runtime::trace(Dynamic("Shaders are not supported on this platform."));
    return;
  }
  auto first = pass.as<PostProcess>();
  if (!first) runtime::throwText("addShader needs a post-processing pass");
  if (!shaders.isNull()) {
    runtime::trace(Dynamic("Enabling a shader over an existing shader. Clearing existing shader first."));
    clearShaders();
  }
  std::vector<Dynamic> passes;
  std::vector<runtime::ObjectPtr> effects;
  if (auto effect = first->basicShader()) {
    // Outermost parent first; a chain linked into a ring is listed once.
    std::unordered_set<const BasicShader*> seen;
    for (auto at = effect; at && seen.insert(at.get()).second; at = at->multipassParent) {
      if (at->model) passes.insert(passes.begin(), Dynamic(at->model));
      effects.insert(effects.begin(), at);
    }
  } else {
    passes.emplace_back(first);
  }
  shaders = Dynamic::array(passes);
  shownShaderEffects = std::move(effects);
  for (const auto& p : passes) {
    auto shown = p.as<PostProcess>();
    if (shown) {
      shown->frameTime = &EngineLoop::loop.elapsedTime;
      shown->screen = &EngineScreen::screen;
    }
    engine_.shaderLayer->addChild(shown);
  }
}

void EngineScreen::clearShaders() {
  if (engine_.shaderLayer) engine_.shaderLayer->removeChildren();
  kit::Renderer::renderToBackBuffer();
  shaders = Dynamic::array();
  shownShaderEffects.clear();
}

void EngineScreen::resetShaders() {
  if (!shaders.isArray()) return;
  const auto passes = shaders.asArray().items;
  for (const auto& p : passes)
    if (auto pass = p.as<PostProcess>()) pass->rebuild();
}

void EngineScreen::toggleShadersForHUD() {
  if (!engine_.shaderLayer || !engine_.hudLayer || !engine_.root) return;
  const kit::DisplayObjectPtr shader = engine_.shaderLayer, hud = engine_.hudLayer;
  if (shader->parent() != engine_.root.get() || hud->parent() != engine_.root.get()) return;
  const int shaderAt = engine_.root->getChildIndex(shader), hudAt = engine_.root->getChildIndex(hud);
  const auto& lower = shaderAt < hudAt ? shader : hud;
  const auto& upper = shaderAt < hudAt ? hud : shader;
  const int low = std::min(shaderAt, hudAt), high = std::max(shaderAt, hudAt);
  // The upper one takes the lower place (the rest moves up one), then the
  // lower one takes the upper place: only the two trade places.
  engine_.root->setChildIndex(upper, low);
  engine_.root->setChildIndex(lower, high);
}

}  // namespace quorvel::engine
