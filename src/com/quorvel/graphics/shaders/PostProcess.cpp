/*
 * Draws one full-screen pass: a captured picture goes through a shader program, into the texture
 * of the next effect's pass when the chain has one. The constructor reads the sources, then makes
 * the texture, the quad and the program and looks up its locations. After that capture directs
 * rendering into the texture, and renderGL advances the time, collects the uniform values and
 * draws. Parameters live in `uniforms`, a map from name to a record of location ("id") and
 * "value"; setters, tweens, scripts and drawing share these records.
 */
#include "com/quorvel/graphics/shaders/PostProcess.h"

#include <cmath>

#include "com/quorvel/graphics/shaders/BasicShader.h"
#include "com/quorvel/graphics/shaders/ShaderHost.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "com/quorvel/utils/Utils.h"
#include "kit/display/Stage.h"
#include "kit/gl/Renderer.h"
#include "kit/gl/ShaderFile.h"
#include "kit/gl/ShaderProgram.h"
#include "kit/gl/StageGL.h"
#include "kit/tween/Actuate.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::graphics::shaders {

using runtime::Dynamic;

// The quad's corners are already in clip space, so no matrix is applied. A .glslx file may bring
// its own vertex program, but the constructor still looks up aVertex and aTexCoord by these names.
const char* const PostProcess::VERTEX_SOURCE = R"(#version 120
#ifdef GL_ES
precision mediump float;
#endif
attribute vec4 aVertex;
attribute vec2 aTexCoord;
varying vec2 vTexCoord;
void main() {
  vTexCoord = aTexCoord;
  gl_Position = vec4(aVertex.x, aVertex.y, 0.0, 1.0);
}
)";

HELIX_DEFINE_CLASS(PostProcess, "com.quorvel.graphics.shaders.PostProcess", kit::DisplayObject) {
  // The third argument defaults to false, so a script's second argument is taken as a file path
  // unless it says otherwise.
  c.factory([](runtime::Args a) -> runtime::ObjectPtr {
     return std::make_shared<PostProcess>(runtime::argAt<std::shared_ptr<BasicShader>>(a, 0),
                                          runtime::argAt<std::string>(a, 1), runtime::argOr<bool>(a, 2, false));
   })
      .field("gl", &PostProcess::gl)
      .field("texture", &PostProcess::texture)
      .field("fullScreenShader", &PostProcess::fullScreenShader)
      .field("buffer", &PostProcess::buffer)
      .property(
          "basicShader", [](PostProcess& p) { return p.basicShader(); },
          [](PostProcess& p, const Dynamic& v) { p.setBasicShader(v.as<BasicShader>()); })
      .field("time", &PostProcess::time)
      .field("timeScale", &PostProcess::timeScale)
      .field("vertexSlot", &PostProcess::vertexSlot)
      .field("texCoordSlot", &PostProcess::texCoordSlot)
      .field("imageUniform", &PostProcess::imageUniform)
      .field("resolutionUniform", &PostProcess::resolutionUniform)
      .field("resolutionUsUniform", &PostProcess::resolutionUsUniform)
      .field("timeUniform", &PostProcess::timeUniform)
      .property(
          "uniforms", [](PostProcess& p) { return p.uniforms; },
          [](PostProcess& p, const Dynamic& v) {
            // Every pass of every frame reads it as a map: anything else would
            // end the game from inside the drawing.
            if (!v.isStringMap())
              runtime::throwText("Field uniforms of " + p.getClass().name() + " takes a map of uniform records, not " +
                                 Dynamic::typeName(v.type()));
            // setUniform, getUniform and tweenUniform also rely on this being a string map. The
            // records inside are not checked here; renderGL skips those it cannot read.
            p.uniforms = v;
          })
      .staticProperty("UNIFORM_NOT_FOUND", [] { return PostProcess::UNIFORM_NOT_FOUND; })
      .staticProperty("isSupported", [] { return PostProcess::isSupported(); })
      .staticProperty("vertices", [] { return PostProcess::vertices(); })
      .staticMethod("get_isSupported", &PostProcess::isSupported)
      .staticMethod("get_vertices", &PostProcess::vertices)
      .method("rebuild", &PostProcess::rebuild)
      .method("createTexture", &PostProcess::createTexture)
      .method("capture", &PostProcess::capture)
      .method("setUniform", &PostProcess::setUniform)
      .method("getUniform", &PostProcess::getUniform)
      .rawMethod("tweenUniform",
                 [](PostProcess& p, runtime::Args a) {
                   p.tweenUniform(runtime::argAt<std::string>(a, 0), runtime::argAt<double>(a, 1),
                                  runtime::argOr<double>(a, 2, 1.0), runtime::argAt<kit::EasingPtr>(a, 3));
                   return Dynamic();
                 })
      // The display kit's drawing of the pass, which only a render can take.
      .rawMethod("__renderGL",
                 [](PostProcess& p, runtime::Args a) {
                   // The argument is only tested for null; the drawing itself uses the active
                   // renderer, which exists only while the stage is drawn.
                   if (!runtime::argAt<std::shared_ptr<kit::GLRenderer>>(a, 0)) runtime::throwNullReference();
                   auto* renderer = kit::Renderer::active();
                   if (!renderer) runtime::throwText("__renderGL draws a pass only while the stage is drawn");
                   p.renderGL(*renderer);
                   return Dynamic();
                 })
      // The display kit's per-frame mark: every pass is drawn every frame.
      .rawMethod("__enterFrame", [](PostProcess&, runtime::Args) { return Dynamic(); })
      .rawMethod("__renderGLMask", [](PostProcess&, runtime::Args) { return Dynamic(); });
}

