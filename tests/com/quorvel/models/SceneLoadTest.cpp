// Loading a scene from its record file and tile file: the tables it
// fills, its layers and backgrounds, its atlases, unloading, and files that
// are missing, truncated or inconsistent (nothing is published, the error
// names the file).
#include <gtest/gtest.h>

#include "SceneFiles.h"
#include "com/quorvel/models/ModelsStartup.h"
#include "com/quorvel/models/background/ColorBackground.h"
#include "com/quorvel/models/background/GradientBackground.h"
#include "com/quorvel/models/behaviors/BehaviorInstance.h"
#include "com/quorvel/models/scene/ActorInstance.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/models/scene/Tile.h"
#include "com/quorvel/models/scene/TileLayer.h"
#include "com/quorvel/models/scene/layers/BackgroundLayer.h"
#include "runtime/Class.h"
#include "support/ErrorText.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::models::Scene;
using quorvel::models::background::ColorBackground;
using quorvel::models::background::GradientBackground;
using quorvel::models::scene::Layer;
using quorvel::models::scene::layers::BackgroundLayer;
using testing_support::Bytes;
using testing_support::layerRecord;
using testing_support::sceneFile;
using testing_support::TileFile;
using testing_support::writeLayers;
using namespace quorvel::io::vrk;
using Writer = ::vrk::io::VrkWriter;

// The tests use loaded() where the load should succeed; served() hands back a scene that is not
// loaded yet, for the test that has to catch the error of load() itself.
class SceneLoad : public testing_support::SceneTest {};

// The snippet list of each case holds only behaviour 3. The event's behaviour is added by loading,
// under its own number as text: 8 gives the keys "3" and "8", 0 gives "3" and "0", and -1 adds
// nothing.
TEST_F(SceneLoad, TheEventSnippetJoinsTheSceneBehavioursUnlessItIsMinusOne) {
  struct Case {
    int32_t snippet;
    std::vector<std::string> keys;
  };
  for (const Case& c : {Case{-1, {"3"}}, Case{0, {"3", "0"}}, Case{8, {"3", "8"}}}) {
    SCOPED_TRACE(c.snippet);
    auto scene = loaded(sceneFile([&](Writer&, VrkScene& s) {
      s.setEventSnippetID(c.snippet);
      auto& snippets = s.createSnippets(1);
      auto& walker = snippets.next();
      walker.setEnabled(true), walker.setId(3);
      walker.createProperties(0);
    }));
    std::vector<std::string> keys;
    // The keys are gathered in the order of the table and compared as a list, so the test also
    // fixes that the event comes after the scene's own behaviours.
    for (const auto& [key, value] : scene->behaviorValues.asStringMap().items) keys.push_back(key);
    EXPECT_EQ(keys, c.keys);
    if (c.snippet > -1) {
      auto event =
          scene->behaviorValues.get(std::to_string(c.snippet)).as<quorvel::models::behaviors::BehaviorInstance>();
      ASSERT_TRUE(event);
      EXPECT_EQ(event->behaviorID, c.snippet);
      // The event has no record to take values from, yet its values must be an empty map, not
      // null.
      EXPECT_TRUE(event->values.asStringMap().items.empty());
    }
    // The scene's own event number is not written by loading.
    EXPECT_EQ(scene->eventID, 0);
  }
}

