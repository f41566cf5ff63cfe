// Post-processing on a real GL context at the game's size: the stage is
// captured into the first pass's texture and every pass draws through its
// program, into the next pass of its chain or onto the screen, with the
// effects' own constants (pixels read back and compared exactly, within a
// step or two of rounding). Also the pass inputs (time, sizes, list and
// non-number uniforms), shader files from the data folder, and the effects
// made by name with their defaults and setters.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>

#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/graphics/shaders/BasicShader.h"
#include "com/quorvel/graphics/shaders/Effects.h"
#include "com/quorvel/graphics/shaders/PostProcess.h"
#include "com/quorvel/graphics/shaders/ShadersStartup.h"
#include "kit/app/Window.h"
#include "kit/display/Bitmap.h"
#include "kit/gl/Renderer.h"
#include "kit/system/FileSystem.h"
#include "kit/tween/Actuate.h"
#include "runtime/Class.h"
#include "runtime/Error.h"
#include "support/HiddenWindow.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::graphics::shaders::BasicShader;
using quorvel::graphics::shaders::PostProcess;
using runtime::Dynamic;

// The window, the scene bitmap and each rendered image share this size, and some expected pixels
// depend on it: 1024 / 2048 gives 0.5 and so a channel of 128 in the pass input test.
constexpr int WIDTH = 1024, HEIGHT = 520;
// Colours are ARGB with alpha on top. This grey (64, 64, 64) differs from the scene colour in each
// channel, so a pixel tells whether the scene or the bare stage reached the image.
constexpr uint32_t BACKGROUND = 0xFF404040;
constexpr uint32_t SCENE = 0xFFC86432;  // (200, 100, 50)

// Signed channels, so that near can subtract in either order without wrapping round.
struct Rgb {
  int r, g, b;
};

// Drops the alpha byte, so comparisons built on this look at colour only: 0xFFC86432 gives (200,
// 100, 50).
Rgb rgbOf(uint32_t argb) { return {int((argb >> 16) & 0xFF), int((argb >> 8) & 0xFF), int(argb & 0xFF)}; }

::testing::AssertionResult near(uint32_t argb, Rgb want, int tolerance = 2) {
  // Each channel is held to the tolerance by itself: with the default of 2, a wanted 128 accepts
  // 126 to 130. Pass 0 where the result must be exact.
  const Rgb got = rgbOf(argb);
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r
                                       << ", " << want.g << ", " << want.b << ")";
}

