// Drawing 10,000 textured, rotated, half-transparent sprites from one sheet
// per frame: the kit's renderer (display list walk and batched quads) against
// SDL2's own SDL_Renderer drawing the same quads with SDL_RenderCopyEx, in
// the same process, both off-screen (SDL's offscreen driver, each into a
// render target of the game's size and pixel format, each finished with a
// one-pixel read so the GPU work is timed too). After the runs the ratio of the median times
// is printed (goal: the kit's at least twice as fast).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "kit/app/Window.h"
#include "kit/display/Bitmap.h"
#include "kit/gl/Renderer.h"

namespace {

constexpr int WIDTH = 1024, HEIGHT = 520, SPRITES = 10000, SIDE = 32;

// The sheet: SIDE by SIDE with a colour ramp and a transparent border.
kit::BitmapDataPtr sheet() {
  auto image = std::make_shared<kit::BitmapData>(SIDE, SIDE, true, 0);
  for (int y = 1; y < SIDE - 1; ++y)
    for (int x = 1; x < SIDE - 1; ++x)
      image->setPixel32(x, y, 0xFF000000u | uint32_t(x * 8) << 16 | uint32_t(y * 8) << 8 | 0x80);
  return image;
}

double spriteX(int i) { return (i * 37) % WIDTH; }
double spriteY(int i) { return (i * 53) % HEIGHT; }
double spriteAngle(int i, int64_t frame) { return double((i * 7 + frame) % 360); }

void kitRenderer(benchmark::State& state) {
  auto attributes = std::make_shared<kit::WindowAttributes>();
  attributes->width = WIDTH;
  attributes->height = HEIGHT;
  attributes->hidden = true;
  auto window = std::make_shared<kit::Window>(attributes);
  SDL_GL_MakeCurrent(window->sdlWindow(), SDL_GL_GetCurrentContext());
  auto data = sheet();
  kit::Sprite root;
  std::vector<kit::BitmapPtr> sprites;
  for (int i = 0; i < SPRITES; ++i) {
    auto bitmap = std::make_shared<kit::Bitmap>(data, true);
    bitmap->x = spriteX(i);
    bitmap->y = spriteY(i);
    bitmap->alpha = 0.5;
    root.addChild(bitmap);
    sprites.push_back(bitmap);
  }
  GLuint texture = 0, framebuffer = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, WIDTH, HEIGHT, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  int64_t frame = 0;
  uint8_t pixel[4];
  for (auto _ : state) {
    for (int i = 0; i < SPRITES; ++i) sprites[static_cast<size_t>(i)]->rotation = spriteAngle(i, frame);
    window->renderer().render(root, WIDTH, HEIGHT, 0xFF000000);
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    benchmark::DoNotOptimize(pixel);
    ++frame;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &framebuffer);
  glDeleteTextures(1, &texture);
}

void sdlRenderer(benchmark::State& state) {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  SDL_Window* window = SDL_CreateWindow("bench", 0, 0, WIDTH, HEIGHT, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE) : nullptr;
  if (!renderer) {
    state.SkipWithError((std::string("No SDL renderer: ") + SDL_GetError()).c_str());
    if (window) SDL_DestroyWindow(window);
    return;
  }
  auto data = sheet();
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(data->pixels().data()), SIDE, SIDE,
                                                            32, SIDE * 4, SDL_PIXELFORMAT_ARGB8888);
  SDL_Texture* sprite = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  SDL_SetTextureBlendMode(sprite, SDL_BLENDMODE_BLEND);
  SDL_SetTextureAlphaMod(sprite, 128);
  SDL_SetTextureScaleMode(sprite, SDL_ScaleModeLinear);
  SDL_Texture* target = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, WIDTH, HEIGHT);
  SDL_SetRenderTarget(renderer, target);
  int64_t frame = 0;
  uint32_t pixel = 0;
  const SDL_Rect one{0, 0, 1, 1};
  for (auto _ : state) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    for (int i = 0; i < SPRITES; ++i) {
      // Rotated about the top-left corner, as the display list rotates.
      const SDL_FRect place{float(spriteX(i)), float(spriteY(i)), float(SIDE), float(SIDE)};
      const SDL_FPoint corner{0, 0};
      SDL_RenderCopyExF(renderer, sprite, nullptr, &place, spriteAngle(i, frame), &corner, SDL_FLIP_NONE);
    }
    SDL_RenderReadPixels(renderer, &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
    benchmark::DoNotOptimize(pixel);
    ++frame;
  }
  SDL_DestroyTexture(target);
  SDL_DestroyTexture(sprite);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
}

// Prints what the console reporter prints, and keeps the median times.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs)
      if (run.aggregate_name == "median") medians[run.run_name.function_name] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> medians;
};

}  // namespace

BENCHMARK(kitRenderer)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);
BENCHMARK(sdlRenderer)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  // The two renderers' repetitions run in a shuffled order, so a change in
  // the machine's load during the run weighs on both alike.
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto ours = reporter.medians.find("kitRenderer"), theirs = reporter.medians.find("sdlRenderer");
  if (ours != reporter.medians.end() && theirs != reporter.medians.end() && ours->second > 0)
    std::printf("SDL_Renderer median / kit renderer median: %.2f (goal: at least 2)\n", theirs->second / ours->second);
  benchmark::Shutdown();
  return 0;
}
