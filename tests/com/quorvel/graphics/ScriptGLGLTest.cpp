// The stage's GL objects as scripts reach them, every call made by name:
// GLUtil's handles after initialize, a full-screen quad drawn with the GL
// calls alone (pixels read back), a pass drawn by `__renderGL` during a
// render, and the text errors of wrong arguments and of a missing context.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/quorvel/graphics/GLUtil.h"
#include "com/quorvel/graphics/shaders/PostProcess.h"
#include "kit/app/Window.h"
#include "kit/display/Stage.h"
#include "kit/gl/FullScreenPass.h"
#include "kit/gl/GLTexture.h"
#include "kit/gl/Renderer.h"
#include "runtime/Class.h"
#include "runtime/Error.h"
#include "support/HiddenWindow.h"

namespace {

using quorvel::graphics::GLUtil;
using quorvel::graphics::shaders::PostProcess;
using runtime::Dynamic;

// Differs from the green and red that the tests draw, so a pixel nobody touched cannot pass for a
// drawn one.
constexpr uint32_t BACKGROUND = 0xFF000080u;
// A fragment shader that ignores its inputs, so each pixel covered by the quad turns opaque green
// whatever texture or uniforms are set.
const char* const GREEN = "void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }";

// Runs `draw` when the renderer's walk reaches it, as a script's drawing
// does.
class Drawing : public kit::GLDrawable {
 public:
  explicit Drawing(std::function<void()> draw) : draw_(std::move(draw)) {}
  void renderGL(kit::Renderer&) override { draw_(); }

 private:
  std::function<void()> draw_;
};

// Gives the error's text, or an empty string when the call succeeds. Errors of other types are not
// caught and fail the test.
std::string errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const runtime::Error& e) {
    return e.what();
  }
  return "";
}

class ScriptGL : public ::testing::Test {
 protected:
  // The window must exist before initialize, which takes its handles from the current GL context.
  // Clearing the statics first matters because a second initialize does nothing, and handles from
  // an earlier test's window would stay.
  void SetUp() override {
    window = testing_support::hiddenWindow(16, 16);
    GLUtil::resetStatics();
    GLUtil::initialize();
    gl = GLUtil::staticClass().getStatic("gl");
  }
  void TearDown() override { GLUtil::resetStatics(); }
  Dynamic constant(const char* name) const { return gl.get(name); }
  // Calls a GL function by name. The argument view only points into `args`, which is taken by
  // value so that it lives until the call returns.
  Dynamic call(const char* name, std::vector<Dynamic> args = {}) const {
    return gl.callMethod(name, runtime::Args(args.data(), args.size()));
  }
  // What `draw` leaves in a 16 by 16 render, at its middle.
  uint32_t rendered(std::function<void()> draw) {
    // Drawing is put in the display tree so that the callback runs in the middle of a real render,
    // with the target bound. The callback is finished when this returns, so it may capture the
    // caller's locals by reference.
    kit::Sprite root;
    root.addChild(std::make_shared<Drawing>(std::move(draw)));
    return window->renderer().renderToImage(root, 16, 16, BACKGROUND)->getPixel32(8, 8);
  }
  kit::WindowPtr window;
  Dynamic gl;
};

TEST_F(ScriptGL, GLUtilHoldsTheStageObjectsOnceInitialized) {
  const runtime::Class* util = &GLUtil::staticClass();
  // The fixture has already initialized GLUtil, so the handles are dropped again to see them empty
  // first.
  GLUtil::resetStatics();
  for (const char* name : {"gl", "context", "context3D", "renderer"})
    EXPECT_TRUE(util->getStatic(name).isNull()) << name << " before initialize";
  GLUtil::initialize();
  const struct {
    const char* name;
    const char* className;
  } handles[] = {{"gl", "kit.gl.GLInterface"},
                 {"context", "kit.gl.RenderContext"},
                 {"context3D", "kit.gl.Context3D"},
                 {"renderer", "kit.gl.GLRenderer"}};
  for (const auto& h : handles) {
    const Dynamic v = util->getStatic(h.name);
    ASSERT_TRUE(v.isObject()) << h.name;
    EXPECT_EQ(v.asObject()->getClass().name(), h.className) << h.name;
  }
  const Dynamic context = util->getStatic("context");
  EXPECT_EQ(context.get("type"), Dynamic("opengl"));
  EXPECT_GE(context.get("version").toInt(), 21);
  // Compares identity and not value: the context and the renderer must hand out the one GL object
  // that GLUtil holds, not an equal copy.
  EXPECT_EQ(context.get("gl").identity(), util->getStatic("gl").identity());
  EXPECT_EQ(util->getStatic("renderer").get("gl").identity(), util->getStatic("gl").identity());
  const Dynamic gl = util->getStatic("gl");
  EXPECT_EQ(gl.callMethod("getParameter", std::vector<Dynamic>{gl.get("MAX_TEXTURE_SIZE")}),
            Dynamic(kit::GLTexture::maxTextureSize()));
}

