// PostProcess: one full-screen shader pass, a display object that lives in
// the engine's shader layer. The first pass of the shown chain captures the
// frame's drawing into its texture (`capture`, from the engine's draw); when
// the renderer reaches a pass it draws its texture through its program onto
// a quad covering its target: the texture of the next effect of its chain,
// or the screen.
//
// A pass belongs to an effect (BasicShader), which it names without owning
// it. Shader files are read from the game's data folder only
// ("assets/data/" and a name without "..", a root or a drive; a clear text
// error otherwise, and for a missing file).
//
// Depends on: Shader, the kit's render targets and full-screen pass, the
// frame time and screen scale its engine points it at, the tween kit. Does not: release
// its program, quad buffer or last texture's storage before its context
// goes away (the texture goes with the pass).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "com/quorvel/graphics/shaders/Shader.h"
#include "com/quorvel/settings/ScreenStatics.h"
#include "kit/gl/FullScreenPass.h"
#include "kit/gl/GLInterface.h"
#include "kit/gl/RenderTarget.h"
#include "kit/tween/Easing.h"
#include "runtime/Dynamic.h"

namespace quorvel::graphics::shaders {

class BasicShader;

class PostProcess : public kit::GLDrawable {
  HELIX_CLASS(PostProcess)
 public:
  static constexpr int32_t UNIFORM_NOT_FOUND = -1;
  // Shader files are named under this folder.
  static constexpr const char* DATA_FOLDER = "assets/data/";
  static const char* const VERTEX_SOURCE;

  // `shader`: the fragment source itself when `literal`, else the path of a
  // shader file (".glslx": a document with a fragment and an optional
  // vertex program; anything else: a fragment program).
  PostProcess(const std::shared_ptr<BasicShader>& owner, const std::string& shader, bool literal = false);
  ~PostProcess() override;

  // The GL calls of the stage's renderer, which scripts make by name.
  kit::GLInterfacePtr gl;
  kit::RenderTargetPtr texture;
  ShaderPtr fullScreenShader;
  int32_t buffer = 0;
  double time = 0;
  double timeScale = 1.0;
  int32_t vertexSlot = -1, texCoordSlot = -1;
  int32_t imageUniform = -1, resolutionUniform = -1, resolutionUsUniform = -1, timeUniform = -1;
  // Uniform name to record {"id": location, "value": number or list}; by
  // name it takes a map alone, and the pass skips a record it cannot read.
  runtime::Dynamic uniforms = runtime::Dynamic::stringMap();
  // The frame's time in ms (advancing `time`) and the screen (its scale
  // gives the size in game pixels), both the engine's, set as it shows
  // the pass. Null before: no time passes, and no scale reads as no size.
  const double* frameTime = nullptr;
  const settings::ScreenStatics* screen = nullptr;

  std::shared_ptr<BasicShader> basicShader() const { return basicShader_.lock(); }
  void setBasicShader(const std::shared_ptr<BasicShader>& owner) { basicShader_ = owner; }

  static bool isSupported() { return true; }
  // The full-screen quad: six vertices of (x, y, u, v), a new list each time.
  static runtime::Dynamic vertices();
  // The file path of a shader file name under the data folder; a text error
  // naming the problem for an empty name, "..", a root or a drive.
  static std::string shaderFilePath(const std::string& name);

  void rebuild();
  void createTexture(int32_t width, int32_t height);
  void capture();
  void setUniform(const std::string& name, const runtime::Dynamic& value);
  double getUniform(const std::string& name) const;
  void tweenUniform(const std::string& name, double target, double duration = 1.0,
                    const kit::EasingPtr& easing = nullptr);

  void renderGL(kit::Renderer& renderer) override;

 private:
  std::weak_ptr<BasicShader> basicShader_;
  uint64_t generation_ = 0;
  // Per-frame scratch, kept so that a frame allocates nothing once warm.
  std::vector<float> values_;
  std::vector<kit::FullScreenPass::Uniform> uniformList_;
};
using PostProcessPtr = std::shared_ptr<PostProcess>;

}  // namespace quorvel::graphics::shaders
