// Small scene files for the scene tests: a scene record written with the
// project's record writer (on top of the small game of GameDataFixture.h)
// and tile files built byte by byte.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "com/quorvel/io/GameDataFixture.h"
#include "com/quorvel/models/Scene.h"

namespace testing_support {

// A scene record of 128 by 64 pixels in 32-pixel tiles (4 by 2 cells) with
// no event snippet; `fill` adds what a test needs. Records that go into
// dynamic lists must be made before any list is created.
inline Bytes sceneFile(const std::function<void(::vrk::io::VrkWriter&, VrkScene&)>& fill = {}) {
  ::vrk::io::VrkWriter out(Typedefs::get());
  auto scene = std::make_shared<VrkScene>(&out);
  scene->allocateNew();
  scene->setWidth(128), scene->setHeight(64), scene->setTileWidth(32), scene->setTileHeight(32);
  scene->setEventSnippetID(-1);
  if (fill) fill(out, *scene);
  out.setRoot(runtime::Dynamic(scene));
  return out.finish();
}

template <class Layer>
std::shared_ptr<Layer> layerRecord(::vrk::io::VrkWriter& out, int32_t id, const std::string& name, int32_t order,
                                   int32_t opacity = 100, const std::string& blend = "normal") {
  auto r = std::make_shared<Layer>(&out);
  r->allocateNew();
  r->setId(id), r->setName(name), r->setOrder(order), r->setOpacity(opacity), r->setBlendmode(blend);
  r->setScrollFactorX(1), r->setScrollFactorY(0.5);
  return r;
}

inline void writeLayers(VrkScene& scene, const std::vector<runtime::Dynamic>& records) {
  auto& list = scene.createLayers(int32_t(records.size()));
  for (const auto& r : records) list.writeObject(r);
}

// A tile file: the sizes of the records, then the records.
struct TileFile {
  struct Run {
    int16_t autotile, tileset, tile, length;
  };
  std::vector<std::vector<uint8_t>> records;

  static void put32(std::vector<uint8_t>& out, int32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(uint32_t(v) >> shift));
  }
  static void put16(std::vector<uint8_t>& out, int16_t v) {
    out.push_back(uint8_t(uint16_t(v) >> 8));
    out.push_back(uint8_t(v));
  }
  // A record of the layer's runs; `extra` odd bytes follow the runs.
  TileFile& layer(int32_t id, const std::vector<Run>& runs, size_t extra = 0) {
    std::vector<uint8_t> r;
    put32(r, id);
    put32(r, 0);
    for (const auto& run : runs)
      put16(r, run.autotile), put16(r, run.tileset), put16(r, run.tile), put16(r, run.length);
    r.insert(r.end(), extra, 0xAB);
    records.push_back(std::move(r));
    return *this;
  }
  Bytes bytes() const {
    Bytes out;
    for (const auto& r : records) put32(out, int32_t(r.size()));
    for (const auto& r : records) out.insert(out.end(), r.begin(), r.end());
    return out;
  }
};

// The small game with physics on, and scene 5 served from `files`.
class SceneTest : public GameDataTest {
 protected:
  static constexpr int32_t ID = 5;
  static constexpr const char* RECORDS = "assets/data/scene-5.vrk";
  static constexpr const char* TILES = "assets/data/scene-5.scn";

  // A scene 5 with its files set to these bytes (no tile file when empty).
  std::shared_ptr<quorvel::models::Scene> served(const Bytes& records, const Bytes& tiles = {}) {
    game.files[RECORDS] = records;
    if (tiles.empty())
      game.files.erase(TILES);
    else
      game.files[TILES] = tiles;
    return std::make_shared<quorvel::models::Scene>(ID, "Level");
  }
  std::shared_ptr<quorvel::models::Scene> loaded(const Bytes& records, const Bytes& tiles = {}) {
    auto scene = served(records, tiles);
    scene->load();
    return scene;
  }
};

}  // namespace testing_support
