/*
 * Builds the pass of each effect and makes the effects creatable by class name. make constructs
 * the effect, whose constructor only stores its parameters, then calls build, which makes the pass
 * with makeModel and hands the stored parameters to the setters. The setters go through
 * setProperty to the uniforms of the pass and do not write back to the private fields, so those
 * fields hold starting values, not current ones. The class definitions at the end map script
 * arguments onto the same make calls, with the defaults written out again.
 */
#include "com/quorvel/graphics/shaders/Effects.h"

#include <cmath>

#include "com/quorvel/graphics/shaders/FragmentPrograms.h"
#include "com/quorvel/graphics/shaders/PostProcess.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::graphics::shaders {

using runtime::Args;
using runtime::argAt;
using runtime::argOr;
using runtime::Dynamic;

namespace {
// A half turn of 180 becomes pi, and 90 becomes about 1.5708.
constexpr double RADIANS_PER_DEGREE = 3.14159265358979323846 / 180.0;
// A missing or null flag counts as true.
bool trueUnlessFalse(Args a, size_t i) { return argOr<bool>(a, i, true); }
}  // namespace

// ---- the fixed effects

void TintShader::build() {
  // The pass has to exist before the setters run, because they store their values as its uniforms;
  // the other build methods keep this order too.
  makeModel(programs::TINT, true);
  setColor(color_);
  setAmount(amount_);
}
void TintShader::setColor(int32_t color) {
  // Shifting is done on unsigned bits, since a colour with its top byte set is a negative int32_t.
  // The top byte is dropped: 0xFF8040 gives red 1.0, green 128/255 = 0.502 and blue 64/255 =
  // 0.251.
  const auto bits = static_cast<uint32_t>(color);
  setProperty("red", ((bits >> 16) & 0xFF) / 255.0);
  setProperty("green", ((bits >> 8) & 0xFF) / 255.0);
  setProperty("blue", (bits & 0xFF) / 255.0);
}
void TintShader::setAmount(double amount) { setProperty("amount", amount); }

void SharpenShader::build() {
  makeModel(programs::SHARPEN, true);
  setAmount(amount_);
}
// Zero leaves the colours as they are. At 2.0 the centre texel weighs 1 + 4 * 2 = 9 and its four
// neighbours -2 apiece, so flat areas keep their colour and edges grow stronger.
void SharpenShader::setAmount(double amount) { setProperty("amount", amount); }

void SepiaShader::build() { makeModel(programs::SEPIA, true); }

void ScanlineShader::build() {
  makeModel(programs::SCANLINE, true);
  setScale(scale_);
}
// The height of a band in stage pixels: 1.0 blackens every other row, 2.0 alternates bands of two
// rows. The program divides by it, so it must not be zero.
void ScanlineShader::setScale(double scale) { setProperty("scale", scale); }

void InvertShader::build() { makeModel(programs::INVERT, true); }

void HueShader::build() {
  makeModel(programs::HUE, true);
  setHue(hue_, inDegrees_);
}
void HueShader::setHue(double hue, bool inDegrees) { setProperty("hue", inDegrees ? hue * RADIANS_PER_DEGREE : hue); }

void GrayscaleShader::build() { makeModel(programs::GRAYSCALE, true); }

void GrainShader::build() {
  makeModel(programs::GRAIN, true);
  setGrainAmount(grainAmount_);
  setColorAmount(colorAmount_);
  setGrainSize(grainSize_);
  setLuminance(luminance_);
  // The flag has no uniform type of its own here: it travels as the float 1.0 or 0, which the
  // program compares with 1.0.
  if (colored_)
    enableColor();
  else
    disableColor();
}
void GrainShader::setGrainAmount(double amount) { setProperty("grainamount", amount); }
void GrainShader::setColorAmount(double amount) { setProperty("coloramount", amount); }
void GrainShader::setGrainSize(double size) { setProperty("grainsize", size); }
void GrainShader::setLuminance(double amount) { setProperty("lumamount", amount); }
void GrainShader::enableColor() { setProperty("colored", 1.0); }
// With anything but 1.0 the program copies one noise value to red, green and blue, so the grain is
// grey and coloramount has no effect.
void GrainShader::disableColor() { setProperty("colored", 0); }

