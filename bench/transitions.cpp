// The frames of every transition kind over a live scene (a full-screen image
// under a background colour and 40 moving actor sprites), drawn by the kit's
// renderer off-screen (SDL's offscreen driver), each frame finished with a
// one-pixel read so the GPU work is timed too, against plain frames of the
// same scene without the transition.
//
// The registered benchmarks give each kind's mean frame over whole runs of
// it. Then every kind runs again, each of its frames followed by a plain
// frame, several times; a kind's dearest frame is the frame whose median
// over the runs is highest (its start included), and the worst of them over
// all kinds, divided by the median plain frame, is printed (goal: at most 2).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "com/quorvel/engine/EngineStartup.h"
#include "com/quorvel/graphics/transitions/BlindsTransition.h"
#include "com/quorvel/graphics/transitions/BubblesTransition.h"
#include "com/quorvel/graphics/transitions/CircleTransition.h"
#include "com/quorvel/graphics/transitions/CrossfadeTransition.h"
#include "com/quorvel/graphics/transitions/FadeTransitions.h"
#include "com/quorvel/graphics/transitions/PixelizeTransition.h"
#include "com/quorvel/graphics/transitions/RectangleTransition.h"
#include "com/quorvel/graphics/transitions/SlideTransition.h"
#include "com/quorvel/settings/ScreenStatics.h"
#include "kit/app/Window.h"
#include "kit/display/Bitmap.h"
#include "kit/gl/Renderer.h"
#include "kit/tween/Actuate.h"

namespace {

namespace tr = quorvel::graphics::transitions;

constexpr int WIDTH = 1024, HEIGHT = 520, ACTORS = 40, ACTOR_SIDE = 64;
// Frames of one transition: its second at 30 frames a second.
constexpr int FRAMES = 30;
// Interleaved runs of each kind: a frame's cost is its median over them.
constexpr int RUNS = 11;
constexpr int32_t BLACK = static_cast<int32_t>(0xFF000000u);

// An image with detail everywhere, so that every pixel a transition shows
// has to be fetched.
kit::BitmapDataPtr pattern(int width, int height, uint32_t seed) {
  auto image = std::make_shared<kit::BitmapData>(width, height, true, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const uint32_t r = (x * 255 / std::max(width - 1, 1)) & 0xFF;
      const uint32_t g = (y * 255 / std::max(height - 1, 1)) & 0xFF;
      const uint32_t b = ((x ^ y) * seed) & 0xFF;
      image->setPixel32(x, y, 0xFF000000u | r << 16 | g << 8 | b);
    }
  return image;
}

// The engine's display tree as the transitions see it: the root holds the
// background colour, the scene's layers and the transition layer.
struct Scene {
  Scene() {
    auto attributes = std::make_shared<kit::WindowAttributes>();
    attributes->width = WIDTH;
    attributes->height = HEIGHT;
    attributes->hidden = true;
    window = std::make_shared<kit::Window>(attributes);
    quorvel::engine::startup();
    kit::SimpleActuator::getTime = [this] { return seconds; };
    screen.screenWidth = WIDTH;
    screen.screenHeight = HEIGHT;
    screen.screenWidthHalf = WIDTH / 2;
    screen.screenHeightHalf = HEIGHT / 2;
    root = std::make_shared<kit::Sprite>();
    color = std::make_shared<kit::Shape>();
    color->graphics->beginFill(0x203060);
    color->graphics->drawRect(0, 0, WIDTH, HEIGHT);
    color->graphics->endFill();
    master = std::make_shared<kit::Sprite>();
    master->addChild(std::make_shared<kit::Bitmap>(pattern(WIDTH, HEIGHT, 7)));
    auto sheet = pattern(ACTOR_SIDE, ACTOR_SIDE, 13);
    for (int i = 0; i < ACTORS; ++i) {
      auto actor = std::make_shared<kit::Sprite>();
      actor->addChild(std::make_shared<kit::Bitmap>(sheet));
      master->addChild(actor);
      actors.push_back(actor);
    }
    layer = std::make_shared<kit::Sprite>();
    root->addChild(color);
    root->addChild(master);
    root->addChild(layer);
    window->stage()->addChild(root);
    tr::Transition::stage = {layer, color, master, &screen};
    moveActors();
  }
  // Lets the transitions' stage and the tweens go. `main` calls it before the
  // exit handlers, which may already have destroyed the tween kit's lists.
  void release() {
    if (released) return;
    released = true;
    tr::Transition::stage = {};
    kit::SimpleActuator::getTime = {};
    kit::Actuate::resetStatics();
  }
  ~Scene() { release(); }
  bool released = false;
  void moveActors() {
    ++tick;
    for (int i = 0; i < ACTORS; ++i) {
      actors[static_cast<size_t>(i)]->x = (i * 97 + tick * 3) % (WIDTH - ACTOR_SIDE);
      actors[static_cast<size_t>(i)]->y = (i * 53 + tick * 2) % (HEIGHT - ACTOR_SIDE);
    }
  }
  // What the engine does in a frame: moves the scene, advances the tweens,
  // lets the transition draw, and shows the stage.
  void frame(tr::Transition* transition) {
    moveActors();
    kit::Actuate::update();
    if (transition) transition->draw({});
    layer->visible = transition != nullptr;
    window->renderer().render(*window->stage(), WIDTH, HEIGHT, 0xFF000000u);
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    benchmark::DoNotOptimize(pixel);
  }

