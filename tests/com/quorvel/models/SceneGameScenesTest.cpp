// Every scene of the game, as the content build writes it, loads through
// Scene.load, and what it holds matches the scene's content file: its
// size, background, layers, placed actors, regions, behaviours and atlases.
#include <gtest/gtest.h>

#include <box2d/b2_shape.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "com/quorvel/io/Data.h"
#include "com/quorvel/models/BuiltGameFixture.h"
#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/Scene.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/background/ColorBackground.h"
#include "com/quorvel/models/scene/ActorInstance.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/models/scene/RegionDef.h"
#include "com/quorvel/models/scene/TileLayer.h"
#include "com/quorvel/models/scene/layers/BackgroundLayer.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::io::Data;
using quorvel::settings::EngineSettings;
using quorvel::models::GameModel;
using quorvel::models::Scene;
using Json = nlohmann::json;

// Walks every content file against the scene the game model made from the built files.
// GameModel::get() and loadScenes() come first, because the scenes looked up by identifier are the
// model's own objects.
class GameScenes : public testing_support::BuiltGameTest {
 protected:
  // Skips the first character and reads the rest as hexadecimal, so "#112233" gives 0x112233.
  // Going through an unsigned value lets eight digits with the top bit set, such as "#FF112233",
  // become a negative int32_t instead of throwing.
  static int32_t colour(const Json& text) {
    return int32_t(std::stoul(text.get<std::string>().substr(1), nullptr, 16));
  }

  // As a member it exists before the test body runs, so the check on the last line of the test
  // covers the loading of all the scenes.
  testing_support::TraceCapture traces;
};

