// The cost of play: the automatic player plays the whole game, seeded, from
// start-up through every level and the bonus round to its summary, with
// every frame drawn (SDL's offscreen driver, the kit's renderer) at the
// game's 65 frames a second: each frame advances the game 15 or 16 ms, so
// it runs one or two fixed steps, and then draws. Each frame in a level is
// timed, steps and drawing together.
//
// Printed: for the busiest level (the most actors on stage at once), the
// median and the 99th percentile frame as a fraction of the 15.4 ms frame
// budget (goal: the 99th percentile at most a third of it), the process's
// peak memory over the whole play (goal: at most 120 MB), and the dearest
// frame that switched scenes (its scene's loading and atlas swap included;
// goal: within the budget). Run it by hand from
// the build's game folder, where it is built: one game per process, so one
// iteration.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "GameBench.h"
#include "play/support/AutoPlayer.h"
#include "play/support/GameRun.h"
#include "play/support/GameView.h"

namespace {

constexpr int RESULT = 1;
constexpr double FRAME_BUDGET_MS = 1000.0 / 65;
// Far more frames than the play takes (about seven minutes of game time).
constexpr int MOST_FRAMES = 20 * 60 * 65;

struct LevelFrames {
  std::vector<double> ms;
  size_t mostActors = 0;
};

double percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t at = static_cast<size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

double peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_WholeGamePlay(benchmark::State& state) {
  std::map<int, LevelFrames> levels;
  int frames = 0;
  // The resident memory as each scene is first shown: where the play's memory grows.
  std::vector<std::pair<int, double>> residentByScene;
  // The frame in which each new scene came (scene, ms).
  std::vector<std::pair<int, double>> switchFrames;
  for (auto _ : state) {
    game_bench::SeededGame game("helix-bench-game-play");
    play::GameRun& run = game.run();
    play::AutoPlayer player(run);
    const auto summaryShown = [] {
      return play::view::sceneId() == RESULT && play::view::attribute("Phase").toFloat() == 5;
    };
    for (; frames < MOST_FRAMES && !summaryShown(); ++frames) {
      player.act();
      // The game time of frame n is n / 65 s, to the millisecond.
      const int ms = (frames + 1) * 1000 / 65 - frames * 1000 / 65;
      const auto start = std::chrono::steady_clock::now();
      run.frame(ms, true);
      // The drawing is done when the driver has finished it, not when it was asked for.
      glFinish();
      const double took = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      const int scene = play::view::sceneId();
      if (scene >= 0 && (residentByScene.empty() || residentByScene.back().first != scene)) {
        // The title was shown before the first frame timed here.
        if (!residentByScene.empty()) switchFrames.emplace_back(scene, took);
        residentByScene.emplace_back(scene, game_bench::residentMegabytes());
      }
      if (scene < 0 || !player.playing()) continue;
      auto& level = levels[scene];
      level.ms.push_back(took);
      level.mostActors = std::max(level.mostActors, play::view::liveActors().size());
    }
  }
  if (levels.empty()) {
    state.SkipWithError("no level was played");
    return;
  }
  const auto busiest = std::max_element(levels.begin(), levels.end(), [](const auto& a, const auto& b) {
    return a.second.mostActors < b.second.mostActors;
  });
  const auto& ms = busiest->second.ms;
  const double median = percentile(ms, 0.5), p99 = percentile(ms, 0.99);
  state.counters["frames"] = frames;
  state.counters["busiest_scene"] = busiest->first;
  state.counters["most_actors"] = static_cast<double>(busiest->second.mostActors);
  state.counters["median_of_budget"] = median / FRAME_BUDGET_MS;
  state.counters["p99_of_budget"] = p99 / FRAME_BUDGET_MS;
  state.counters["peak_MB"] = peakMegabytes();
  const auto dearest = std::max_element(switchFrames.begin(), switchFrames.end(),
                                        [](const auto& a, const auto& b) { return a.second < b.second; });
  const double dearestSwitch = dearest == switchFrames.end() ? 0 : dearest->second;
  state.counters["dearest_switch_of_budget"] = dearestSwitch / FRAME_BUDGET_MS;
  std::printf(
      "busiest level: scene %d, %zu actors at most, %zu frames: median frame %.2f ms (%.3f of the %.1f ms budget), "
      "99th percentile %.2f ms (%.3f of it); the whole play, %d frames, peak memory %.1f MB\n",
      busiest->first, busiest->second.mostActors, ms.size(), median, median / FRAME_BUDGET_MS, FRAME_BUDGET_MS, p99,
      p99 / FRAME_BUDGET_MS, frames, peakMegabytes());
  std::printf("the dearest frame that switched scenes: %.2f ms (%.3f of the budget), into scene %d\n", dearestSwitch,
              dearestSwitch / FRAME_BUDGET_MS, dearest == switchFrames.end() ? -1 : dearest->first);
  std::printf("the frame of each switch (scene: ms):");
  for (const auto& [scene, ms] : switchFrames) std::printf(" %d: %.1f", scene, ms);
  std::printf("\n");
  std::printf("resident memory as each scene came (scene: MB):");
  for (const auto& [scene, mb] : residentByScene) std::printf(" %d: %.0f", scene, mb);
  std::printf("\n");
}

}  // namespace

BENCHMARK(BM_WholeGamePlay)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) { game_bench::runAndExit(argc, argv); }
