// One redraw of a tile layer, as the engine's draw pass makes it when the
// camera moves: every display tile removed, then one placed per visible
// non-empty cell. Screens of 60 × 40 and 116 × 75 visible cells (2,400 and
// 8,700 tiles) of 16-pixel tiles from one sheet, every cell a different
// tile from its left neighbour. The goal is a redraw linear in the visible
// tiles, 8,700 of them within 1 ms, allocating nothing per tile: the
// allocations of one redraw are counted.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "com/quorvel/models/scene/LayerScreen.h"
#include "com/quorvel/models/scene/Tile.h"
#include "com/quorvel/models/scene/TileLayer.h"
#include "com/quorvel/models/scene/Tileset.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "kit/display/BitmapData.h"

namespace {

std::atomic<long> allocations{0};

}  // namespace

// Every allocation of the program is counted; the redraw's share is read
// around one call.
void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// GCC sees the program's operator new inlined where it frees and takes the
// pair for a mismatch; the new above allocates with malloc, so free is right.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace quorvel;
using models::scene::Tile;
using models::scene::TileLayer;
using models::scene::Tileset;

constexpr int TILE = 16;
constexpr int SHEET_SIDE = 4;  // 4 × 4 tiles in the sheet

struct Layer {
  // A screen that shows `cols` × `rows` cells (two more each way than it
  // spans), over a scene twice that size each way.
  Layer(int cols, int rows) {
    settings::EngineSettings::s.SCALE = 1;
    screen.screenWidth = (cols - 2) * TILE;
    screen.screenHeight = (rows - 2) * TILE;
    screen.sceneWidth = 2 * cols * TILE;
    screen.sceneHeight = 2 * rows * TILE;
    models::scene::LayerScreen::shown = &screen;
    tileset = std::make_shared<Tileset>(1, 0, "Bench", SHEET_SIDE, SHEET_SIDE, TILE, TILE, false,
                                        std::vector<std::shared_ptr<Tile>>{});
    for (int id = 0; id < SHEET_SIDE * SHEET_SIDE; ++id) {
      auto tile =
          std::make_shared<Tile>(id, -1, "", id, std::vector<int32_t>{100}, nullptr, nullptr, std::weak_ptr<Tileset>());
      tile->parent = tileset;
      tileset->tiles.push_back(tile);
    }
    tileset->pixels = std::make_shared<kit::BitmapData>(SHEET_SIDE * TILE, SHEET_SIDE * TILE, true, 0xFF336699u);
    tileset->setupFLTileset();
    layer = std::make_shared<TileLayer>(0, TILE, TILE, 2 * cols, 2 * rows);
    for (int r = 0; r < 2 * rows; ++r)
      for (int c = 0; c < 2 * cols; ++c)
        layer->setTileAt(r, c, tileset->tiles[size_t((r * 7 + c) % (SHEET_SIDE * SHEET_SIDE))], false);
  }
  ~Layer() {
    models::scene::LayerScreen::shown = nullptr;
    TileLayer::resetStatics();
  }
  // The camera steps one tile right and back, as a scrolling level does.
  void redraw(int frame) { layer->draw((frame & 1) * TILE, 0); }
  int placed() const {
    int n = 0;
    for (const auto& [sheet, map] : layer->tilemaps) n += map->numTiles();
    return n;
  }

  settings::ScreenStatics screen{};
  std::shared_ptr<Tileset> tileset;
  std::shared_ptr<TileLayer> layer;
};

void BM_TileRedraw(benchmark::State& state) {
  const int cols = int(state.range(0)), rows = int(state.range(1));
  Layer scene(cols, rows);
  int frame = 0;
  scene.redraw(frame++);  // the first draw makes the tilemap and the display tiles
  const long before = allocations.load();
  scene.redraw(frame++);
  const long perRedraw = allocations.load() - before;
  for (auto _ : state) scene.redraw(frame++);
  state.counters["tiles"] = scene.placed();
  state.counters["allocations"] = double(perRedraw);
}

BENCHMARK(BM_TileRedraw)->Args({60, 40})->Args({116, 75})->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace

BENCHMARK_MAIN();