void CSBShader::build() {
  makeModel(programs::CSB, true);
  setContrast(contrast_);
  setBrightness(brightness_);
  setSaturation(saturation_);
}
// The two values not chosen stay at 1.0, which leaves the picture unchanged in the program:
// create("saturation", 0.5) makes contrast 1.0, brightness 1.0, saturation 0.5. A null amount is
// 1.0 as well, so the effect starts out neutral whatever the kind.
std::shared_ptr<CSBShader> CSBShader::create(const Dynamic& kind, const Dynamic& amount) {
  const std::string k = kind.isNull() ? "contrast" : kind.toString();
  const double a = amount.isNull() ? 1.0 : amount.toFloat();
  if (k == "contrast") return make<CSBShader>(a, 1.0, 1.0);
  if (k == "saturation") return make<CSBShader>(1.0, 1.0, a);
  return make<CSBShader>(1.0, a, 1.0);
}
void CSBShader::setContrast(double value) { setProperty("contrast", value); }
void CSBShader::setBrightness(double value) { setProperty("brightness", value); }
void CSBShader::setSaturation(double value) { setProperty("saturation", value); }

void BlurShader::build() {
  makeModel(programs::BLUR, true);
  setRadius(radius_);
  setDirectionX(directionX_);
  setDirectionY(directionY_);
}
// The radius multiplies the direction in the program, so doubling either one spreads the taps
// equally far apart.
void BlurShader::setRadius(double radius) { setProperty("radius", radius); }
// One pass blurs along a single line: (1, 0) is horizontal, (0, 1) vertical, and the default (1,
// 1) diagonal.
void BlurShader::setDirectionX(double x) { setProperty("dirx", x); }
void BlurShader::setDirectionY(double y) { setProperty("diry", y); }

void BloomShader::build() {
  makeModel(programs::BLOOM, true);
  // This effect has no setters of its own; later changes go through setProperty under the names
  // used below, which must match the uniforms of the program.
  const Settings& s = settings_;
  setProperty("currPixelWeight", s.currPixelWeight);
  setProperty("neighborPixelWeight", s.neighborPixelWeight);
  // The program cuts both sample counts to integers and loops from -n up to n - 1, so 4.0 and 3.0
  // give 8 * 6 = 48 texture reads per pixel. Raising them costs time quickly.
  setProperty("sampleX", s.sampleX);
  setProperty("sampleY", s.sampleY);
  setProperty("lowThreshold", s.lowThreshold);
  setProperty("mediumThreshold", s.mediumThreshold);
  setProperty("lowMultiplier", s.lowMultiplier);
  setProperty("mediumMultiplier", s.mediumMultiplier);
  setProperty("highMultiplier", s.highMultiplier);
}

// ---- effects with a program of their own

void InlineShader::build() { makeModel(source_, true); }

// shaderFilePath checks the name and adds the data folder before the pass is made, so a refused
// name throws out of make and no effect is returned.
void ExternalShader::build() { makeModel(PostProcess::shaderFilePath(name_), false); }

// ---- by name

HELIX_DEFINE_CLASS(TintShader, "com.quorvel.graphics.shaders.TintShader", BasicShader) {
  // The factories go through make rather than constructing directly, because only make calls
  // build; without it the effect would have no pass.
  c.factory(
       [](Args a) -> runtime::ObjectPtr { return make<TintShader>(argAt<int32_t>(a, 0), argOr<double>(a, 1, 1.0)); })
      .method("setColor", &TintShader::setColor)
      .method("setAmount", &TintShader::setAmount);
}

HELIX_DEFINE_CLASS(SharpenShader, "com.quorvel.graphics.shaders.SharpenShader", BasicShader) {
  c.factory([](Args a) -> runtime::ObjectPtr {
     return make<SharpenShader>(argOr<double>(a, 0, 2.0));
   }).method("setAmount", &SharpenShader::setAmount);
}

HELIX_DEFINE_CLASS(SepiaShader, "com.quorvel.graphics.shaders.SepiaShader", BasicShader) {
  c.factory([](Args) -> runtime::ObjectPtr { return make<SepiaShader>(); });
}

HELIX_DEFINE_CLASS(ScanlineShader, "com.quorvel.graphics.shaders.ScanlineShader", BasicShader) {
  c.factory([](Args a) -> runtime::ObjectPtr {
     return make<ScanlineShader>(argOr<double>(a, 0, 1.0));
   }).method("setScale", &ScanlineShader::setScale);
}

HELIX_DEFINE_CLASS(InvertShader, "com.quorvel.graphics.shaders.InvertShader", BasicShader) {
  c.factory([](Args) -> runtime::ObjectPtr { return make<InvertShader>(); });
}