// The match is checked both ways: each content file must have a scene in the model, and the count
// at the end fails if the model holds a scene without a content file.
TEST_F(GameScenes, EverySceneLoadsWithWhatItsContentFileHolds) {
  auto model = GameModel::get();
  model->loadScenes();
  const auto folder = std::filesystem::path(HELIX_SOURCE_DIR) / "content" / "scenes";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const Json content = Json::parse(std::ifstream(entry.path()));
    const int32_t id = content["id"];
    SCOPED_TRACE(entry.path().filename().string());
    ++files;
    // An ASSERT leaves the whole test, not just this turn of the loop, so the files after a
    // failing one are not looked at.
    ASSERT_TRUE(model->scenes.count(id));
    auto& scene = *model->scenes.at(id);
    EXPECT_EQ(scene.name, content["name"].get<std::string>());
    ASSERT_NO_THROW(scene.load());

    EXPECT_EQ(scene.sceneWidth, content["width"].get<int32_t>());
    EXPECT_EQ(scene.sceneHeight, content["height"].get<int32_t>());
    EXPECT_EQ(scene.tileWidth, content["tileWidth"].get<int32_t>());
    EXPECT_EQ(scene.tileHeight, content["tileHeight"].get<int32_t>());
    // Whole cells only, since the division drops a remainder: 128 by 64 with tiles of 32 gives 4
    // columns and 2 rows.
    const int32_t cols = scene.sceneWidth / scene.tileWidth, rows = scene.sceneHeight / scene.tileHeight;

    // Layers: a colour record becomes the background, the others layers.
    std::set<int32_t> layerIDs;
    for (const auto& layer : content["layers"]) {
      const std::string kind = layer["record"];
      if (kind == "VrkColorBackground") {
        auto bg = std::dynamic_pointer_cast<quorvel::models::background::ColorBackground>(scene.colorBackground);
        ASSERT_TRUE(bg);
        EXPECT_EQ(bg->bgColor, colour(layer["color"]));
        // Leaving here keeps the colour record's identifier out of layerIDs, which would otherwise
        // make the count of layers below one too high.
        continue;
      }
      const int32_t layerID = layer["id"];
      layerIDs.insert(layerID);
      ASSERT_TRUE(scene.layers->count(layerID)) << layerID;
      const auto& made = *scene.layers->at(layerID);
      EXPECT_EQ(made.layerName, layer["name"].get<std::string>());
      EXPECT_EQ(made.order, layer["order"].get<int32_t>());
      // The content file holds a percentage and the scene a fraction: 50 becomes 0.5. Dividing by
      // 100.0 keeps the fraction that a whole-number division would lose.
      EXPECT_DOUBLE_EQ(made.opacity, layer["opacity"].get<int32_t>() / 100.0);
      EXPECT_DOUBLE_EQ(made.scrollFactorX, layer["scrollFactorX"].get<double>());
      // Every kind of record other than the colour and the interactive one is expected to be an
      // image background, so a new kind of layer in the content needs a branch of its own here.
      if (kind == "VrkInteractiveLayer") {
        auto interactive = dynamic_cast<const quorvel::models::scene::Layer*>(&made);
        ASSERT_TRUE(interactive && interactive->tiles);
        EXPECT_EQ(interactive->tiles->numCols, cols);
        EXPECT_EQ(interactive->tiles->numRows, rows);
        // The game places no tiles.
        EXPECT_FALSE(interactive->tiles->getTileAt(0, 0));
      } else {
        auto background = dynamic_cast<const quorvel::models::scene::layers::BackgroundLayer*>(&made);
        ASSERT_TRUE(background);
        EXPECT_EQ(background->resourceID, layer["resourceID"].get<int32_t>());
      }
    }
    // Each identifier in the set was found above, so equal sizes prove that the scene has no layer
    // beyond those in the content file.
    EXPECT_EQ(scene.layers->size(), layerIDs.size());

    // Placed actors, the later of two with one element identifier kept.
    std::map<int32_t, Json> placed;
    // Assigning by identifier overwrites: of two records with aid 4 the second stays and counts
    // once, which is why the size is compared with this map and not with the list.
    for (const auto& a : content["actorInstances"]) placed[a["aid"].get<int32_t>()] = a;
    ASSERT_EQ(scene.actors->size(), placed.size());
    for (const auto& [aid, a] : placed) {
      SCOPED_TRACE("actor " + std::to_string(aid));
      ASSERT_TRUE(scene.actors->count(aid));
      const auto& instance = *scene.actors->at(aid);
      EXPECT_EQ(instance.actorID, a["id"].get<int32_t>());
      ASSERT_TRUE(instance.actorType);
      // The group is not compared with the content file; the instance must agree with its actor
      // type, whatever group that names.
      EXPECT_EQ(instance.groupID, instance.actorType->groupID);
      EXPECT_EQ(instance.x, a["x"].get<int32_t>());
      EXPECT_EQ(instance.y, a["y"].get<int32_t>());
      EXPECT_EQ(instance.layerID, a["z"].get<int32_t>());
      EXPECT_TRUE(layerIDs.count(instance.layerID));
      // The cast drops the fraction towards zero, so 90.7 is expected as 90 and -0.5 as 0.
      EXPECT_EQ(instance.angle, int32_t(a["angle"].get<double>()));
      // A zero on either axis resets the scale: a record of 2 by 0 is expected to give a scaleX of
      // 1.0, not 2.
      const bool zero = a["scaleX"].get<double>() == 0 || a["scaleY"].get<double>() == 0;
      EXPECT_DOUBLE_EQ(instance.scaleX, zero ? 1.0 : a["scaleX"].get<double>());
      EXPECT_EQ(instance.isCustomized, a.value("customized", false));
    }

    // Regions: circles about their boxes' corners, radius in physics units.
    const Json regions = content.value("regions", Json::array());
    // Unlike the actors, regions are counted straight from the list, so two regions with one
    // identifier in a content file would fail here.
    ASSERT_EQ(scene.regions->size(), regions.size());
    for (const auto& r : regions) {
      const int32_t regionID = r["id"];
      ASSERT_TRUE(scene.regions->count(regionID));
      const auto& region = *scene.regions->at(regionID);
      EXPECT_EQ(region.name, r["name"].get<std::string>());
      EXPECT_DOUBLE_EQ(region.x, r["x"].get<double>());
      EXPECT_DOUBLE_EQ(region.y, r["y"].get<double>());
      ASSERT_TRUE(r["shape"].contains("circle"));
      ASSERT_EQ(region.shapes.size(), 1u);
      // A radius of 45 in the content is expected as 4.5. The division is done in double and
      // narrowed afterwards, because the library's shape holds a float.
      EXPECT_FLOAT_EQ(region.shape->m_radius, float(r["shape"]["circle"]["radius"].get<double>() / 10));
    }
    EXPECT_TRUE(scene.joints->empty());
    EXPECT_TRUE(scene.terrainRegions->empty());
    EXPECT_TRUE(scene.wireframes->empty());
    EXPECT_TRUE(scene.animatedTiles->empty());

    // A missing key counts as -1, which means no event snippet. Zero is a real identifier, hence
    // the comparison with -1 rather than a test for zero.
    const int32_t event = content.value("eventSnippetID", -1);
    if (event > -1) {
      EXPECT_FALSE(scene.behaviorValues.get(std::to_string(event)).isNull());
    }
    EXPECT_EQ(scene.retainsAtlases, content.value("retainAtlases", false));
    // The scene's own atlases; the atlas for all scenes is never listed.
    EXPECT_EQ(scene.atlases, content.value("atlasMembers", std::vector<int32_t>{}));
    // The model keeps the scene after this turn of the loop, so without unloading the tables of
    // all scenes would pile up in memory.
    scene.unload();
  }
  EXPECT_EQ(size_t(files), model->scenes.size());
  EXPECT_FALSE(traces.contains("doesn't exist"));
}

}  // namespace