// A scene has one background, and each colour or gradient record replaces it. Here a colour
// follows a gradient; the second scene below turns that round, so neither kind is preferred over
// the other.
TEST_F(SceneLoad, TheLastColourRecordBecomesTheBackgroundAndNoLayer) {
  auto scene = loaded(sceneFile([](Writer& out, VrkScene& s) {
    auto first = std::make_shared<VrkColorBackground>(&out);
    first->allocateNew(), first->setColor(0x112233);
    auto gradient = std::make_shared<VrkGradientBackground>(&out);
    gradient->allocateNew(), gradient->setColor1(0x0000FF), gradient->setColor2(0x00FF00);
    auto last = std::make_shared<VrkColorBackground>(&out);
    last->allocateNew(), last->setColor(0x445566);
    auto front = layerRecord<VrkInteractiveLayer>(out, 3, "Front", 0);
    writeLayers(s,
                {runtime::Dynamic(first), runtime::Dynamic(front), runtime::Dynamic(gradient), runtime::Dynamic(last)});
  }));
  auto colour = std::dynamic_pointer_cast<ColorBackground>(scene->colorBackground);
  ASSERT_TRUE(colour);
  EXPECT_EQ(colour->bgColor, 0x445566);
  // Four records went in and only the interactive layer came out as a layer, although a background
  // record stood on either side of it.
  ASSERT_EQ(scene->layers->size(), 1u);
  EXPECT_TRUE(scene->layers->count(3));

  auto gradientLast = loaded(sceneFile([](Writer& out, VrkScene& s) {
    auto colour = std::make_shared<VrkColorBackground>(&out);
    colour->allocateNew(), colour->setColor(0x112233);
    auto gradient = std::make_shared<VrkGradientBackground>(&out);
    gradient->allocateNew(), gradient->setColor1(0x0000FF), gradient->setColor2(0x00FF00);
    writeLayers(s, {runtime::Dynamic(colour), runtime::Dynamic(gradient)});
  }));
  // The member colorBackground can hold either class in spite of its name, so code that uses it
  // has to check which one it got.
  EXPECT_TRUE(std::dynamic_pointer_cast<GradientBackground>(gradientLast->colorBackground));
  EXPECT_TRUE(gradientLast->layers->empty());
}

TEST_F(SceneLoad, LayersTakeTheirRecordsValuesAndTheirTileLayers) {
  auto scene = loaded(sceneFile([](Writer& out, VrkScene& s) {
                        // The depth counts the records of the tile file, two here, and not the
                        // four layer records of the scene.
                        s.setDepth(2);
                        // Opacity is a percentage in the record, so 50 is expected as 0.5 below.
                        // The blend mode is a text, and the next layer has one that matches no
                        // mode.
                        auto front = layerRecord<VrkInteractiveLayer>(out, 3, "Front", 0, 50, "add");
                        auto back = layerRecord<VrkInteractiveLayer>(out, 1, "Back", 1, 100, "no such mode");
                        auto plain = layerRecord<VrkLayer>(out, 6, "Plain", 2);
                        auto sky = layerRecord<VrkImageBackground>(out, 0, "Sky", 3, 20);
                        sky->setResourceID(14), sky->setCustomScroll(true);
                        writeLayers(s, {runtime::Dynamic(front), runtime::Dynamic(back), runtime::Dynamic(plain),
                                        runtime::Dynamic(sky)});
                      }),
                      // Tiles for layer 3, and for a layer 9 that no layer record names.
                      TileFile().layer(3, {{0, 20, 1, 2}}).layer(9, {{0, 20, 1, 8}}).bytes());
  // Layers 3, 1 and 0 remain. The plain record 6 makes no layer, and the tiles stored for layer 9
  // do not create one either.
  ASSERT_EQ(scene->layers->size(), 3u);

  auto front = std::dynamic_pointer_cast<Layer>(scene->layers->at(3));
  ASSERT_TRUE(front);
  EXPECT_EQ(front->layerName, "Front");
  EXPECT_EQ(front->order, 0);
  EXPECT_DOUBLE_EQ(front->opacity, 0.5);
  EXPECT_DOUBLE_EQ(front->scrollFactorX, 1.0);
  EXPECT_DOUBLE_EQ(front->scrollFactorY, 0.5);
  EXPECT_EQ(front->blendMode, kit::BlendMode::Add);
  ASSERT_TRUE(front->tiles);
  // The tile file knows layers only by number, so the tile layer's name has to come from the layer
  // record.
  EXPECT_EQ(front->tiles->name, "Front");
  // The run of two fills the first two cells of the top row. Finding a tile at (0, 1) therefore
  // shows that getTileAt takes the row first and the column second.
  EXPECT_TRUE(front->tiles->getTileAt(0, 1));

  // No tile data: an empty tile layer of the scene's 4 by 2 cells.
  auto back = std::dynamic_pointer_cast<Layer>(scene->layers->at(1));
  ASSERT_TRUE(back && back->tiles);
  // A blend mode that is not known falls back to the normal one, and the load does not fail.
  EXPECT_EQ(back->blendMode, kit::BlendMode::Normal);
  EXPECT_EQ(back->tiles->layerID, 1);
  EXPECT_EQ(back->tiles->numCols, 4);
  EXPECT_EQ(back->tiles->numRows, 2);
  EXPECT_FALSE(back->tiles->getTileAt(0, 0));

  auto sky = std::dynamic_pointer_cast<BackgroundLayer>(scene->layers->at(0));
  ASSERT_TRUE(sky);
  EXPECT_EQ(sky->resourceID, 14);
  EXPECT_TRUE(sky->customScroll);
  EXPECT_DOUBLE_EQ(sky->opacity, 0.2);
}