// Plays the engine's part for the passes: it owns the window, a scene to capture, a layer above it
// for the passes, and the clock and screen scale they read. A test makes effects by name, hands
// them to show in chain order and checks pixels of the returned image. Static state set up here is
// put back in TearDown, because the next test shares it.
class PostProcessGLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = testing_support::hiddenWindow(WIDTH, HEIGHT);
    quorvel::graphics::shaders::startup();
    quorvel::engine::Engine::s.stage = window->stage();
    frameTime = 0;
    // The scale is a divisor when a pass works out its size in game pixels, so it must not be zero
    // while passes draw.
    screen.screenScaleX = screen.screenScaleY = 1;
    scene = std::make_shared<kit::Sprite>();
    shaderLayer = std::make_shared<kit::Sprite>();
    // One opaque colour over the whole window makes the expected result of a plain colour effect
    // the same at each pixel.
    scene->addChild(std::make_shared<kit::Bitmap>(std::make_shared<kit::BitmapData>(WIDTH, HEIGHT, true, SCENE)));
    // The scene goes in before the shader layer, so the passes are drawn after it and on top of
    // it.
    window->stage()->addChild(scene);
    window->stage()->addChild(shaderLayer);
  }
  void TearDown() override {
    // Capturing points drawing at a pass's texture; this points it back at the window before the
    // display objects are taken down.
    kit::Renderer::renderToBackBuffer();
    window->stage()->removeChild(scene);
    window->stage()->removeChild(shaderLayer);
    quorvel::engine::Engine::s.stage = nullptr;
    frameTime = 0;
    screen.screenScaleX = screen.screenScaleY = 0;
    // Tweens live in static state, so one started by a test would otherwise carry on into the
    // next.
    kit::Actuate::resetStatics();
  }
  // Makes the effect through the runtime class registry, as a script would, so startup must have
  // run first. Arguments left out take the effect's own defaults.
  static Dynamic effect(const std::string& name, std::vector<Dynamic> args = {}) {
    return Dynamic(runtime::createInstance("com.quorvel.graphics.shaders." + name, args));
  }
  // Shows the passes of these effects, captures into the first and draws a
  // frame, as the engine's draw and the display kit do.
  kit::BitmapDataPtr show(std::vector<Dynamic> effects) {
    // Passes from an earlier call are dropped, so one test can show several sets of effects in
    // turn.
    shaderLayer->removeChildren();
    for (const auto& e : effects) {
      const auto& pass = e.as<BasicShader>()->model;
      // The pass gets pointers to the fixture's members, not copies: a test can change frameTime
      // or screen between frames and the next draw sees it.
      pass->frameTime = &frameTime;
      pass->screen = &screen;
      shaderLayer->addChild(pass);
    }
    // The capture has to come before the render, since it decides where the stage is drawn. Only
    // the first pass takes the stage; later ones get their input from the pass before. The list
    // must not be empty.
    effects.front().as<BasicShader>()->model->capture();
    return window->renderer().renderToImage(*window->stage(), WIDTH, HEIGHT, BACKGROUND);
  }
  kit::WindowPtr window;
  kit::SpritePtr scene, shaderLayer;
  // The frame time and screen the engine would hand the passes.
  double frameTime = 0;
  quorvel::settings::ScreenStatics screen;
};

// A failed compile or link is traced and not thrown, so an empty trace is the proof of success.
// The message reads lines().front() only when the check fails, which is when there is a line to
// read.
TEST_F(PostProcessGLTest, EveryFixedEffectCompilesAndLinks) {
  const char* names[] = {"SharpenShader",   "SepiaShader", "ScanlineShader", "InvertShader", "HueShader",
                         "GrayscaleShader", "GrainShader", "CSBShader",      "BlurShader",   "BloomShader"};
  for (const char* name : names) {
    testing_support::TraceCapture traces;
    const Dynamic e = effect(name);
    EXPECT_TRUE(traces.lines().empty()) << name << ": " << traces.lines().front();
    // GL answers -1 for a name the linked program does not use, so 0 or more means that the
    // picture input and the vertex attribute were found.
    EXPECT_GE(e.as<BasicShader>()->model->imageUniform, 0) << name;
    EXPECT_GE(e.as<BasicShader>()->model->vertexSlot, 0) << name;
  }
  testing_support::TraceCapture traces;
  // Made apart from the loop because it is given a colour argument.
  effect("TintShader", {0x123456});
  EXPECT_TRUE(traces.lines().empty());
}

// The wanted values come from the scene colour (200, 100, 50). Inverting gives 255 minus each
// channel: (55, 155, 205). Half a blue tint averages the scene with (0, 0, 255): (100, 50, 152.5),
// which rounds to 153. In CSBShader the arguments run contrast, brightness, saturation: no
// contrast leaves mid grey, and brightness 0.5 halves each channel to (100, 50, 25).
TEST_F(PostProcessGLTest, EachEffectChangesTheCapturedSceneByItsOwnFormula) {
  struct Case {
    const char* name;
    std::vector<Dynamic> args;
    Rgb want;
  } cases[] = {
      {"InvertShader", {}, {55, 155, 205}},
      {"GrayscaleShader", {}, {124, 124, 124}},
      {"SepiaShader", {}, {165, 147, 114}},
      {"TintShader", {0x0000FF, 0.5}, {100, 50, 153}},
      {"TintShader", {0x0000FF, 0.0}, {200, 100, 50}},
      {"TintShader", {0x00FF00}, {0, 255, 0}},
      {"CSBShader", {0.0}, {128, 128, 128}},
      {"CSBShader", {1.0, 1.0, 0.0}, {118, 118, 118}},
      {"CSBShader", {1.0, 0.5, 1.0}, {100, 50, 25}},
      {"HueShader", {180}, {60, 149, 111}},
      {"HueShader", {0}, {200, 100, 50}},
      // Over one colour the taps' weights must add up to exactly one.
      {"BlurShader", {}, {200, 100, 50}},
      {"BlurShader", {0.0}, {200, 100, 50}},
      {"SharpenShader", {}, {200, 100, 50}},
      {"BloomShader", {0.25, 0.004, 0.0}, {200, 100, 50}},
  };
  // Each case gets a new effect and is sampled near one corner, in the middle and near the
  // opposite corner, so a pass that covers only part of the screen fails.
  for (const auto& c : cases) {
    const auto image = show({effect(c.name, c.args)});
    for (auto [x, y] : {std::pair{10, 10}, std::pair{512, 260}, std::pair{1000, 500}})
      EXPECT_TRUE(near(image->getPixel32(x, y), c.want)) << c.name << " " << c.args.size() << " args at " << x;
  }
}

