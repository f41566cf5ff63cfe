// The shader program on a real GL context: sources that compile and link
// give a usable program and no trace; a source that does not compile is
// traced with the driver's log and its whole text and stops the build
// before linking (a failing first source before the second is compiled); a
// program that does not link is traced with its log, its validate status and
// the GL error. Nothing throws.
#include <gtest/gtest.h>

#include "com/quorvel/graphics/shaders/Shader.h"
#include "com/quorvel/graphics/shaders/ShadersStartup.h"
#include "kit/app/Window.h"
#include "runtime/Class.h"
#include "support/HiddenWindow.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::graphics::shaders::Shader;
using runtime::Dynamic;

const char* const VERTEX = R"(#version 120
attribute vec2 aPosition;
varying vec2 vTexCoord;
void main() { vTexCoord = aPosition; gl_Position = vec4(aPosition, 0.0, 1.0); }
)";
const char* const FRAGMENT = R"(#version 120
varying vec2 vTexCoord;
uniform float amount;
void main() { gl_FragColor = vec4(vTexCoord, amount, 1.0); }
)";
const char* const BROKEN_FRAGMENT = R"(#version 120
void main() { gl_FragColor = vec4(1.0) +; }
)";
// Reads a varying that the vertex shader above never writes.
const char* const UNMATCHED_FRAGMENT = R"(#version 120
varying vec3 vNowhere;
void main() { gl_FragColor = vec4(vNowhere, 1.0); }
)";

class ShaderGLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = testing_support::hiddenWindow(64, 64);
    quorvel::graphics::shaders::startup();
  }
  // A source record as the game would write it: a plain map.
  static Dynamic source(const std::string& text, const Dynamic& fragment) {
    Dynamic r = Dynamic::stringMap();
    r.asStringMap().items["src"] = text;
    if (!fragment.isNull()) r.asStringMap().items["fragment"] = fragment;
    return r;
  }
  static std::shared_ptr<Shader> build(std::vector<Dynamic> sources) {
    return std::make_shared<Shader>(Dynamic::array(std::move(sources)));
  }
  kit::WindowPtr window;
};

TEST_F(ShaderGLTest, SourcesThatCompileAndLinkGiveAUsableProgramSilently) {
  testing_support::TraceCapture traces;
  // The fragment flag as a record object, the vertex one left out.
  auto shader = build(
      {source(VERTEX, Dynamic()), Dynamic(std::make_shared<quorvel::graphics::shaders::ShaderSource>(FRAGMENT, true))});
  EXPECT_TRUE(traces.lines().empty()) << traces.lines().front();
  EXPECT_NE(shader->program, 0);
  EXPECT_GE(shader->attribute("aPosition"), 0);
  EXPECT_GE(shader->uniform("amount"), 0);
  EXPECT_EQ(shader->uniform("absent"), -1);
  EXPECT_EQ(shader->attribute("absent"), -1);
  // By name too.
  Dynamic byName(shader);
  EXPECT_EQ(byName.callMethod("uniform", std::vector<Dynamic>{Dynamic("amount")}).toInt(), shader->uniform("amount"));
  byName.callMethod("bind", {});
}

TEST_F(ShaderGLTest, ACompileFailureIsTracedWithItsLogAndSourceAndNothingIsLinked) {
  testing_support::TraceCapture traces;
  auto shader = build({source(VERTEX, false), source(BROKEN_FRAGMENT, true)});
  ASSERT_EQ(traces.lines().size(), 2u);
  // The driver's own words about the error, then the whole source.
  EXPECT_NE(traces.lines()[0].find("error"), std::string::npos) << traces.lines()[0];
  EXPECT_EQ(traces.lines()[1], std::string("From source:\n") + BROKEN_FRAGMENT);
  // The program object exists but was never linked: it has no locations.
  EXPECT_NE(shader->program, 0);
  EXPECT_EQ(shader->attribute("aPosition"), -1);
}

TEST_F(ShaderGLTest, AFailingFirstSourceStopsBeforeTheSecondIsCompiled) {
  testing_support::TraceCapture traces;
  build({source(BROKEN_FRAGMENT, true), source("this is not GLSL either", true)});
  ASSERT_EQ(traces.lines().size(), 2u);
  EXPECT_EQ(traces.lines()[1], std::string("From source:\n") + BROKEN_FRAGMENT);
  EXPECT_FALSE(traces.contains("this is not GLSL either"));
}

TEST_F(ShaderGLTest, ALinkFailureIsTracedWithLogValidateStatusAndError) {
  testing_support::TraceCapture traces;
  auto shader = build({source(VERTEX, false), source(UNMATCHED_FRAGMENT, true)});
  ASSERT_EQ(traces.lines().size(), 3u);
  EXPECT_FALSE(traces.lines()[0].empty());
  EXPECT_EQ(traces.lines()[1], "VALIDATE_STATUS: 0");
  EXPECT_EQ(traces.lines()[2].rfind("ERROR: ", 0), 0u) << traces.lines()[2];
  EXPECT_EQ(shader->uniform("amount"), -1);
}

TEST_F(ShaderGLTest, CompileByNameGivesNullForABrokenSource) {
  testing_support::TraceCapture traces;
  auto shader = build({});
  const Dynamic ok = Dynamic(shader).callMethod("compile", std::vector<Dynamic>{Dynamic(FRAGMENT), Dynamic(0x8B30)});
  EXPECT_TRUE(ok.isInt());
  const Dynamic broken =
      Dynamic(shader).callMethod("compile", std::vector<Dynamic>{Dynamic(BROKEN_FRAGMENT), Dynamic(0x8B30)});
  EXPECT_TRUE(broken.isNull());
  // A type GL has no shader of is traced the same way, never sent to GL.
  const Dynamic odd = Dynamic(shader).callMethod("compile", std::vector<Dynamic>{Dynamic(FRAGMENT), Dynamic(7)});
  EXPECT_TRUE(odd.isNull());
  EXPECT_TRUE(traces.contains("Not a GL shader type: 7"));
}

}  // namespace
