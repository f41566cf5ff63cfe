// The engine's post-processing operations on its shader layer: enabling the
// last effect of a chain shows every pass of it, first first; enabling
// again replaces what is shown (with the trace, even after a clear);
// disabling any effect clears all; the engine keeps the shown effects
// alive; resetShaders remakes each texture; toggleShadersForHUD moves only
// the HUD and the shader layer. All of it by name, as the game reaches it.
#include <gtest/gtest.h>

#include "com/quorvel/engine/EngineFixture.h"
#include "com/quorvel/graphics/shaders/BasicShader.h"
#include "com/quorvel/graphics/shaders/PostProcess.h"
#include "com/quorvel/graphics/shaders/ShadersStartup.h"
#include "com/quorvel/models/scene/Layer.h"
#include "runtime/Class.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::graphics::shaders::BasicShader;
using quorvel::graphics::shaders::PostProcess;
using runtime::Dynamic;

constexpr const char* REPLACED = "Enabling a shader over an existing shader. Clearing existing shader first.";

class EngineShadersTest : public engine_testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    quorvel::graphics::shaders::startup();
  }
  static Dynamic effect(const std::string& name, std::vector<Dynamic> args = {}) {
    return Dynamic(runtime::createInstance("com.quorvel.graphics.shaders." + name, args));
  }
  static Dynamic call(const Dynamic& target, const char* method, std::vector<Dynamic> args = {}) {
    return target.callMethod(method, args);
  }
  std::vector<kit::DisplayObjectPtr> shown(const quorvel::engine::EnginePtr& engine) const {
    return engine->shaderLayer->children();
  }
  static kit::DisplayObjectPtr pass(const Dynamic& effect) { return effect.get("model").as<PostProcess>(); }
};

TEST_F(EngineShadersTest, EnablingTheLastEffectShowsTheWholeChainFirstPassFirst) {
  auto engine = start();
  testing_support::TraceCapture traces;
  const Dynamic a = effect("TintShader", {0xFF0000}), b = effect("InvertShader"), c = effect("GrayscaleShader");
  EXPECT_EQ(call(call(a, "combine", {b}), "combine", {c}).as<BasicShader>(), c.as<BasicShader>());
  call(c, "enable");
  const std::vector<kit::DisplayObjectPtr> chain = {pass(a), pass(b), pass(c)};
  EXPECT_EQ(shown(engine), chain);
  ASSERT_TRUE(engine->view.shaders.isArray());
  ASSERT_EQ(engine->view.shaders.length(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(engine->view.shaders.at(i).as<PostProcess>(), chain[i]);
  EXPECT_FALSE(traces.contains(REPLACED));

  // The middle effect: the chain up to it, replacing what was shown.
  call(b, "enable");
  EXPECT_EQ(shown(engine), (std::vector<kit::DisplayObjectPtr>{pass(a), pass(b)}));
  EXPECT_TRUE(traces.contains(REPLACED));

  // Any effect's disable takes every pass off, even another chain's.
  call(effect("SepiaShader"), "disable");
  EXPECT_TRUE(shown(engine).empty());
  ASSERT_TRUE(engine->view.shaders.isArray());
  EXPECT_EQ(engine->view.shaders.length(), 0u);

  // The list left by a clear still counts as shaders shown before.
  traces.clear();
  Dynamic(engine).callMethod("addShader", std::vector<Dynamic>{Dynamic(pass(c))});
  EXPECT_TRUE(traces.contains(REPLACED));
  EXPECT_EQ(shown(engine).size(), 3u);
  Dynamic(engine).callMethod("clearShaders", {});
  EXPECT_TRUE(shown(engine).empty());
}

TEST_F(EngineShadersTest, ShownEffectsStayAliveWithoutTheGameHoldingThem) {
  auto engine = start();
  std::weak_ptr<BasicShader> first, last;
  {
    const Dynamic a = effect("BlurShader"), b = effect("CSBShader");
    call(a, "combine", {b});
    first = a.as<BasicShader>();
    last = b.as<BasicShader>();
    call(b, "enable");
  }
  ASSERT_FALSE(first.expired());
  ASSERT_FALSE(last.expired());
  EXPECT_EQ(first.lock()->model->basicShader(), first.lock());
  EXPECT_EQ(first.lock()->multipassTarget(), last.lock());
  frame(20);
  frame(20);
  // Cleared, nothing holds them any more.
  engine->view.clearShaders();
  EXPECT_TRUE(first.expired());
  EXPECT_TRUE(last.expired());
}

TEST_F(EngineShadersTest, AChainLinkedIntoARingIsShownOnce) {
  auto engine = start();
  const Dynamic a = effect("InvertShader"), b = effect("SepiaShader");
  call(a, "combine", {b});
  call(b, "combine", {a});
  call(b, "enable");
  EXPECT_EQ(shown(engine), (std::vector<kit::DisplayObjectPtr>{pass(a), pass(b)}));
  engine->view.clearShaders();
  // The two hold each other through their parent links; unlinked, they go.
  a.as<BasicShader>()->multipassParent = nullptr;
}

TEST_F(EngineShadersTest, ResetShadersRemakesEveryShownTexture) {
  auto engine = start();
  engine->view.resetShaders();  // nothing shown yet: nothing happens
  const Dynamic a = effect("InvertShader"), b = effect("GrayscaleShader");
  call(a, "combine", {b});
  call(b, "enable");
  const auto oldA = a.as<BasicShader>()->model->texture, oldB = b.as<BasicShader>()->model->texture;
  Dynamic(engine).callMethod("resetShaders", {});
  EXPECT_NE(a.as<BasicShader>()->model->texture, oldA);
  EXPECT_NE(b.as<BasicShader>()->model->texture, oldB);
  EXPECT_TRUE(oldA->disposed());
  EXPECT_TRUE(oldB->disposed());
  EXPECT_EQ(a.as<BasicShader>()->model->texture->width(), 1024);
  EXPECT_EQ(a.as<BasicShader>()->model->texture->height(), 520);
  // A texture made directly leaves the old one as it was.
  const auto before = a.as<BasicShader>()->model->texture;
  a.as<BasicShader>()->model->createTexture(64, 32);
  EXPECT_FALSE(before->disposed());
  EXPECT_EQ(a.as<BasicShader>()->model->texture->width(), 64);
  engine->view.clearShaders();
}

TEST_F(EngineShadersTest, TogglingForTheHudSwapsOnlyTheHudAndTheShaderLayer) {
  auto engine = start();
  const auto before = root->children();
  const kit::DisplayObjectPtr hud = engine->hudLayer, shaders = engine->shaderLayer;
  auto at = [&](const kit::DisplayObjectPtr& child) { return root->getChildIndex(child); };
  ASSERT_LT(at(hud), at(shaders));
  Dynamic(engine).callMethod("toggleShadersForHUD", {});
  std::vector<kit::DisplayObjectPtr> after = root->children();
  // The HUD is now drawn after the passes; everything else kept its place.
  EXPECT_GT(at(hud), at(shaders));
  for (size_t i = 0; i < before.size(); ++i)
    if (before[i] != hud && before[i] != shaders) {
      EXPECT_EQ(after[i], before[i]) << i;
    }
  engine->view.toggleShadersForHUD();
  EXPECT_EQ(root->children(), before);
}

}  // namespace
