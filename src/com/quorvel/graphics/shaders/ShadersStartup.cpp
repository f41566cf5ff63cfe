/*
 * Makes the shader classes known to the runtime in a single call, so that code which looks them up
 * by their registered names can find them.
 */
#include "com/quorvel/graphics/shaders/ShadersStartup.h"

#include "com/quorvel/graphics/shaders/BasicShader.h"
#include "com/quorvel/graphics/shaders/Effects.h"
#include "com/quorvel/graphics/shaders/PostProcess.h"
#include "com/quorvel/graphics/shaders/Shader.h"
#include "kit/gl/RenderTarget.h"
#include "runtime/Class.h"

namespace quorvel::graphics::shaders {

void startup() {
  // A new effect class has to join this list to be registered here.
  runtime::registerClasses<kit::RenderTarget, ShaderSource, Shader, PostProcess, BasicShader, TintShader, SharpenShader,
                           SepiaShader, ScanlineShader, InvertShader, HueShader, GrayscaleShader, GrainShader,
                           CSBShader, BlurShader, BloomShader, InlineShader, ExternalShader>();
}

}  // namespace quorvel::graphics::shaders
