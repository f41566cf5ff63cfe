// The memory of playing one scene again and again: the automatic player
// enters the bonus round 20 times in one process (the game started in it,
// then switched back into it), plays each entry for ten seconds of game
// time with every frame drawn, and the resident memory at the end of each
// entry is compared with that at the end of the first.
//
// Printed: each entry's resident memory and the largest rise over the
// first (goal: within 2 MB; a scene that leaves something behind grows it
// entry by entry). Run it by hand from the build's game folder, where it
// is built: one game per process, so one iteration.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "GameBench.h"
#include "com/quorvel/api/ScriptScenes.h"
#include "play/support/AutoPlayer.h"
#include "play/support/GameRun.h"
#include "play/support/GameView.h"

namespace {

constexpr int BONUS_ROUND = 56, ENTRIES = 20;
constexpr int FRAMES_PER_ENTRY = 10 * 65;
// Far more frames than a switch takes to show the scene.
constexpr int MOST_FRAMES_TO_ARRIVE = 10 * 65;

void BM_BonusRoundEntries(benchmark::State& state) {
  std::vector<double> resident;
  for (auto _ : state) {
    const auto saves = std::filesystem::temp_directory_path() / "helix-bench-bonus-entries";
    std::filesystem::create_directories(saves);
    {
      play::PlaySetup setup;
      setup.firstScene = BONUS_ROUND;
      setup.randomSeed = 46;
      play::GameRun run(setup, play::RunPlaces{"", saves.string(), nullptr, [](const std::string& fault) {
                                                 std::fprintf(stderr, "fault: %s\n", fault.c_str());
                                               }});
      play::AutoPlayer player(run);
      int frame = 0;
      auto advance = [&] {
        // The game time of frame n is n / 65 s, to the millisecond.
        run.frame((frame + 1) * 1000 / 65 - frame * 1000 / 65, true);
        // The driver finishes each frame, as on a screen, before the next
        // is asked for: queued frames would hold memory of their own.
        glFinish();
        ++frame;
      };
      for (int entry = 0; entry < ENTRIES; ++entry) {
        if (entry > 0) quorvel::api::ScriptScenes::switchScene(BONUS_ROUND);
        for (int waited = 0; waited < MOST_FRAMES_TO_ARRIVE; ++waited) {
          advance();
          if (play::view::sceneId() == BONUS_ROUND && !play::view::transitioning()) break;
        }
        if (play::view::sceneId() != BONUS_ROUND) {
          state.SkipWithError("the bonus round did not come");
          break;
        }
        for (int played = 0; played < FRAMES_PER_ENTRY; ++played) {
          player.act();
          advance();
        }
        resident.push_back(game_bench::residentMegabytes());
      }
    }
    std::filesystem::remove_all(saves);
  }
  if (resident.empty()) return;
  double rise = 0;
  std::printf("resident memory after each entry of the bonus round (MB):");
  for (double mb : resident) {
    std::printf(" %.1f", mb);
    rise = std::max(rise, mb - resident.front());
  }
  std::printf("\n%zu entries: the largest rise over the first is %.1f MB (goal: within 2 MB)\n", resident.size(), rise);
  state.counters["entries"] = static_cast<double>(resident.size());
  state.counters["first_MB"] = resident.front();
  state.counters["rise_MB"] = rise;
}

}  // namespace

BENCHMARK(BM_BonusRoundEntries)->Iterations(1)->Unit(benchmark::kSecond);

int main(int argc, char** argv) { game_bench::runAndExit(argc, argv); }