TEST_F(ScriptGL, AFullScreenQuadDrawnByNameColoursItsTarget) {
  const auto pass = std::make_shared<PostProcess>(nullptr, GREEN, true);
  // Identity again, so that calls made through the pass and through GLUtil act on the same object.
  EXPECT_EQ(Dynamic(pass).get("gl").identity(), gl.identity()) << "the pass holds the same GL calls";
  const Dynamic program = Dynamic(pass).get("fullScreenShader").get("program");
  std::string beyond;
  const uint32_t drawn = rendered([&] {
    // The renderer's own arrays are let go first, as a pass does.
    for (int slot = 0; slot < 4; ++slot) call("disableVertexAttribArray", {slot});
    // From here the steps follow GL's rules: the buffer is bound before it is filled, and still
    // bound when vertexAttribPointer records it as the attribute's source.
    const Dynamic buffer = call("createBuffer");
    call("bindBuffer", {constant("ARRAY_BUFFER"), buffer});
    call("bufferData", {constant("ARRAY_BUFFER"), PostProcess::vertices(), constant("STATIC_DRAW")});
    call("useProgram", {program});
    const Dynamic slot = call("getAttribLocation", {program, Dynamic("aVertex")});
    call("enableVertexAttribArray", {slot});
    // Two floats per vertex with 16 bytes from one vertex to the next, starting at byte 0; the
    // other 8 bytes of each vertex are skipped.
    call("vertexAttribPointer", {slot, 2, constant("FLOAT"), false, 16, 0});
    // The buffer holds 6 vertices of 16 bytes, 96 in all. A seventh would start at byte 96 and
    // need 8 more, so the call must refuse with 104 against 96 instead of reading past the end.
    beyond = errorOf([&] { call("drawArrays", {constant("TRIANGLES"), 0, 7}); });
    call("drawArrays", {constant("TRIANGLES"), 0, 6});
    // The renderer goes on with its own work after the callback, so the attribute is switched off
    // and the buffer unbound before it is deleted.
    call("disableVertexAttribArray", {slot});
    call("bindBuffer", {constant("ARRAY_BUFFER"), 0});
    call("deleteBuffer", {buffer});
  });
  EXPECT_EQ(drawn, 0xFF00FF00u);
  // The attribute's number is chosen when the shader is linked, so the message is built from the
  // pass's own slot and not from a fixed digit.
  EXPECT_EQ(beyond,
            "gl.drawArrays: attribute " + std::to_string(pass->vertexSlot) + " would read 104 bytes of a buffer of 96");
  // A GL error flag stays set until it is read, so 0 here covers all the calls above, including
  // the refused draw.
  EXPECT_EQ(call("getError"), Dynamic(int32_t(0)));
}

TEST_F(ScriptGL, APassIsDrawnByNameOnlyDuringARender) {
  const auto pass = std::make_shared<PostProcess>(nullptr, GREEN, true);
  // On a stage of its own, which is not drawn: only the call draws it.
  const auto elsewhere = kit::Stage::create(16, 16);
  elsewhere->addChild(pass);
  const Dynamic renderer = GLUtil::staticClass().getStatic("renderer");
  // An empty callback gives the baseline: nothing but the background is drawn, so the green in the
  // next check can only come from the call by name.
  EXPECT_EQ(rendered([] {}), BACKGROUND);
  EXPECT_EQ(rendered([&] { Dynamic(pass).callMethod("__renderGL", std::vector<Dynamic>{renderer}); }), 0xFF00FF00u);
  // The same call outside a render is refused, since no target is being drawn into then.
  EXPECT_EQ(errorOf([&] { Dynamic(pass).callMethod("__renderGL", std::vector<Dynamic>{renderer}); }),
            "__renderGL draws a pass only while the stage is drawn");
  // No render is running here either, so this also fixes the order of the checks: a null renderer
  // is reported before the missing render.
  EXPECT_EQ(errorOf([&] { Dynamic(pass).callMethod("__renderGL", std::vector<Dynamic>{Dynamic()}); }),
            runtime::NULL_OBJECT_REFERENCE);
  // Takes the pass off its stage again, so neither still refers to the other when the test ends.
  elsewhere->removeChild(pass);
}

