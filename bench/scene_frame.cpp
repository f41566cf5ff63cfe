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
// `scene frame / one full-screen quad CPU ratio X` (goal: at most 3), for
// the shipped configuration (images on the GPU only) and for one with
// images kept in memory, each game in a process of its own, one after the
// other: what holding images on the GPU only costs a frame stays in view.
// Run it by hand from the build's game folder, where it is built: one
// iteration.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <exception>
#include <iterator>
#include <memory>
#include <optional>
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

struct Scene {
  const char* name;
  int id;
};
constexpr Scene SCENES[] = {{"title", TITLE}, {"level", LEVEL}, {"bonus round", BONUS_ROUND}};
constexpr size_t SCENE_COUNT = std::size(SCENES);

// What one game measured of each scene.
struct Figures {
  bool window = false;
  bool shown[SCENE_COUNT] = {};
  Measured measured[SCENE_COUNT];
};

Figures measureGame(const std::string& configPatch) {
  Figures figures;
  game_bench::SeededGame game("helix-bench-scene-frame", configPatch);
  if (!app::ApplicationMain::s.app->window()) return figures;
  figures.window = true;
  SceneFrames frames(game.run());
  for (size_t i = 0; i < SCENE_COUNT; ++i) {
    const Scene& scene = SCENES[i];
    if (scene.id != TITLE) quorvel::api::ScriptScenes::switchScene(scene.id);
    if (!frames.arrive(scene.id)) {
      std::fprintf(stderr, "the game did not show scene %d\n", scene.id);
      continue;
    }
    figures.shown[i] = true;
    figures.measured[i] = frames.measure();
  }
  return figures;
}

// The game lives in the application's statics until its process ends: each
// configuration's game runs in a child process, which hands its figures
// back through a pipe. None when the child could not run or ended early.
std::optional<Figures> measureInChild(const std::string& configPatch) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  std::fflush(stdout);
  std::fflush(stderr);
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    int status = 1;
    try {
      const Figures figures = measureGame(configPatch);
      status = write(pipeEnds[1], &figures, sizeof figures) == static_cast<ssize_t>(sizeof figures) ? 0 : 1;
    } catch (const std::exception& error) {
      std::fprintf(stderr, "the game failed: %s\n", error.what());
    }
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
  }
  close(pipeEnds[1]);
  Figures figures;
  size_t got = 0;
  auto* bytes = reinterpret_cast<char*>(&figures);
  while (child > 0 && got < sizeof figures) {
    const ssize_t n = read(pipeEnds[0], bytes + got, sizeof figures - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(pipeEnds[0]);
  if (child < 0) return {};
  int status = 0;
  waitpid(child, &status, 0);
  if (got != sizeof figures || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return figures;
}

void BM_SceneFrames(benchmark::State& state) {
  struct Configuration {
    const char* name;
    const char* configPatch;
    const char* counterSuffix;
  };
  const Configuration configurations[] = {
      {"images on the GPU only (shipped)", "", ""},
      {"images kept in memory", R"({"disposeImages": false})", "_kept"},
  };
  for (auto _ : state) {
    std::optional<Figures> figures[std::size(configurations)];
    for (size_t c = 0; c < std::size(configurations); ++c) {
      figures[c] = measureInChild(configurations[c].configPatch);
      if (!figures[c] || !figures[c]->window) {
        state.SkipWithError(figures[c] ? "no window" : "the game's process failed");
        return;
      }
    }
    for (size_t i = 0; i < SCENE_COUNT; ++i) {
      const Scene& scene = SCENES[i];
      double ratios[std::size(configurations)] = {};
      for (size_t c = 0; c < std::size(configurations); ++c) {
        if (!figures[c]->shown[i]) continue;
        const Measured& m = figures[c]->measured[i];
        ratios[c] = m.sceneMs / m.quadMs;
        state.counters[std::string(scene.name) + configurations[c].counterSuffix + "_ratio"] = ratios[c];
        std::printf(
            "%-12s (scene %2d), %-34s frame %.2f ms CPU, one full-screen quad %.2f ms, %.2f fragments a pixel: "
            "scene frame / one full-screen quad CPU ratio %.2f\n",
            scene.name, scene.id, (std::string(configurations[c].name) + ":").c_str(), m.sceneMs, m.quadMs, m.fills,
            ratios[c]);
      }
      if (ratios[0] > 0 && ratios[1] > 0)
        std::printf("%-12s (scene %2d): CPU ratio with images on the GPU only / with images kept %.2f\n", scene.name,
                    scene.id, ratios[0] / ratios[1]);
    }
  }
}

}  // namespace

BENCHMARK(BM_SceneFrames)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) { game_bench::runAndExit(argc, argv); }