// The same three members are loaded twice, with and without retaining, so the flag alone accounts
// for the difference in the atlases asked for.
TEST_F(SceneLoad, TheSceneAsksOnlyForItsOwnAtlasesAndNoneWhenItRetainsThem) {
  // Atlas 1 is for all scenes, 2 is a level's, 77 does not exist.
  auto members = [](bool retain) {
    return sceneFile([retain](Writer&, VrkScene& s) {
      s.setRetainAtlases(retain);
      auto& list = s.createAtlasMembers(3);
      // The atlas that does not exist stands in the middle, so finding atlas 2 in the result shows
      // that the list is read on after it.
      list.writeInt(1), list.writeInt(77), list.writeInt(2);
    });
  };
  testing_support::TraceCapture traces;
  auto own = loaded(members(false));
  EXPECT_FALSE(own->retainsAtlases);
  EXPECT_EQ(own->atlases, std::vector<int32_t>{2});
  // An unknown atlas is reported by a trace only; the scene still loads.
  EXPECT_TRUE(traces.contains("no atlas 77"));
  auto retaining = loaded(members(true));
  EXPECT_TRUE(retaining->retainsAtlases);
  EXPECT_TRUE(retaining->atlases.empty());
}

// After unloading, the identifier, size and atlases stay, while the tables become null rather than
// empty. Code that may meet an unloaded scene has to test them before use.
TEST_F(SceneLoad, UnloadDropsTheTablesAndKeepsWhatTheEngineAsksLater) {
  const Bytes records = sceneFile([](Writer& out, VrkScene& s) {
    s.setDepth(2);
    auto& list = s.createAtlasMembers(1);
    list.writeInt(2);
    auto& actors = s.createActorInstances(1);
    auto& a = actors.next();
    a.setAid(1), a.setId(17), a.setScaleX(1), a.setScaleY(1);
    auto colour = std::make_shared<VrkColorBackground>(&out);
    colour->allocateNew();
    auto front = layerRecord<VrkInteractiveLayer>(out, 3, "Front", 0);
    auto back = layerRecord<VrkInteractiveLayer>(out, 1, "Back", 1);
    writeLayers(s, {runtime::Dynamic(colour), runtime::Dynamic(front), runtime::Dynamic(back)});
  });
  // The animated tile 3 in both layers.
  const Bytes tiles = TileFile().layer(3, {{0, 20, 3, 1}}).layer(1, {{0, 20, 3, 2}}).bytes();
  auto scene = loaded(records, tiles);
  // Holding the old table keeps it alive, so a new table cannot be given the same address and the
  // comparisons after the second load are meaningful.
  auto firstLayers = scene->layers;
  ASSERT_EQ(scene->animatedTiles->size(), 1u);
  scene->unload();
  EXPECT_EQ(scene->getID(), ID);
  EXPECT_EQ(scene->atlases, std::vector<int32_t>{2});
  EXPECT_FALSE(scene->retainsAtlases);
  EXPECT_EQ(scene->sceneWidth, 128);
  EXPECT_FALSE(scene->layers);
  EXPECT_FALSE(scene->actors);
  EXPECT_TRUE(scene->behaviorValues.isNull());
  EXPECT_FALSE(scene->colorBackground);
  // Joined with "or", so a single table left behind is enough to fail.
  EXPECT_FALSE(scene->joints || scene->regions || scene->terrainRegions || scene->wireframes || scene->animatedTiles);
  // By name too.
  EXPECT_TRUE(scene->getField("layers").isNull());
  EXPECT_EQ(scene->callMethod("getID", {}).toInt(), ID);

  // The second load reads the same files into new tables. The one animated tile must still be
  // counted once, which shows that the list is started afresh and not added to.
  scene->load();
  ASSERT_TRUE(scene->layers);
  EXPECT_NE(scene->layers, firstLayers);
  EXPECT_NE(scene->layers->at(3), firstLayers->at(3));
  EXPECT_EQ(scene->animatedTiles->size(), 1u);
  EXPECT_EQ(scene->actors->size(), 1u);
}

