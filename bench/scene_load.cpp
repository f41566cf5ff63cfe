// Loading each of the game's scenes against walking the same files' bytes.
//
// For every scene of the built game (its record file and tile file held in
// memory, so no disk is timed) two benchmarks run: Scene.load (the records,
// the tile file, the layers and the definitions, the game data's resources
// already built by a first load) and a walk of the same bytes (the reader
// opening the record file and visiting every value it leads to, and one
// pass over the tile file's words). After the runs, for each scene, walk
// and load rounds are interleaved and the median of each round's own ratio
// is printed, so that a host loaded by other work shows about the same
// figure as an idle one; the largest scene (by record file) is named.
#include <benchmark/benchmark.h>

#include "BenchTiming.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "com/quorvel/io/Data.h"
#include "com/quorvel/io/DataSeam.h"
#include "com/quorvel/io/vrk/Records.h"
#include "com/quorvel/io/vrk/Typedefs.h"
#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/Scene.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "kit/assets/AssetLibrary.h"
#include "runtime/Trace.h"
#include "vrk/io/VrkReader.h"
#include "vrk/io/VrkWalker.h"

namespace {

using quorvel::io::Data;
using quorvel::models::GameModel;
using quorvel::models::Scene;

// The built game's folder, given by the build.
std::string gameDir() { return HELIX_GAME_DIR; }

std::map<std::string, Data::Bytes>& files() {
  static std::map<std::string, Data::Bytes> read;
  return read;
}

const Data::Bytes& file(const std::string& name) {
  auto& all = files();
  auto at = all.find(name);
  if (at != all.end()) return at->second;
  std::ifstream in(gameDir() + "/" + name, std::ios::binary);
  return all[name] = Data::Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void setUpGame() {
  quorvel::io::vrk::Typedefs::get();
  Data::fileSource = [](const std::string& name) { return file(name); };
  quorvel::io::DataSeam::install();
  kit::Assets::registerLibrary("default",
                               kit::AssetLibrary::fromManifest(gameDir() + "/manifest/default.json", gameDir() + "/"));
  quorvel::settings::EngineSettings::s.IMG_BASE = "1x";
  runtime::silenceTrace();
  GameModel::get()->loadScenes();
}

std::shared_ptr<Scene> sceneOf(int32_t id) { return GameModel::get()->scenes.at(id); }

void loadOnce(Scene& scene) {
  scene.load();
  benchmark::DoNotOptimize(scene.layers.get());
  scene.unload();
}

int64_t walkOnce(const Scene& scene) {
  vrk::io::VrkReader reader(quorvel::io::vrk::Typedefs::get(), false, true);
  reader.readData(file(scene.recordFile()));
  const auto totals = vrk::io::VrkWalker(reader).walkRoot();
  int64_t sum = totals.values + totals.records + totals.stringBytes;
  const auto& tiles = file(scene.tileFile());
  for (size_t i = 0; i + 1 < tiles.size(); i += 2) sum += int16_t(tiles[i] << 8 | tiles[i + 1]);
  return sum;
}

void BM_LoadScene(benchmark::State& state) {
  auto scene = sceneOf(int32_t(state.range(0)));
  loadOnce(*scene);  // builds the game data's resources the scene names
  for (auto _ : state) loadOnce(*scene);
  state.SetBytesProcessed(int64_t(state.iterations()) *
                          int64_t(file(scene->recordFile()).size() + file(scene->tileFile()).size()));
}

void BM_WalkSceneBytes(benchmark::State& state) {
  auto scene = sceneOf(int32_t(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(walkOnce(*scene));
  state.SetBytesProcessed(int64_t(state.iterations()) *
                          int64_t(file(scene->recordFile()).size() + file(scene->tileFile()).size()));
}

using bench_timing::median;
using bench_timing::timed;

}  // namespace

int main(int argc, char** argv) {
  setUpGame();
  std::vector<int32_t> ids;
  for (const auto& [id, scene] : GameModel::get()->scenes) ids.push_back(id);
  for (int32_t id : ids) {
    benchmark::RegisterBenchmark("BM_LoadScene", BM_LoadScene)->Arg(id)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_WalkSceneBytes", BM_WalkSceneBytes)->Arg(id)->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();

  // Rounds of one load and one walk back to back: a burst of other work
  // slows both of a round alike, so the round's ratio holds.
  int32_t largest = ids.empty() ? -1 : ids.front();
  for (int32_t id : ids)
    if (file(sceneOf(id)->recordFile()).size() > file(sceneOf(largest)->recordFile()).size()) largest = id;
  const int rounds = 41;
  std::printf("%-8s %10s %10s %12s %12s %8s\n", "scene", "vrk bytes", "scn bytes", "load (us)", "walk (us)", "ratio");
  for (int32_t id : ids) {
    auto scene = sceneOf(id);
    loadOnce(*scene), walkOnce(*scene);
    std::vector<double> loads, walks, ratios;
    for (int i = 0; i < rounds; ++i) {
      const double l = timed([&] { loadOnce(*scene); });
      const double w = timed([&] { benchmark::DoNotOptimize(walkOnce(*scene)); });
      loads.push_back(l), walks.push_back(w), ratios.push_back(l / w);
    }
    std::printf("%-8d %10zu %10zu %12.1f %12.1f %8.2f%s\n", id, file(scene->recordFile()).size(),
                file(scene->tileFile()).size(), median(loads) * 1e6, median(walks) * 1e6, median(ratios),
                id == largest ? "  (largest)" : "");
  }
  benchmark::Shutdown();
  return 0;
}