TEST_F(PostProcessGLTest, BloomTakesFortyEightTapsAndTheLowMultiplierOnADarkScene) {
  // The new scene is (20, 40, 60), at most 60 / 255 = 0.235 in a channel and so under the default
  // low threshold of 0.4. For red, c = 0.078, the sum is 12 × c = 0.941, and 0.941² × 0.012 +
  // 0.078 = 0.089, which is 23 of 255.
  scene->removeChildren();
  scene->addChild(std::make_shared<kit::Bitmap>(std::make_shared<kit::BitmapData>(WIDTH, HEIGHT, true, 0xFF14283C)));
  const auto image = show({effect("BloomShader")});
  // sum = 48 × 0.25 × c; out = sum² × 0.012 + c.
  EXPECT_TRUE(near(image->getPixel32(512, 260), {23, 51, 84}));
}

TEST_F(PostProcessGLTest, ScanLinesBlackenEveryOtherRowFromTheBottom) {
  const auto image = show({effect("ScanlineShader")});
  // Row 0 of the pass's coordinates is the bottom row of the screen.
  EXPECT_TRUE(near(image->getPixel32(300, HEIGHT - 1), {0, 0, 0}, 0));
  EXPECT_TRUE(near(image->getPixel32(300, HEIGHT - 2), {200, 100, 50}, 0));
  EXPECT_TRUE(near(image->getPixel32(300, HEIGHT - 3), {0, 0, 0}, 0));
  // At scale 2 the bands are two rows high: row 1 from the bottom, lit at scale 1, is now black,
  // and row 2, black before, is now lit.
  const auto bands = show({effect("ScanlineShader", {2.0})});
  EXPECT_TRUE(near(bands->getPixel32(300, HEIGHT - 2), {0, 0, 0}, 0));
  EXPECT_TRUE(near(bands->getPixel32(300, HEIGHT - 3), {200, 100, 50}, 0));
}

// The full green tint gives (0, 255, 0) and inverting that gives (255, 0, 255). Run the other way
// round, the chain would end in plain green, so the colour also proves the order.
TEST_F(PostProcessGLTest, AChainDrawsPassIntoPassAndOnlyTheLastOntoTheScreen) {
  const Dynamic tint = effect("TintShader", {0x00FF00}), invert = effect("InvertShader");
  // This links tint's output to invert's texture; both passes must still be shown, tint first, for
  // the picture to come through.
  tint.callMethod("combine", std::vector<Dynamic>{invert});
  const auto image = show({tint, invert});
  EXPECT_TRUE(near(image->getPixel32(512, 260), {255, 0, 255}, 0));
  // The first alone still draws into the second's texture: nothing of the
  // chain reaches the screen, which keeps the stage's background.
  const auto hidden = show({tint});
  EXPECT_TRUE(near(hidden->getPixel32(512, 260), rgbOf(BACKGROUND), 0));
  // With no pass shown and no capture the screen shows the stage itself.
  shaderLayer->removeChildren();
  const auto plain = window->renderer().renderToImage(*window->stage(), WIDTH, HEIGHT, BACKGROUND);
  EXPECT_TRUE(near(plain->getPixel32(512, 260), {200, 100, 50}, 0));
}