  kit::WindowPtr window;
  quorvel::settings::ScreenStatics screen;
  kit::SpritePtr root, master, layer;
  kit::ShapePtr color;
  std::vector<kit::SpritePtr> actors;
  double seconds = 0;
  int tick = 0;
  uint8_t pixel[4] = {};
};

Scene& scene() {
  static Scene s;
  return s;
}

struct Kind {
  const char* name;
  std::function<tr::TransitionPtr(Scene&)> make;
};

const std::vector<Kind>& kinds() {
  static const std::vector<Kind> all = {
      {"slide", [](Scene& s) { return std::make_shared<tr::SlideTransition>(s.master, s.color, 1.0, "left"); }},
      {"fade-out", [](Scene&) { return std::make_shared<tr::FadeOutTransition>(1.0, BLACK); }},
      {"fade-in", [](Scene&) { return std::make_shared<tr::FadeInTransition>(1.0, BLACK); }},
      {"crossfade", [](Scene& s) { return std::make_shared<tr::CrossfadeTransition>(s.root, 1.0); }},
      {"rectangle-in", [](Scene&) { return std::make_shared<tr::RectangleTransition>("in", 1.0, BLACK); }},
      {"rectangle-out", [](Scene&) { return std::make_shared<tr::RectangleTransition>("out", 1.0, BLACK); }},
      {"circle-in", [](Scene&) { return std::make_shared<tr::CircleTransition>("in", 1.0, BLACK); }},
      {"circle-out", [](Scene&) { return std::make_shared<tr::CircleTransition>("out", 1.0, BLACK); }},
      {"pixelize-in", [](Scene&) { return std::make_shared<tr::PixelizeTransition>(1.0, 15, 1); }},
      {"pixelize-out", [](Scene&) { return std::make_shared<tr::PixelizeTransition>(1.0, 1, 15); }},
      {"bubbles-in", [](Scene&) { return std::make_shared<tr::BubblesTransition>("in", 1.0, 50, BLACK); }},
      {"bubbles-out", [](Scene&) { return std::make_shared<tr::BubblesTransition>("out", 1.0, 50, BLACK); }},
      {"blinds-in", [](Scene&) { return std::make_shared<tr::BlindsTransition>("in", 1.0, 10, BLACK); }},
      {"blinds-out", [](Scene&) { return std::make_shared<tr::BlindsTransition>("out", 1.0, 10, BLACK); }},
  };
  return all;
}

// One run of a transition: frame 0 starts it, the last one ends it. Each
// frame's seconds go to `frameTimes`; with `plainTimes` each frame is
// followed by a plain one, timed there.
void run(Scene& s, const Kind& kind, std::vector<double>* frameTimes, std::vector<double>* plainTimes) {
  s.seconds = 0;
  tr::TransitionPtr t = kind.make(s);
  for (int f = 0; f <= FRAMES; ++f) {
    const double seconds = bench_timing::timed([&] {
      s.seconds = double(f) / FRAMES;
      if (f == 0) t->start();
      s.frame(t.get());
    });
    if (frameTimes) frameTimes->push_back(seconds);
    if (plainTimes) plainTimes->push_back(bench_timing::timed([&] { s.frame(nullptr); }));
  }
  t->deactivate();
  t->cleanup();
}

void BM_PixelizeAt(benchmark::State& state) {
  Scene& s = scene();
  auto t = std::make_shared<tr::PixelizeTransition>(100.0, int32_t(state.range(0)), int32_t(state.range(0)));
  s.seconds = 0;
  t->start();
  for (auto _ : state) s.frame(t.get());
  t->cleanup();
}
BENCHMARK(BM_PixelizeAt)->Arg(2)->Arg(5)->Arg(7)->Arg(10)->Arg(15)->Unit(benchmark::kMillisecond);

void BM_PlainFrame(benchmark::State& state) {
  Scene& s = scene();
  for (auto _ : state) s.frame(nullptr);
}

void BM_TransitionFrame(benchmark::State& state) {
  Scene& s = scene();
  const Kind& kind = kinds()[static_cast<size_t>(state.range(0))];
  state.SetLabel(kind.name);
  int64_t frames = 0;
  while (state.KeepRunningBatch(FRAMES + 1)) {
    run(s, kind, nullptr, nullptr);
    frames += FRAMES + 1;
  }
  state.SetItemsProcessed(frames);
}

}  // namespace