TEST_F(ScriptGL, TheContext3DMakesTargetsAndClearsTheOneDrawnInto) {
  const Dynamic context3D = GLUtil::staticClass().getStatic("context3D");
  const Dynamic target =
      context3D.callMethod("createRectangleTexture", std::vector<Dynamic>{8, 4, Dynamic("bgra"), true});
  ASSERT_TRUE(target.isObject());
  EXPECT_EQ(target.get("width"), Dynamic(8));
  EXPECT_EQ(target.get("height"), Dynamic(4));
  // The new texture is never made the target, so the clear falls on the image being rendered: red
  // 1, green 0, blue 0 and alpha 1 read back as 0xFFFF0000.
  EXPECT_EQ(rendered([&] { context3D.callMethod("clear", std::vector<Dynamic>{1.0, 0.0, 0.0, 1.0}); }), 0xFFFF0000u);
}

TEST_F(ScriptGL, WrongArgumentsAreTextErrorsThatNameTheCall) {
  const Dynamic context3D = GLUtil::staticClass().getStatic("context3D");
  const Dynamic renderer = GLUtil::staticClass().getStatic("renderer");
  const auto pass = std::make_shared<PostProcess>(nullptr, GREEN, true);
  // The program belongs to the pass, which therefore has to stay alive until the cases below have
  // run.
  const int32_t program = pass->fullScreenShader->program;
  struct Case {
    std::function<void()> call;
    std::string message;
  };
  // The calls run later, in list order, on one shared GL state. A case that depends on a binding
  // or on the program in use sets it up itself, so it does not lean on the cases before it.
  const std::vector<Case> cases = {
      {[&] {
         call("bindBuffer", {0x1234, 0});
       },
       "gl.bindBuffer: 0x1234 is not a buffer target this call takes"},
      {[&] {
         call("bindBuffer", {constant("ARRAY_BUFFER"), 987654});
       },
       "gl.bindBuffer: 987654 is not a buffer of this GL context"},
      {[&] {
         call("bufferData", {constant("ARRAY_BUFFER"), Dynamic("1, 2"), constant("STATIC_DRAW")});
       },
       "gl.bufferData: the values are a list of numbers, not String"},
      {[&] { call("getParameter", {0x1F00}); }, "gl.getParameter: 0x1F00 is not a parameter this call takes"},
      {[&] { call("useProgram", {987654}); }, "gl.useProgram: 987654 is not a program of this GL context"},
      {[&] {
         call("getUniformLocation", {-1, Dynamic("uTime")});
       },
       "gl.getUniformLocation: -1 is not a program of this GL context"},
      {[&] {
         call("bindTexture", {constant("TEXTURE_2D"), 987654});
       },
       "gl.bindTexture: 987654 is not a texture of this GL context"},
      {[&] {
         call("bindFramebuffer", {constant("FRAMEBUFFER"), 987654});
       },
       "gl.bindFramebuffer: 987654 is not a framebuffer of this GL context"},
      {[&] { call("activeTexture", {3}); }, "gl.activeTexture: 0x0003 is not a texture unit of this GL context"},
      {[&] { call("enable", {0x0B71}); }, "gl.enable: 0x0B71 is not a capability this call takes"},
      {[&] { call("clear", {0x8000}); }, "gl.clear: 0x8000 holds bits that name no buffer"},
      {[&] { call("enableVertexAttribArray", {100000}); },
       "gl.enableVertexAttribArray: attribute 100000 is outside the GL's attributes"},
      {[&] {
         // Unbinds whatever an earlier case may have left, because an attribute pointer needs a
         // bound array buffer to refer to.
         call("bindBuffer", {constant("ARRAY_BUFFER"), 0});
         call("vertexAttribPointer", {0, 2, constant("FLOAT"), false, 16, 0});
       },
       "gl.vertexAttribPointer: no array buffer is bound"},
      {[&] {
         call("vertexAttribPointer", {0, 5, constant("FLOAT"), false, 16, 0});
       },
       "gl.vertexAttribPointer: a size of 5 is not 1 to 4"},
      {[&] {
         call("drawArrays", {constant("TRIANGLES"), -1, 6});
       },
       "gl.drawArrays: the first vertex and the count are 0 or more"},
      {[&] {
         // Program 0 means none in use, which must be reported before any vertex data is looked
         // at.
         call("useProgram", {0});
         call("drawArrays", {constant("TRIANGLES"), 0, 6});
       },
       "gl.drawArrays: no program is in use"},
      {[&] {
         call("useProgram", {program});
         // Switches off attributes that might still be enabled, so that attribute 0 is the one the
         // draw checks.
         for (int slot = 0; slot < 4; ++slot) call("disableVertexAttribArray", {slot});
         const Dynamic buffer = call("createBuffer");
         call("bindBuffer", {constant("ARRAY_BUFFER"), buffer});
         call("bufferData", {constant("ARRAY_BUFFER"), PostProcess::vertices(), constant("STATIC_DRAW")});
         call("enableVertexAttribArray", {0});
         // A stride of 0 means tightly packed, here 4 floats or 16 bytes per vertex. From offset 8
         // the sixth vertex starts at 8 + 5 * 16 = 88 and ends at 104, past the 96 bytes held.
         call("vertexAttribPointer", {0, 4, constant("FLOAT"), false, 0, 8});
         // The attribute remembers the buffer that was bound when its pointer was set, so
         // unbinding it here must not hide the overrun from the check.
         call("bindBuffer", {constant("ARRAY_BUFFER"), 0});
         call("drawArrays", {constant("TRIANGLES"), 0, 6});
       },
       "gl.drawArrays: attribute 0 would read 104 bytes of a buffer of 96"},
      {[&] {
         // The size and formats are ordinary, which leaves the list of pixels as the thing to
         // refuse.
         call("texImage2D", {constant("TEXTURE_2D"), 0, constant("RGBA"), 4, 4, 0, constant("RGBA"),
                             constant("UNSIGNED_BYTE"), Dynamic::array({1, 2})});
       },
       "gl.texImage2D: it gives storage only: the pixels are null"},
      {[&] {
         call("texImage2D", {constant("TEXTURE_2D"), 0, constant("RGBA"), 0, 4, 0, constant("RGBA"),
                             constant("UNSIGNED_BYTE"), Dynamic()});
       },
       "gl.texImage2D: 0 by 4 is outside 1.." + std::to_string(kit::GLTexture::maxTextureSize())},
      {[&] {
         context3D.callMethod("createRectangleTexture", std::vector<Dynamic>{8, 8, Dynamic("yuv"), false});
       },
       "createRectangleTexture: the format \"yuv\" is not \"bgra\" or \"rgba\""},
      {[&] {
         // The seventh argument is the mask of buffers to clear; the colour, depth and stencil
         // values before it are ordinary.
         context3D.callMethod("clear", std::vector<Dynamic>{0, 0, 0, 1, 1, 0, 8});
       },
       "clear: the mask 8 names no buffers"},
      {[&] { renderer.callMethod("__setBlendMode", std::vector<Dynamic>{Dynamic("add")}); },
       "__setBlendMode: \"add\" is not a mode it puts back (\"normal\")"},
      {[&] { gl.set("ARRAY_BUFFER", 1); }, "Field ARRAY_BUFFER is read-only"},
  };
  // Each case is expected to throw. One that succeeds yields an empty string and fails the
  // comparison.
  for (const auto& c : cases) EXPECT_EQ(errorOf(c.call), c.message);
  // The overrun case leaves attribute 0 enabled and its program in use, so both are put back
  // before the error flag is read.
  call("disableVertexAttribArray", {0});
  call("useProgram", {0});
  EXPECT_EQ(call("getError"), Dynamic(int32_t(0))) << "nothing wrong reached GL";

  // Closing the window takes the GL context away while the script objects are still held. Their
  // calls must then answer with a text error instead of reaching GL, so this comes after all
  // checks that need a context.
  window->close();
  EXPECT_EQ(errorOf([&] { call("clear", {constant("COLOR_BUFFER_BIT")}); }), "gl.clear: there is no GL context");
  EXPECT_EQ(errorOf([&] { context3D.callMethod("__flushGLProgram", std::vector<Dynamic>{}); }),
            "__flushGLProgram: there is no GL context");
}

}  // namespace