HELIX_DEFINE_CLASS(HueShader, "com.quorvel.graphics.shaders.HueShader", BasicShader) {
  // Bound by hand so that a missing or null second argument means degrees, as the default in C++
  // does.
  c.factory([](Args a) -> runtime::ObjectPtr {
     return make<HueShader>(argOr<double>(a, 0, 0.0), trueUnlessFalse(a, 1));
   }).rawMethod("setHue", [](HueShader& s, Args a) {
    s.setHue(argAt<double>(a, 0), trueUnlessFalse(a, 1));
    return Dynamic();
  });
}

HELIX_DEFINE_CLASS(GrayscaleShader, "com.quorvel.graphics.shaders.GrayscaleShader", BasicShader) {
  c.factory([](Args) -> runtime::ObjectPtr { return make<GrayscaleShader>(); });
}

HELIX_DEFINE_CLASS(GrainShader, "com.quorvel.graphics.shaders.GrainShader", BasicShader) {
  c.factory([](Args a) -> runtime::ObjectPtr {
     // Positions and defaults repeat those of the C++ constructor and have to be changed together
     // with it; the colored flag is second, between the two amounts.
     return make<GrainShader>(argOr<double>(a, 0, 0.05), argOr<bool>(a, 1, false), argOr<double>(a, 2, 0.6),
                              argOr<double>(a, 3, 1.6), argOr<double>(a, 4, 1.0));
   })
      .method("setGrainAmount", &GrainShader::setGrainAmount)
      .method("setColorAmount", &GrainShader::setColorAmount)
      .method("setGrainSize", &GrainShader::setGrainSize)
      .method("setLuminance", &GrainShader::setLuminance)
      .method("enableColor", &GrainShader::enableColor)
      .method("disableColor", &GrainShader::disableColor);
}

HELIX_DEFINE_CLASS(CSBShader, "com.quorvel.graphics.shaders.CSBShader", BasicShader) {
  c.factory([](Args a) -> runtime::ObjectPtr {
     return make<CSBShader>(argOr<double>(a, 0, 1.0), argOr<double>(a, 1, 1.0), argOr<double>(a, 2, 1.0));
   })
      .staticMethod("create", &CSBShader::create)
      .method("setContrast", &CSBShader::setContrast)
      .method("setBrightness", &CSBShader::setBrightness)
      .method("setSaturation", &CSBShader::setSaturation);
}

HELIX_DEFINE_CLASS(BlurShader, "com.quorvel.graphics.shaders.BlurShader", BasicShader) {
  c.factory([](Args a) -> runtime::ObjectPtr {
     return make<BlurShader>(argOr<double>(a, 0, 2.0), argOr<double>(a, 1, 1.0), argOr<double>(a, 2, 1.0));
   })
      .method("setRadius", &BlurShader::setRadius)
      .method("setDirectionX", &BlurShader::setDirectionX)
      .method("setDirectionY", &BlurShader::setDirectionY);
}

HELIX_DEFINE_CLASS(BloomShader, "com.quorvel.graphics.shaders.BloomShader", BasicShader) {
  c.factory([](Args a) -> runtime::ObjectPtr {
    BloomShader::Settings s;
    // The order here is the order of the script arguments, so moving an entry changes what
    // existing calls mean. The fifth argument, for one, sets lowThreshold.
    double* fields[] = {&s.currPixelWeight, &s.neighborPixelWeight, &s.sampleX,
                        &s.sampleY,         &s.lowThreshold,        &s.mediumThreshold,
                        &s.lowMultiplier,   &s.mediumMultiplier,    &s.highMultiplier};
    // Each field is its own fallback, so an omitted argument keeps the default from Settings and
    // the defaults need no second copy.
    for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = argOr<double>(a, i, *fields[i]);
    return make<BloomShader>(s);
  });
}

HELIX_DEFINE_CLASS(InlineShader, "com.quorvel.graphics.shaders.InlineShader", BasicShader) {
  c.factory([](Args a) -> runtime::ObjectPtr { return make<InlineShader>(argAt<std::string>(a, 0)); });
}

HELIX_DEFINE_CLASS(ExternalShader, "com.quorvel.graphics.shaders.ExternalShader", BasicShader) {
  c.factory([](Args a) -> runtime::ObjectPtr { return make<ExternalShader>(argAt<std::string>(a, 0)); });
}

}  // namespace quorvel::graphics::shaders