BENCHMARK(BM_PlainFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransitionFrame)->DenseRange(0, 13)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  Scene& s = scene();
  const int runs = RUNS;
  std::vector<double> plain;
  double worst = 0;
  std::string worstKind;
  for (const Kind& kind : kinds()) {
    // byFrame[f] holds frame f of every run.
    std::vector<std::vector<double>> byFrame(FRAMES + 1);
    for (int r = 0; r < runs; ++r) {
      std::vector<double> times;
      run(s, kind, &times, &plain);
      for (size_t f = 0; f < times.size(); ++f) byFrame[f].push_back(times[f]);
    }
    double dearest = 0;
    int dearestFrame = 0;
    std::vector<double> medians;
    for (size_t f = 0; f < byFrame.size(); ++f) {
      const double m = bench_timing::median(byFrame[f]);
      medians.push_back(m);
      if (m > dearest) dearest = m, dearestFrame = static_cast<int>(f);
    }
    // The first frame (its start included) and a typical one tell a dear
    // start from dear frames throughout.
    std::printf("%-14s dearest frame %7.2f ms (frame %d), first %7.2f ms, typical %7.2f ms\n", kind.name, dearest * 1e3,
                dearestFrame, medians.front() * 1e3, bench_timing::median(medians) * 1e3);
    if (dearest > worst) worst = dearest, worstKind = kind.name;
  }
  const double plainMedian = bench_timing::median(plain);
  std::printf("plain frame median %.2f ms\n", plainMedian * 1e3);
  std::printf(
      "%zu kinds, %d interleaved runs of %d frames (worst: %s): worst transition frame / plain frame median ratio "
      "%.2f\n",
      kinds().size(), runs, FRAMES + 1, worstKind.c_str(), plainMedian > 0 ? worst / plainMedian : 0.0);
  std::fflush(stdout);
  // The scene's images and the window go while the GL context and the
  // driver are still whole, not among the exit handlers.
  s.release();
  s.actors.clear();
  s.root.reset();
  s.master.reset();
  s.layer.reset();
  s.color.reset();
  s.window.reset();
  benchmark::Shutdown();
  return 0;
}
