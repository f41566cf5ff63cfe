// The cost of a frame's pixels: frames of the title screen, a level
// ("Phase 1-1") and the bonus round, drawn by the kit's renderer into the
// window's framebuffer (SDL's offscreen driver), each scene's frames
// interleaved with frames of one full-screen opaque image: every pixel
// filled once, the least a frame can cost. The game runs between the drawn
// frames as it does at 65 frames a second; only the drawing is counted.
//
// Counted: the process's CPU time (the GL driver's threads included), not
// wall time: a software driver fills pixels on every core, and that is what
// a player without a GPU driver pays. Printed per scene: how many fragments
// a frame shades per screen pixel (GL's count of samples passed), and
// `scene frame / one full-screen quad CPU ratio X` (goal: at most 3). Run it
// by hand from the build's game folder, where it is built: one game per
// process, so one iteration.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "GameBench.h"
#include "app/ApplicationMain.h"
#include "com/quorvel/api/ScriptScenes.h"
#include "kit/app/Window.h"
#include "kit/display/Bitmap.h"
#include "kit/display/BitmapData.h"
#include "kit/display/Stage.h"
#include "kit/gl/Renderer.h"
#include "play/support/GameRun.h"
#include "play/support/GameView.h"

namespace {

using game_bench::TITLE;
constexpr int LEVEL = 0, BONUS_ROUND = 56;
constexpr int WIDTH = 1024, HEIGHT = 520;
constexpr int ROUNDS = 15, FRAMES_PER_ROUND = 8;

double processSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The game's time of frame n at 65 frames a second, to the millisecond.
int frameMs(int n) { return (n + 1) * 1000 / 65 - n * 1000 / 65; }

struct Measured {
  double sceneMs = 0, quadMs = 0, fills = 0;
};

class SceneFrames {
 public:
  explicit SceneFrames(play::GameRun& run) : run_(run), quadRoot_(std::make_shared<kit::Sprite>()) {
    auto image = std::make_shared<kit::BitmapData>(WIDTH, HEIGHT, false, 0xFF000000u);
    for (int y = 0; y < HEIGHT; ++y)
      for (int x = 0; x < WIDTH; ++x)
        image->setPixel32(x, y, 0xFF000000u | uint32_t(x % 256) << 16 | uint32_t(y % 256));
    quadRoot_->addChild(std::make_shared<kit::Bitmap>(image));
    glGenQueries(1, &query_);
  }
  ~SceneFrames() { glDeleteQueries(1, &query_); }

  // Runs the game until `scene` is shown with no transition, then a second.
  bool arrive(int scene) {
    for (int i = 0; i < 65 * 30 && !(play::view::sceneId() == scene && !play::view::transitioning()); ++i) advance();
    for (int i = 0; i < 65; ++i) advance();
    return play::view::sceneId() == scene;
  }

  Measured measure() {
    Measured m;
    // The first frames make the textures and programs the scene needs.
    for (int i = 0; i < 10; ++i) {
      advance();
      drawScene();
      drawQuad();
    }
    std::vector<double> scene, quad;
    for (int round = 0; round < ROUNDS; ++round) {
      scene.push_back(cpuOf([&] {
        for (int i = 0; i < FRAMES_PER_ROUND; ++i) {
          advanceUncounted();
          drawScene();
        }
      }));
      quad.push_back(cpuOf([&] {
        for (int i = 0; i < FRAMES_PER_ROUND; ++i) drawQuad();
      }));
    }
    m.sceneMs = bench_timing::median(scene) * 1000 / FRAMES_PER_ROUND;
    m.quadMs = bench_timing::median(quad) * 1000 / FRAMES_PER_ROUND;
    glBeginQuery(GL_SAMPLES_PASSED, query_);
    drawScene();
    glEndQuery(GL_SAMPLES_PASSED);
    GLuint samples = 0;
    glGetQueryObjectuiv(query_, GL_QUERY_RESULT, &samples);
    m.fills = static_cast<double>(samples) / (WIDTH * HEIGHT);
    return m;
  }

 private:
  void advance() { run_.frame(frameMs(frames_++), false); }
  // The game's own work between two drawn frames is not the frame's cost.
  void advanceUncounted() {
    pausedAt_ = processSeconds();
    advance();
    paused_ += processSeconds() - pausedAt_;
  }
  template <class F>
  double cpuOf(F&& f) {
    paused_ = 0;
    const double start = processSeconds();
    f();
    return processSeconds() - start - paused_;
  }
  kit::Window& window() { return *app::ApplicationMain::s.app->window(); }
  void drawScene() {
    auto& stage = *window().stage();
    window().renderer().render(stage, WIDTH, HEIGHT, 0xFF000000u | static_cast<uint32_t>(stage.color));
    glFinish();
  }
  void drawQuad() {
    window().renderer().render(*quadRoot_, WIDTH, HEIGHT, 0xFF000000u);
    glFinish();
  }

  play::GameRun& run_;
  std::shared_ptr<kit::Sprite> quadRoot_;
  GLuint query_ = 0;
  int frames_ = 0;
  double paused_ = 0, pausedAt_ = 0;
};

void BM_SceneFrames(benchmark::State& state) {
  for (auto _ : state) {
    game_bench::SeededGame game("helix-bench-scene-frame");
    if (!app::ApplicationMain::s.app->window()) {
      state.SkipWithError("no window");
      break;
    }
    SceneFrames frames(game.run());
    struct Scene {
      const char* name;
      int id;
    };
    for (const Scene scene : {Scene{"title", TITLE}, Scene{"level", LEVEL}, Scene{"bonus round", BONUS_ROUND}}) {
      if (scene.id != TITLE) quorvel::api::ScriptScenes::switchScene(scene.id);
      if (!frames.arrive(scene.id)) {
        std::fprintf(stderr, "the game did not show scene %d\n", scene.id);
        continue;
      }
      const Measured m = frames.measure();
      state.counters[std::string(scene.name) + "_ratio"] = m.sceneMs / m.quadMs;
      std::printf(
          "%-12s (scene %2d): frame %.2f ms CPU, one full-screen quad %.2f ms, %.2f fragments a pixel: "
          "scene frame / one full-screen quad CPU ratio %.2f\n",
          scene.name, scene.id, m.sceneMs, m.quadMs, m.fills, m.sceneMs / m.quadMs);
    }
  }
}

}  // namespace

BENCHMARK(BM_SceneFrames)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) { game_bench::runAndExit(argc, argv); }
