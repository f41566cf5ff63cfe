// The scene tile file fuzz target's input and what it does with one,
// shared with the test that replays its seed corpus. An input is a 4-byte
// big-endian layer count (the scene record's depth), the scene's width and
// height (16-bit big-endian each) and its tile width and height (one byte
// each, signed), then the tile file's bytes. Each input is read into tile
// layers of a scene over a small game of one tileset, 20, whose tiles are
// 0 (no collision), 1 (collision 0), 3 (three frames) and 4 (naming an
// autotile format the game does not have);
// there is no tile 2.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "com/quorvel/io/Data.h"
#include "com/quorvel/io/SceneReader.h"
#include "com/quorvel/io/vrk/Records.h"
#include "com/quorvel/io/vrk/Typedefs.h"
#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/Scene.h"
#include "runtime/Error.h"
#include "vrk/io/VrkLists.h"
#include "vrk/io/VrkWriter.h"

namespace fuzz {

constexpr size_t SCN_INPUT_HEAD = 10;

inline std::vector<uint8_t> scnInput(int32_t depth, int16_t width, int16_t height, int8_t tileWidth, int8_t tileHeight,
                                     const std::vector<uint8_t>& file) {
  std::vector<uint8_t> out;
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(uint32_t(depth) >> shift));
  for (int16_t v : {width, height}) out.push_back(uint8_t(uint16_t(v) >> 8)), out.push_back(uint8_t(v));
  out.push_back(uint8_t(tileWidth)), out.push_back(uint8_t(tileHeight));
  out.insert(out.end(), file.begin(), file.end());
  return out;
}

// The four data files of the small game.
inline std::map<std::string, std::vector<uint8_t>> scnGameFiles() {
  using namespace quorvel::io::vrk;
  Typedefs::get();
  std::map<std::string, std::vector<uint8_t>> files;
  auto empty = [](auto&& fill) {
    ::vrk::io::VrkWriter out(Typedefs::get());
    fill(out);
    return out.finish();
  };
  files[quorvel::io::Data::GAME_FILE] = empty([](::vrk::io::VrkWriter& out) {
    auto game = std::make_shared<VrkGame>(&out);
    game->allocateNew();
    out.setRoot(runtime::Dynamic(game));
  });
  files[quorvel::io::Data::SCENES_FILE] = empty([](::vrk::io::VrkWriter& out) { out.setRoot(runtime::Dynamic()); });
  files[quorvel::io::Data::BEHAVIORS_FILE] = empty([](::vrk::io::VrkWriter& out) { out.setRoot(runtime::Dynamic()); });
  files[quorvel::io::Data::RESOURCES_FILE] = empty([](::vrk::io::VrkWriter& out) {
    auto tileset = std::make_shared<VrkTileset>(&out);
    tileset->allocateNew();
    tileset->setId(20), tileset->setName("Ground"), tileset->setAtlasID(9), tileset->setAcross(4);
    tileset->setDown(2), tileset->setTileWidth(8), tileset->setTileHeight(8);
    struct TileData {
      int32_t id, collision, autotile;
      std::vector<int32_t> durations;
    };
    const TileData tiles[] = {{0, -1, -1, {100}}, {1, 0, -1, {100}}, {3, 2, -1, {100, 50, 70}}, {4, -1, 0, {100}}};
    auto& list = tileset->createTiles(4);
    for (const auto& t : tiles) {
      auto& tile = list.next();
      tile.setId(t.id), tile.setCollision(t.collision), tile.setAutotile(t.autotile), tile.setFrames(t.id);
      auto& durations = tile.createDurations(int32_t(t.durations.size()));
      for (int32_t d : t.durations) durations.writeInt(d);
    }
    auto resources = std::make_shared<::vrk::io::VrkDynamicList>(&out);
    resources->allocateNew(1);
    resources->writeObject(runtime::Dynamic(tileset));
    out.setRoot(runtime::Dynamic(resources));
  });
  return files;
}

// Reads one input; a text error is the expected outcome of a broken file
// and goes to `refused`. Anything else (a crash, a sanitizer report,
// another exception) is a finding.
inline size_t readScnInput(const uint8_t* data, size_t size, const std::function<void(const std::string&)>& refused) {
  static const auto files = scnGameFiles();
  if (size < SCN_INPUT_HEAD) return 0;
  auto saved = quorvel::io::Data::fileSource;
  quorvel::io::Data::fileSource = [](const std::string& name) {
    auto at = files.find(name);
    return at == files.end() ? std::vector<uint8_t>() : at->second;
  };
  const int32_t depth = int32_t(uint32_t(data[0]) << 24 | uint32_t(data[1]) << 16 | uint32_t(data[2]) << 8 | data[3]);
  quorvel::models::Scene scene(5, "Fuzz");
  scene.sceneWidth = int16_t(uint16_t(data[4] << 8 | data[5]));
  scene.sceneHeight = int16_t(uint16_t(data[6] << 8 | data[7]));
  scene.tileWidth = int8_t(data[8]);
  scene.tileHeight = int8_t(data[9]);
  size_t layers = 0;
  try {
    auto table = quorvel::io::SceneReader(scene).readRawLayers(data + SCN_INPUT_HEAD, size - SCN_INPUT_HEAD, depth,
                                                               "scene-5.scn");
    layers = table->size();
  } catch (const runtime::Error& e) {
    if (!e.isText()) throw;
    refused(e.value().toString());
  }
  quorvel::io::Data::fileSource = saved;
  return layers;
}

}  // namespace fuzz