// The same effect object is kept throughout: a setter changes the stored values, and the next draw
// hands them to the program. Amount 0 shows the bare scene, and a whole number 1 works as well as
// a float.
TEST_F(PostProcessGLTest, ChangedParametersApplyAtTheNextFrame) {
  const Dynamic tint = effect("TintShader", {0x0000FF});
  EXPECT_TRUE(near(show({tint})->getPixel32(5, 5), {0, 0, 255}));
  tint.callMethod("setAmount", std::vector<Dynamic>{Dynamic(0.0)});
  EXPECT_TRUE(near(show({tint})->getPixel32(5, 5), {200, 100, 50}));
  tint.callMethod("setColor", std::vector<Dynamic>{Dynamic(0xFF0000)});
  tint.callMethod("setAmount", std::vector<Dynamic>{Dynamic(1)});
  EXPECT_TRUE(near(show({tint})->getPixel32(5, 5), {255, 0, 0}));
}

TEST_F(PostProcessGLTest, AUniformRecordAScriptMadeUnreadableIsSkippedAndTheOthersStillApply) {
  const Dynamic tint = effect("TintShader", {0x0000FF});
  // This first frame matters: it leaves amount 1 and red 0 in the program, and GL keeps a
  // uniform's value until it is set again.
  EXPECT_TRUE(near(show({tint})->getPixel32(5, 5), {0, 0, 255}));
  tint.callMethod("setColor", std::vector<Dynamic>{Dynamic(0x00FF00)});
  const Dynamic uniforms = tint.get("model").get("uniforms");
  // Both records are replaced by things that hold no location or value, a null and a bare number.
  // Green 1 and blue 0 are still readable and get applied, so together with the kept amount and
  // red the result is pure green.
  uniforms.set("amount", Dynamic());
  uniforms.set("red", Dynamic(5));
  kit::BitmapDataPtr image;
  EXPECT_NO_THROW(image = show({tint}));
  ASSERT_TRUE(image);
  // The program keeps the amount and red of the last frame that gave them.
  EXPECT_TRUE(near(image->getPixel32(5, 5), {0, 255, 0}));
}

