// What the benchmarks that run the whole game share: the game started the
// way a player starts it (start-up, then the title), seeded, its saved data
// in a folder of its own that is gone afterwards, and a main that ends the
// process once the figures are printed; the process's resident memory.
//
// Depends on: the play harness's game run, Google Benchmark. Does not: step
// or draw the game.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "play/support/GameRun.h"

namespace game_bench {

constexpr int START_UP = 44, TITLE = 57;

// The resident set now (the second field of statm, in pages).
inline double residentMegabytes() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The game, showing the title; saved data under the temporary folder `name`;
// `configPatch` changes its configuration as PlaySetup's does.
class SeededGame {
 public:
  explicit SeededGame(const std::string& name, const std::string& configPatch = "")
      : saves_(std::filesystem::temp_directory_path() / name) {
    std::filesystem::create_directories(saves_);
    play::PlaySetup setup;
    setup.configPatch = configPatch;
    setup.firstScene = START_UP;
    setup.arriveAt = TITLE;
    setup.randomSeed = 46;
    run_ = std::make_unique<play::GameRun>(
        setup, play::RunPlaces{"", saves_.string(), nullptr,
                               [](const std::string& fault) { std::fprintf(stderr, "fault: %s\n", fault.c_str()); }});
  }
  ~SeededGame() {
    run_.reset();
    std::filesystem::remove_all(saves_);
  }
  SeededGame(const SeededGame&) = delete;
  SeededGame& operator=(const SeededGame&) = delete;

  play::GameRun& run() { return *run_; }

 private:
  std::filesystem::path saves_;
  std::unique_ptr<play::GameRun> run_;
};

// Runs the benchmarks, then ends the process: the game lives in the
// application's statics until the process ends, and their exit handlers
// would run after the GL driver's own.
[[noreturn]] inline void runAndExit(int argc, char** argv) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("ALSOFT_DRIVERS", "null", 0);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  std::fflush(stdout);
  std::_Exit(0);
}

}  // namespace game_bench