// Each case breaks one file and leaves the other good, and the error has to name the broken one.
TEST_F(SceneLoad, AFileThatIsMissingTruncatedOrInconsistentPublishesNothing) {
  // A good scene with one layer record, to be broken in each case.
  const Bytes records = sceneFile([](Writer& out, VrkScene& s) {
    // The event snippet, the actor, the colour and the layer are there so that a good load would
    // fill the tables checked at the end; otherwise finding them null would prove little.
    s.setDepth(1), s.setEventSnippetID(0);
    auto& actors = s.createActorInstances(1);
    auto& a = actors.next();
    a.setAid(1), a.setId(17), a.setScaleX(1), a.setScaleY(1);
    auto colour = std::make_shared<VrkColorBackground>(&out);
    colour->allocateNew();
    writeLayers(s, {runtime::Dynamic(colour), runtime::Dynamic(layerRecord<VrkInteractiveLayer>(out, 3, "Front", 0))});
  });
  const Bytes tiles = TileFile().layer(3, {{0, 20, 3, 1}}).bytes();
  ::vrk::io::VrkWriter pointOut(Typedefs::get());
  auto point = std::make_shared<VrkPoint>(&pointOut);
  point->allocateNew();
  // A well-formed file whose root is a point and not a scene, so it can only be refused for the
  // kind of its root.
  pointOut.setRoot(runtime::Dynamic(point));
  const Bytes notAScene = pointOut.finish();
  Bytes wrongSize = tiles;
  // Byte 3 is the lowest byte of the first record's size. The record is 16 bytes, a head of 8 and
  // one run of 8; 0x40 claims 64, more than the file has left.
  wrongSize[3] = 0x40;

  const struct {
    const char* what;
    // Empty bytes stand for a file that is not there.
    Bytes records, tiles;
    const char* file;
  } cases[] = {
      {"no record file", {}, tiles, RECORDS},
      {"a truncated record file", Bytes(records.begin(), records.begin() + long(records.size() / 2)), tiles, RECORDS},
      {"a record file of another kind", notAScene, tiles, RECORDS},
      {"no tile file for a layer record", records, {}, TILES},
      {"a truncated tile file", records, Bytes(tiles.begin(), tiles.end() - 2), TILES},
      {"a tile record beyond the file", records, wrongSize, TILES},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto scene = served(c.records, c.tiles);
    // A mark to recognise later: the good records would set the width to 128, so finding 7
    // afterwards shows that the failed load wrote nothing.
    scene->sceneWidth = 7;  // from an earlier load
    const std::string error = testing_support::errorOf([&] { scene->load(); });
    EXPECT_NE(error.find(c.file), std::string::npos) << error;
    // Searching backwards from position 0 can only match at the start, so this asks that the
    // message begins with the text.
    EXPECT_EQ(error.rfind("Scene - Could not ", 0), 0u) << error;
    EXPECT_FALSE(scene->layers || scene->actors || scene->joints || scene->regions || scene->animatedTiles);
    EXPECT_TRUE(scene->behaviorValues.isNull());
    EXPECT_FALSE(scene->colorBackground);
    // In the last three cases the record file itself is good. The old width still standing shows
    // that even its sizes are not published until the tile file has been read too.
    EXPECT_EQ(scene->sceneWidth, 7);
    EXPECT_EQ(scene->tileWidth, 0);
  }
}

// Goes through the runtime's names alone: making the scene, reading its fields and calling load.
// startup() comes before createInstance, which looks the class up by its name.
TEST_F(SceneLoad, ASceneCanBeMadeAndLoadedByName) {
  game.files[RECORDS] = sceneFile();
  quorvel::models::startup();
  const runtime::Dynamic args[] = {runtime::Dynamic(ID), runtime::Dynamic("Level")};
  auto made = runtime::createInstance("com.quorvel.models.Scene", args);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->getField("name").toString(), "Level");
  EXPECT_EQ(made->getField("currW").toInt(), 0);
  // Making a scene does not load it: the tables are null until load is called by name below.
  EXPECT_TRUE(made->getField("actors").isNull());
  made->callMethod("load", {});
  EXPECT_EQ(made->getField("sceneWidth").toInt(), 128);
  EXPECT_TRUE(made->getField("layers").isIntMap());
  EXPECT_EQ(Scene::staticClass().findStaticField("MAX_VERTICES")->get().toInt(), 200);
}

}  // namespace