TEST_F(PostProcessGLTest, PassInputsReachTheProgram) {
  // Time in ms, the stage size, the size in game pixels, a list uniform and
  // a boolean (which counts as 0).
  const Dynamic e = effect("InlineShader", {Dynamic(std::string(R"(#version 120
varying vec2 vTexCoord;
uniform sampler2D uImage0;
uniform float uTime;
uniform vec2 uResolution;
uniform vec2 uResolutionUs;
uniform float weights[2];
uniform float flag;
void main() {
  if (vTexCoord.x < 0.5)
    gl_FragColor = vec4(uTime / 1000.0, uResolution.x / 2048.0, uResolutionUs.y / 1040.0, 1.0);
  else
    gl_FragColor = vec4(weights[0], weights[1], flag, 1.0);
}
)"))});
  auto model = e.as<BasicShader>()->model;
  // If the program had no time input, the checks on the clock below would mean nothing, so the
  // test stops here.
  ASSERT_GE(model->timeUniform, 0);
  e.callMethod("setProperty", std::vector<Dynamic>{Dynamic("weights"), Dynamic::array({0.2, 0.8})});
  e.callMethod("setProperty", std::vector<Dynamic>{Dynamic("flag"), Dynamic(true)});
  frameTime = 100;
  screen.screenScaleY = 0.5;  // 520 / (0.5 × SCALE 1) = 1040
  // The left half shows time 100 / 1000 = 0.1 (26), width 1024 / 2048 = 0.5 (128) and 1040 / 1040
  // = 1 (255). The right half shows the weights 0.2 (51) and 0.8 (204), then the boolean as 0.
  auto image = show({e});
  EXPECT_TRUE(near(image->getPixel32(100, 100), {26, 128, 255}));
  EXPECT_TRUE(near(image->getPixel32(900, 100), {51, 204, 0}));
  // Time adds up from frame to frame: a second 100 ms makes 200, and 0.2 × 255 = 51.
  image = show({e});
  EXPECT_TRUE(near(image->getPixel32(100, 100), {51, 128, 255}));
  // A frozen clock, then one running backwards.
  e.callMethod("setTimeScale", std::vector<Dynamic>{Dynamic(0)});
  image = show({e});
  EXPECT_TRUE(near(image->getPixel32(100, 100), {51, 128, 255}));
  e.callMethod("setTimeScale", std::vector<Dynamic>{Dynamic(-1)});
  show({e});
  // The backward frame takes 200 down to 200 - 100 = 100.
  EXPECT_DOUBLE_EQ(model->time, 100);
}

TEST_F(PostProcessGLTest, EffectsMadeByNameStoreTheirDefaultsAndSetters) {
  // Reads a stored uniform value by name, whether integer or float; a name with nothing stored
  // reads as -1.
  auto prop = [](const Dynamic& e, const char* name) {
    return e.callMethod("getProperty", std::vector<Dynamic>{Dynamic(name)}).toFloat();
  };
  const Dynamic tint = effect("TintShader", {0xFF8000});
  EXPECT_DOUBLE_EQ(prop(tint, "red"), 1.0);
  EXPECT_NEAR(prop(tint, "green"), 128 / 255.0, 1e-12);
  EXPECT_DOUBLE_EQ(prop(tint, "blue"), 0.0);
  EXPECT_DOUBLE_EQ(prop(tint, "amount"), 1.0);
  // Bits above the colour are ignored.
  tint.callMethod("setColor", std::vector<Dynamic>{Dynamic(int32_t(0x7F0000FF))});
  EXPECT_DOUBLE_EQ(prop(tint, "red"), 0.0);
  EXPECT_DOUBLE_EQ(prop(tint, "blue"), 1.0);

  // The hue is given in degrees and stored in radians, so 180 becomes pi. A false second argument
  // means the angle is in radians already, and a null one, as in setHue below, counts as degrees.
  EXPECT_NEAR(prop(effect("HueShader", {180}), "hue"), std::numbers::pi, 1e-12);
  EXPECT_DOUBLE_EQ(prop(effect("HueShader", {1, false}), "hue"), 1.0);
  const Dynamic hue = effect("HueShader");
  hue.callMethod("setHue", std::vector<Dynamic>{Dynamic(90), Dynamic()});
  EXPECT_NEAR(prop(hue, "hue"), std::numbers::pi / 2, 1e-12);

  // The kind picks which one of the three settings gets the amount, while the other two stay at 1.
  // An unknown kind such as "glow" sets the brightness, a null kind the contrast, and a null
  // amount counts as 1.
  auto csb = [&](const Dynamic& kind, const Dynamic& amount) {
    const Dynamic args[] = {kind, amount};
    return Dynamic(runtime::findClass("com.quorvel.graphics.shaders.CSBShader")->callStatic("create", args));
  };
  const Dynamic saturation = csb("saturation", 0);
  EXPECT_DOUBLE_EQ(prop(saturation, "contrast"), 1);
  EXPECT_DOUBLE_EQ(prop(saturation, "brightness"), 1);
  EXPECT_DOUBLE_EQ(prop(saturation, "saturation"), 0);
  const Dynamic other = csb("glow", 2);
  EXPECT_DOUBLE_EQ(prop(other, "contrast"), 1);
  EXPECT_DOUBLE_EQ(prop(other, "brightness"), 2);
  EXPECT_DOUBLE_EQ(prop(other, "saturation"), 1);
  EXPECT_DOUBLE_EQ(prop(csb(Dynamic(), Dynamic()), "contrast"), 1);
  EXPECT_DOUBLE_EQ(prop(csb(Dynamic(), 0.5), "contrast"), 0.5);

  const Dynamic grain = effect("GrainShader");
  const std::pair<const char*, double> grainDefaults[] = {
      {"grainamount", 0.05}, {"coloramount", 0.6}, {"grainsize", 1.6}, {"lumamount", 1.0}, {"colored", 0}};
  for (auto [name, value] : grainDefaults) EXPECT_DOUBLE_EQ(prop(grain, name), value) << name;
  grain.callMethod("enableColor", {});
  // A reference to the model's own map, not a copy, so the later lookups see what enableColor and
  // disableColor store. The type is checked too: on is stored as a float, off as an integer.
  const auto& records = grain.as<BasicShader>()->model->uniforms.asStringMap().items;
  EXPECT_TRUE(records.at("colored").get("value").isFloat());
  EXPECT_DOUBLE_EQ(prop(grain, "colored"), 1.0);
  grain.callMethod("disableColor", {});
  EXPECT_TRUE(records.at("colored").get("value").isInt());
  grain.callMethod("setGrainSize", std::vector<Dynamic>{Dynamic(3)});
  EXPECT_DOUBLE_EQ(prop(grain, "grainsize"), 3.0);

  const Dynamic bloom = effect("BloomShader");
  const std::pair<const char*, double> bloomDefaults[] = {
      {"currPixelWeight", 0.25}, {"neighborPixelWeight", 0.004}, {"sampleX", 4.0},
      {"sampleY", 3.0},          {"lowThreshold", 0.4},          {"mediumThreshold", 0.6},
      {"lowMultiplier", 0.012},  {"mediumMultiplier", 0.009},    {"highMultiplier", 0.0075}};
  for (auto [name, value] : bloomDefaults) EXPECT_NEAR(prop(bloom, name), value, 1e-12) << name;
  // Declared, but dropped by GL as unused: never stored.
  EXPECT_DOUBLE_EQ(prop(bloom, "uResolution"), -1);

  const Dynamic blur = effect("BlurShader");
  EXPECT_DOUBLE_EQ(prop(blur, "radius"), 2.0);
  EXPECT_DOUBLE_EQ(prop(blur, "dirx"), 1.0);
  blur.callMethod("setDirectionY", std::vector<Dynamic>{Dynamic(0)});
  EXPECT_DOUBLE_EQ(prop(blur, "diry"), 0.0);
  EXPECT_DOUBLE_EQ(prop(effect("ScanlineShader"), "scale"), 1.0);
  EXPECT_DOUBLE_EQ(prop(effect("SharpenShader"), "amount"), 2.0);
  // No such uniform in the program: nothing stored, with no message.
  testing_support::TraceCapture traces;
  const Dynamic sepia = effect("SepiaShader");
  sepia.callMethod("setProperty", std::vector<Dynamic>{Dynamic("amount"), Dynamic(3)});
  EXPECT_DOUBLE_EQ(prop(sepia, "amount"), -1);
  EXPECT_TRUE(traces.lines().empty());
}

TEST_F(PostProcessGLTest, UniformRecordsKeepTheirLocationAndTweenAsFloats) {
  double clock = 0;
  // The tween clock is replaced by a local variable, so the test moves time by hand. The lambda
  // refers to that local, so the default clock is put back before the test ends.
  kit::SimpleActuator::getTime = [&clock] { return clock; };
  const Dynamic e = effect("GrainShader");
  auto model = e.as<BasicShader>()->model;
  const auto& records = model->uniforms.asStringMap().items;
  const Dynamic id = records.at("grainamount").get("id");
  model->setUniform("grainamount", 0.5);
  // Setting a value must keep the record's id, the uniform's location, or later draws would not
  // know where to send the value.
  EXPECT_EQ(records.at("grainamount").get("id"), id);
  EXPECT_DOUBLE_EQ(model->getUniform("grainamount"), 0.5);
  // Never set, though the program has it.
  EXPECT_DOUBLE_EQ(model->getUniform("uTime"), -1);
  // "colored" holds the integer 0: the tween runs on a float.
  e.callMethod("tweenProperty", std::vector<Dynamic>{Dynamic("colored"), Dynamic(1.0), Dynamic(2.0)});
  // Halfway through the two seconds the value must lie strictly between 0 and 1, which a tween
  // kept to whole numbers could not give. At 3 seconds, past the end, it rests exactly on the
  // target.
  clock = 1.0;
  kit::Actuate::update();
  EXPECT_GT(model->getUniform("colored"), 0.0);
  EXPECT_LT(model->getUniform("colored"), 1.0);
  clock = 3.0;
  kit::Actuate::update();
  EXPECT_DOUBLE_EQ(model->getUniform("colored"), 1.0);
  // No time: at once. A name without a record: nothing.
  model->tweenUniform("grainsize", 4.0, 0);
  EXPECT_DOUBLE_EQ(model->getUniform("grainsize"), 4.0);
  // Tweening an unknown name must not create a record either, so reading it back still gives -1.
  model->tweenUniform("nothing", 4.0, 1);
  EXPECT_DOUBLE_EQ(model->getUniform("nothing"), -1);
  kit::SimpleActuator::getTime = kit::SimpleActuator::defaultTime;
}

// Adds a scratch folder inside the data folder next to the executable. Tests write shader files
// there and name them relative to assets/data, as in "shader-tests/invert.frag".
class ShaderFilesGLTest : public PostProcessGLTest {
 protected:
  void SetUp() override {
    PostProcessGLTest::SetUp();
    folder = std::filesystem::path(kit::FileSystem::executableFolder()) / "assets" / "data" / "shader-tests";
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    // Removes the folder with everything in it, so nothing of value may be kept under that name.
    std::filesystem::remove_all(folder);
    PostProcessGLTest::TearDown();
  }
  // The stream is a temporary, closed at the end of the statement, so the file is complete before
  // an effect reads it.
  void write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }
  std::filesystem::path folder;
};

TEST_F(ShaderFilesGLTest, FragmentFilesAndShaderDocumentsAreReadFromTheDataFolder) {
  const std::string invert = R"(#version 120
varying vec2 vTexCoord;
uniform sampler2D uImage0;
void main() { vec4 c = texture2D(uImage0, vTexCoord); gl_FragColor = vec4(1.0 - c.rgb, 1.0); }
)";
  write("invert.frag", invert);
  // A document with its own vertex program, which mirrors the picture.
  write("mirror.glslx", R"(<shader><vertex><![CDATA[#version 120
attribute vec4 aVertex;
attribute vec2 aTexCoord;
varying vec2 vTexCoord;
void main() { vTexCoord = vec2(1.0 - aTexCoord.x, aTexCoord.y); gl_Position = vec4(aVertex.xy, 0.0, 1.0); }
]]></vertex><fragment><![CDATA[)" +
                            invert + "]]></fragment></shader>");
  // A blue bar over the left 100 pixels makes the picture lopsided, so mirroring shows. Inverted,
  // the bar is (255, 255, 0): plain, it is found at x = 10; mirrored, it covers 924 to 1023 and is
  // found at x = 1000.
  scene->addChild(std::make_shared<kit::Bitmap>(std::make_shared<kit::BitmapData>(100, HEIGHT, true, 0xFF0000FF)));

  testing_support::TraceCapture traces;
  const auto plain = show({effect("ExternalShader", {"shader-tests/invert.frag"})});
  EXPECT_TRUE(near(plain->getPixel32(10, 10), {255, 255, 0}, 0));
  EXPECT_TRUE(near(plain->getPixel32(1000, 10), {55, 155, 205}, 0));
  const auto mirrored = show({effect("ExternalShader", {"shader-tests/mirror.glslx"})});
  EXPECT_TRUE(near(mirrored->getPixel32(1000, 10), {255, 255, 0}, 0));
  EXPECT_TRUE(near(mirrored->getPixel32(10, 10), {55, 155, 205}, 0));
  EXPECT_TRUE(traces.lines().empty());

  // A document without a fragment program makes no effect.
  write("broken.glslx", "<shader><vertex>void main() {}</vertex></shader>");
  const Dynamic args[] = {Dynamic("shader-tests/broken.glslx")};
  EXPECT_THROW(runtime::createInstance("com.quorvel.graphics.shaders.ExternalShader", args), runtime::Error);
}

}  // namespace