namespace {

// Two triangles of three corners, each corner being x, y in clip space and then u, v. (-1, -1)
// maps to (0, 0) and (1, 1) to (1, 1), so the picture is neither flipped nor scaled.
constexpr double QUAD[24] = {-1, -1, 0, 0, 1, -1, 1, 0, -1, 1, 0, 1, 1, -1, 1, 0, 1, 1, 1, 1, -1, 1, 0, 1};

bool endsWith(const std::string& text, const std::string& tail) {
  // The length test comes first because the unsigned subtraction would wrap around for a text
  // shorter than the tail.
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string readShaderFile(const std::string& path) {
  const std::string prefix = PostProcess::DATA_FOLDER;
  if (path.compare(0, prefix.size(), prefix) != 0)
    runtime::throwText("Shader file " + path + " is not in the game's data folder (" + prefix + ")");
  // The rest of the path is checked again as a name, because starting with the folder is not
  // enough: the folder followed by "../x" passes the test above and is refused here.
  const std::string file = PostProcess::shaderFilePath(path.substr(prefix.size()));
  std::string text = utils::Utils::loadText(file);
  if (text.empty()) runtime::throwText("Shader file " + file + " is missing or empty");
  return text;
}

}  // namespace

// Builds a new array on each call, so a script that changes its copy does not affect the quad that
// is drawn.
Dynamic PostProcess::vertices() {
  std::vector<Dynamic> items;
  items.reserve(24);
  for (double v : QUAD) items.emplace_back(v);
  return Dynamic::array(std::move(items));
}

// Returns the data folder plus the name, or throws. The empty test has to stay first, since
// front() on an empty string is undefined.
std::string PostProcess::shaderFilePath(const std::string& name) {
  if (name.empty()) runtime::throwText("A shader file name is empty");
  auto refuse = [&name](const char* why) {
    runtime::throwText("Shader file name \"" + name + "\" " + why + ": shader files are named inside " +
                       std::string(DATA_FOLDER));
  };
  // Read as unsigned so that bytes above 0x7F, as in UTF-8 names, do not turn negative and count
  // as control characters.
  for (unsigned char ch : name)
    if (ch < 0x20 || ch == 0x7F) refuse("has a control character");
  if (name.front() == '/' || name.front() == '\\') refuse("is an absolute path");
  if (name.find(':') != std::string::npos) refuse("names a drive or a scheme");
  size_t start = 0;
  // Splits at both kinds of slash and refuses only a part that is exactly "..": "fx/../a" fails,
  // "fx..a/b" passes. Start may equal the length, which is the empty part after a trailing slash.
  while (start <= name.size()) {
    const size_t end = name.find_first_of("/\\", start);
    const std::string part = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part == "..") refuse("leaves the data folder");
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return std::string(DATA_FOLDER) + name;
}

PostProcess::PostProcess(const std::shared_ptr<BasicShader>& owner, const std::string& shader, bool literal) {
  // The sources first: a file that cannot be read leaves no GL objects.
  std::string vertexSource = VERTEX_SOURCE, fragmentSource;
  if (literal) {
    fragmentSource = shader;
  } else if (shader.size() > 6 && endsWith(shader, ".glslx")) {
    const auto file = kit::ShaderFile::parse(readShaderFile(shader), shader);
    // The vertex part of the file is optional; without it the built-in vertex program stays.
    if (file.vertex) vertexSource = *file.vertex;
    fragmentSource = file.fragment;
  } else {
    fragmentSource = readShaderFile(shader);
  }
  timeScale = 1.0;
  time = 0;
  basicShader_ = owner;
  gl = kit::GLInterface::shared();
  // Remembers which GL context the names made below belong to; renderGL and the destructor need it
  // once the context has been replaced.
  generation_ = kit::ShaderProgram::generation();
  rebuild();
  if (texture && kit::ShaderProgram::available()) {
    // Only a diagnosis: an incomplete framebuffer is traced and construction goes on.
    const unsigned status = texture->status();
    if (status != kit::RenderTarget::FRAMEBUFFER_COMPLETE) {
      if (status == 0x8CD6)
        runtime::trace(Dynamic("FRAMEBUFFER_INCOMPLETE_ATTACHMENT"));
      else if (status == 0x8CDD)
        runtime::trace(Dynamic("GL_FRAMEBUFFER_UNSUPPORTED"));
      else
        runtime::trace(Dynamic("Check frame buffer: " + std::to_string(status)));
    }
  }
  buffer =
      static_cast<int32_t>(kit::FullScreenPass::createBuffer(std::vector<double>(std::begin(QUAD), std::end(QUAD))));
  auto record = [](const std::string& src, bool fragment) {
    Dynamic r = Dynamic::stringMap();
    r.asStringMap().items["src"] = src;
    r.asStringMap().items["fragment"] = fragment;
    return r;
  };
  fullScreenShader =
      std::make_shared<Shader>(Dynamic::array({record(vertexSource, false), record(fragmentSource, true)}));
  // Locations are looked up once, after the program is built. Programs need not use all of these;
  // TINT, for example, reads neither the time nor the resolution.
  imageUniform = fullScreenShader->uniform("uImage0");
  timeUniform = fullScreenShader->uniform("uTime");
  resolutionUniform = fullScreenShader->uniform("uResolution");
  resolutionUsUniform = fullScreenShader->uniform("uResolutionUs");
  vertexSlot = fullScreenShader->attribute("aVertex");
  texCoordSlot = fullScreenShader->attribute("aTexCoord");
}

PostProcess::~PostProcess() { kit::FullScreenPass::deleteBuffer(static_cast<unsigned>(buffer), generation_); }

void PostProcess::rebuild() {
  // createTexture only replaces the pointer, so the old target is released here first.
  if (texture) texture->dispose();
  // With no current host the texture is 1 by 1, so the pass still has a valid size.
  int32_t width = 1, height = 1;
  if (auto* host = ShaderHost::current()) host->windowSize(width, height);
  createTexture(width, height);
}

void PostProcess::createTexture(int32_t width, int32_t height) {
  texture = std::make_shared<kit::RenderTarget>(width, height);
}

void PostProcess::capture() { kit::Renderer::renderToTexture(texture); }

void PostProcess::setUniform(const std::string& name, const Dynamic& value) {
  auto& items = uniforms.asStringMap().items;
  if (auto at = items.find(name); at != items.end()) {
    // Changes the existing record instead of replacing it, which keeps its location and leaves a
    // running tween attached to the record that is drawn.
    at->second.set("value", value);
    return;
  }
  const int32_t location = fullScreenShader ? fullScreenShader->uniform(name) : UNIFORM_NOT_FOUND;
  // A name the program lacks is ignored without an error, and getUniform then answers -1 for it.
  if (location == UNIFORM_NOT_FOUND) return;
  Dynamic record = Dynamic::stringMap();
  record.asStringMap().items["id"] = location;
  record.asStringMap().items["value"] = value;
  items[name] = record;
}

// Returns -1 for a name that is not stored and 0 for a stored value that is not a number, such as
// a list. Since -1 can also be a real value, it does not prove absence.
double PostProcess::getUniform(const std::string& name) const {
  const auto& items = uniforms.asStringMap().items;
  auto at = items.find(name);
  if (at == items.end()) return -1;
  const Dynamic value = at->second.get("value");
  return value.isNumber() ? value.toFloat() : 0.0;
}

void PostProcess::tweenUniform(const std::string& name, double target, double duration, const kit::EasingPtr& easing) {
  const auto& items = uniforms.asStringMap().items;
  auto at = items.find(name);
  if (at == items.end()) return;
  // Refers to the stored record itself, so what the tween writes is what renderGL reads on the
  // next frame.
  const Dynamic record = at->second;
  // The tween kit truncates an integer property: the value goes on as a
  // float (a list or any other value starts from its float reading).
  record.set("value", getUniform(name));
  // Written as a negation so that NaN takes this branch along with zero and negative durations.
  if (!(duration > 0)) {
    // Stopped before the target is stored; an earlier tween still running would overwrite it on
    // its next step.
    kit::Actuate::stop(record);
    record.set("value", target);
    return;
  }
  Dynamic end = Dynamic::stringMap();
  end.asStringMap().items["value"] = target;
  auto tween = kit::Actuate::tween(record, duration, end);
  if (easing && tween) tween->ease(easing);
}

void PostProcess::renderGL(kit::Renderer& renderer) {
  auto* stage = this->stage();
  // Returning here also leaves the time where it is, so a hidden pass resumes its animation where
  // it stopped.
  if (!stage || !visible) return;
  const kit::RenderTarget* target = nullptr;
  // Looked up on every draw, because the link to the next effect is weak and a rebuild gives that
  // pass a new texture.
  if (auto owner = basicShader())
    if (auto next = owner->multipassTarget())
      if (next->model) target = next->model->texture.get();
  // A missing frame time adds nothing. A 16 ms frame at timeScale 0.5 adds 8, and timeScale 0
  // freezes the effect.
  time += (frameTime ? *frameTime : 0.0) * timeScale;

  kit::FullScreenPass::Inputs in;
  // GL names of a context that is gone may name other objects in this one.
  const bool ownContext = generation_ == kit::ShaderProgram::generation();
  in.program = ownContext && fullScreenShader ? static_cast<unsigned>(fullScreenShader->program) : 0;
  in.quadBuffer = ownContext ? static_cast<unsigned>(buffer) : 0;
  in.vertexSlot = vertexSlot;
  in.texCoordSlot = texCoordSlot;
  in.imageUniform = imageUniform;
  in.timeUniform = timeUniform;
  in.resolutionUniform = resolutionUniform;
  in.resolutionUsUniform = resolutionUsUniform;
  in.source = texture.get();
  in.target = target;
  in.time = static_cast<float>(time);
  in.resolution[0] = static_cast<float>(stage->stageWidth);
  in.resolution[1] = static_cast<float>(stage->stageHeight);
  // The size in the game's own pixels; no scale yet reads as no size.
  auto unscaled = [](double size, double scale) {
    const double d = scale * settings::EngineSettings::s.SCALE;
    // A stage width of 1280 with a combined scale of 2 gives 640. Zero, infinite and NaN scales
    // all give 0 instead of reaching the division.
    return d != 0 && std::isfinite(d) ? static_cast<float>(runtime::truncToInt(size / d)) : 0.0f;
  };
  const settings::ScreenStatics& shown = screen ? *screen : settings::ScreenStatics::blank();
  in.resolutionUs[0] = unscaled(stage->stageWidth, shown.screenScaleX);
  in.resolutionUs[1] = unscaled(stage->stageHeight, shown.screenScaleY);

  // Values are gathered first, then pointed at: the scratch does not move
  // while the list refers to it.
  const auto& items = uniforms.asStringMap().items;
  // A record a script replaced by a value that is neither a map nor an
  // object (null above all) has no uniform to give.
  const auto readable = [](const Dynamic& record) { return record.isStringMap() || record.isObject(); };
  size_t total = 0;
  for (const auto& [name, record] : items) {
    if (!readable(record)) continue;
    // Both loops must skip the same records and count alike: a list takes one float per item,
    // anything else takes one.
    const Dynamic value = record.get("value");
    total += value.isArray() ? value.asArray().items.size() : 1;
  }
  // Clearing keeps the storage, so later frames can reuse it without allocating.
  values_.clear();
  values_.reserve(total);
  uniformList_.clear();
  for (const auto& [name, record] : items) {
    if (!readable(record)) continue;
    const Dynamic value = record.get("value");
    kit::FullScreenPass::Uniform u;
    u.location = record.get("id").isNumber() ? record.get("id").toInt() : -1;
    if (value.isArray()) {
      u.array = true;
      u.count = static_cast<int>(value.asArray().items.size());
      // Items that are not numbers become 0 rather than being left out, so the count still matches
      // the floats stored.
      for (const auto& v : value.asArray().items) values_.push_back(v.isNumber() ? static_cast<float>(v.toFloat()) : 0);
    } else {
      values_.push_back(value.isNumber() ? static_cast<float>(value.toFloat()) : 0);
    }
    uniformList_.push_back(u);
  }
  size_t offset = 0;
  for (auto& u : uniformList_) {
    // Walks the list in the order it was filled. A single value followed by a list of three gets
    // offsets 0 and 1, and the next entry starts at 4.
    u.values = values_.data() + offset;
    offset += u.array ? static_cast<size_t>(u.count) : 1;
  }
  in.uniforms = uniformList_.data();
  in.uniformCount = uniformList_.size();
  // The inputs point into values_ and uniformList_, so neither may change before this call
  // returns.
  kit::FullScreenPass::draw(renderer, in);
}

}  // namespace quorvel::graphics::shaders
