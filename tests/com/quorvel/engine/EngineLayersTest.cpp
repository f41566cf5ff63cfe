// The engine's layer stack over scenes filled by hand: the scene's stored
// orders turned into display orders, the top, middle and bottom layers,
// the lookups' warnings, the stack changed at run time, and actors moving
// through it and onto the heads-up layer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "com/quorvel/models/Scene.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/ActorEngine.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/models/background/ColorBackground.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/models/scene/Tile.h"
#include "com/quorvel/models/scene/TileLayer.h"
#include "com/quorvel/models/scene/layers/BackgroundLayer.h"
#include "com/quorvel/physics/B2Body.h"
#include "com/quorvel/physics/B2World.h"
#include "com/quorvel/physics/collision/Grid.h"
#include "kit/display/Graphics.h"
#include "runtime/Class.h"
#include "runtime/Error.h"
#include "runtime/Object.h"
#include "support/TraceCapture.h"

namespace {

using engine_testing::EngineTest;
using quorvel::engine::Engine;
using quorvel::models::Actor;
using quorvel::models::ActorPtr;
using quorvel::models::Scene;
using quorvel::models::scene::Layer;
using quorvel::models::scene::layers::BackgroundLayer;
using quorvel::models::scene::layers::RegularLayer;
using runtime::Dynamic;
using Lines = std::vector<std::string>;

// Builds scenes in memory, hands them to the engine and checks the layer stack that comes out. A
// test fills a scene's layer table, sets the scene as engine->scenes.scene and calls initLayers(),
// which takes it from there. The outcome is read from sides that must agree: the stack's own
// lookups and lists, the children of engine->master, and the same operations called by name
// through callMethod(). Layers have to be loaded before actorOn() can put an actor on one, and a
// loaded stack is dropped before another takes its place.
class EngineLayersTest : public EngineTest {
 protected:
  using RegularLayerPtr = std::shared_ptr<RegularLayer>;

  void SetUp() override {
    // The base set-up comes first because start() creates the engine on the root, and so on the
    // stage, that it makes.
    EngineTest::SetUp();
    engine = start();
    // Each test stacks its own layers: the started scene's stack goes first,
    // as a scene switch's clean-up drops it (its layers and the camera on
    // them hold each other until then).
    engine->layerStack.dropLayers();
  }
  void TearDown() override {
    // The actors and their layers hold each other until the layers are
    // cleared, as scene clean-up does.
    engine->layerStack.dropLayers();
    // Dropping the layers needs the engine, so the references held here go only after it, and
    // before the base class resets the engine's statics.
    actors.clear();
    engine = nullptr;
    EngineTest::TearDown();
  }

  // A scene of 64 by 32 pixels in tiles of 16 by 8.
  std::shared_ptr<Scene> blankScene() {
    // The sizes give 4 columns (64 / 16) by 4 rows (32 / 8), the counts interactive() passes to
    // its tile layers. The layer table is created but left empty, so a test can write into it at
    // once or load it as it is to get the default layer.
    auto scene = std::make_shared<Scene>(5, "By hand");
    scene->sceneWidth = 64;
    scene->sceneHeight = 32;
    scene->tileWidth = 16;
    scene->tileHeight = 8;
    scene->layers = std::make_shared<Scene::LayerTable>();
    return scene;
  }

  // The name is "L" followed by the ID, which the lookups by name rely on. The stored order counts
  // from the front and is replaced by a display order once the layer is loaded.
  static std::shared_ptr<Layer> interactive(int32_t id, int32_t storedOrder) {
    auto tiles = std::make_shared<quorvel::models::scene::TileLayer>(id, 16, 8, 4, 4);
    // Its collision grid, which only a game without physics mounts.
    tiles->grid = std::make_shared<quorvel::physics::collision::Grid>(64, 32, 16, 8);
    return std::make_shared<Layer>(id, "L" + std::to_string(id), storedOrder, 1.0, 1.0, 1.0, kit::BlendMode::Normal,
                                   tiles);
  }
  static std::shared_ptr<BackgroundLayer> background(int32_t id, int32_t storedOrder) {
    // There is no image behind this background, so loading it leaves a trace message that a test
    // can look for. Its scroll factors of 0.5 set it apart from the interactive layers, which use
    // 1.0.
    return std::make_shared<BackgroundLayer>(id, "L" + std::to_string(id), storedOrder, 0.5, 0.5, 1.0,
                                             kit::BlendMode::Normal, -1, false);
  }

  // Loads the layers of a stack given from the back: 'I' an interactive
  // layer, 'B' a background layer, with IDs 100, 101, ... from the back.
  // The scene stores them front first, as the game's scenes count orders.
  void loadStack(const std::string& fromBack) {
    auto scene = blankScene();
    const int32_t n = int32_t(fromBack.size());
    for (int32_t stored = 0; stored < n; ++stored) {
      // Position counts from the back and stored order from the front, so one is n - 1 minus the
      // other. For "BII", stored order 0 is position 2, the interactive layer 102, and stored
      // order 2 is position 0, the background 100. A test can therefore read an ID as 100 plus the
      // place in its string.
      const int32_t position = n - 1 - stored, id = 100 + position;
      (*scene->layers)[id] = fromBack[position] == 'I' ? RegularLayerPtr(interactive(id, stored))
                                                       : RegularLayerPtr(background(id, stored));
    }
    engine->scenes.scene = scene;
    engine->layerStack.initLayers();
  }
  // Looks up without a warning, so that traces under test stay as they were. The result is null
  // both when no layer has the ID and when the layer found is not a Layer, so backgrounds are
  // looked up with findLayerById() instead.
  std::shared_ptr<Layer> layer(int32_t id) {
    return std::dynamic_pointer_cast<Layer>(engine->layerStack.findLayerById(id, false));
  }
  // Null becomes -2 because -1 is itself passed as an ID in the lookup tests; a failed lookup then
  // cannot be mistaken for a layer.
  static int32_t idOf(const std::shared_ptr<RegularLayer>& l) { return l ? l->ID : -2; }

  // The IDs of the children of master, from the back.
  std::vector<int32_t> stackIDs() const {
    // A child of master that is not a layer shows up as -2, so a stray display object makes the
    // comparison fail instead of going unnoticed.
    std::vector<int32_t> ids;
    for (const auto& child : engine->master->children())
      ids.push_back(idOf(std::dynamic_pointer_cast<RegularLayer>(child)));
    return ids;
  }
  // Every layer's order is its place in master and layersToDraw names
  // exactly those places.
  void expectOrdersMatchTheStack() const {
    const auto& children = engine->master->children();
    // Equal sizes together with an entry at each index from 0 to size - 1 leave no room for a
    // stale key in layersToDraw. A failed ASSERT here ends only this helper; the calling test goes
    // on.
    ASSERT_EQ(engine->layerStack.layersToDraw.size(), children.size());
    for (size_t i = 0; i < children.size(); ++i) {
      auto l = std::dynamic_pointer_cast<RegularLayer>(children[i]);
      ASSERT_TRUE(l);
      EXPECT_EQ(l->order, int32_t(i));
      EXPECT_EQ(engine->layerStack.layersToDraw.at(int32_t(i)), l);
    }
  }

  // The layer is named by ID, so it must be loaded already. With NORMAL_PHYSICS the actor also
  // needs a physics world for its body. All actors made here share ID 8 and group 3, so tests tell
  // them apart by pointer, and the list keeps them alive until tear-down.
  ActorPtr actorOn(int32_t layerID, int32_t mode = Actor::SIMPLE_PHYSICS) {
    quorvel::models::ActorSetup s;
    s.engine = quorvel::models::ActorEngine::current();
    s.ID = 8;
    s.groupID = 3;
    s.layerID = layerID;
    s.physicsMode = mode;
    auto a = Actor::create(s);
    actors.push_back(a);
    return a;
  }

  quorvel::engine::EnginePtr engine;
  std::vector<ActorPtr> actors;
};

// With three layers the display order is 2 minus the stored order: 0 becomes 2, 1 stays 1 and 2
// becomes 0. Backgrounds take part in this count like the interactive layers.
TEST_F(EngineLayersTest, StoredOrdersFromTheFrontBecomeDisplayOrdersFromTheBack) {
  auto scene = blankScene();
  // Stored front first: 0 is the front.
  (*scene->layers)[10] = interactive(10, 0);
  (*scene->layers)[11] = background(11, 1);
  (*scene->layers)[12] = interactive(12, 2);
  auto tile = std::make_shared<quorvel::models::scene::Tile>(3, -1, "", 0, std::vector<int32_t>{100, 100}, nullptr,
                                                             nullptr, std::weak_ptr<quorvel::models::scene::Tileset>());
  // The tile is put in the middle of its animation, so that the zeros checked at the end can only
  // come from initLayers().
  tile->currFrame = 1;
  tile->currTime = 40;
  scene->animatedTiles = std::make_shared<Scene::TileList>(Scene::TileList{tile});
  engine->scenes.scene = scene;
  // The capture has to exist before the layers load, since the background's message is traced
  // during initLayers().
  testing_support::TraceCapture traces;
  engine->layerStack.initLayers();

  EXPECT_EQ(layer(10)->order, 2);
  EXPECT_EQ(engine->layerStack.findLayerById(11)->order, 1);
  EXPECT_EQ(layer(12)->order, 0);
  EXPECT_EQ(stackIDs(), (std::vector<int32_t>{12, 11, 10})) << "the layer stored as 2 is master's first child";
  expectOrdersMatchTheStack();
  // Read by name, the field gives a map under the same integer keys, with the back layer at 0.
  EXPECT_EQ(engine->getField("layersToDraw").asIntMap().items.size(), 3u);
  EXPECT_EQ(engine->getField("layersToDraw").asIntMap().items.at(0).as<RegularLayer>(), layer(12));

  // The interactive layers hold actors, the background was loaded and is
  // the scene's for image reloads.
  EXPECT_EQ(engine->layerStack.interactiveLayers.size(), 2u);
  ASSERT_EQ(engine->layerStack.backgroundLayers.size(), 1u);
  EXPECT_EQ(BackgroundLayer::sceneLayers, engine->layerStack.backgroundLayers);
  EXPECT_TRUE(traces.contains("Could not load a background")) << "the background without an image was loaded";
  // Only the interactive layers have an entry, keyed by layer ID and not by order, and it is the
  // layer's own container rather than a copy.
  EXPECT_EQ(engine->layerStack.actorsPerLayer.size(), 2u);
  EXPECT_EQ(engine->layerStack.actorsPerLayer.at(10), layer(10)->actorContainer);
  EXPECT_EQ(engine->layerStack.getLayerByName("L11", false), engine->layerStack.findLayerById(11));

  // The animated tiles start again from their first frame.
  ASSERT_EQ(engine->layerStack.animatedTiles, scene->animatedTiles);
  EXPECT_EQ(tile->currFrame, 0);
  EXPECT_EQ(tile->currTime, 0);
  EXPECT_TRUE(tile->updateSource);
}

TEST_F(EngineLayersTest, TopMiddleAndBottomAreInteractiveLayersOnly) {
  struct Case {
    const char* fromBack;
    int32_t bottom, middle, top;  // positions from the back
  };
  // The middle is the interactive layer at index floor(count × 0.5), counted from the back without
  // backgrounds. "IIII" gives index 2; "IBI" has two, so index 1, which is position 2 in the
  // stack; "BIB" and "I" have one, so index 0, and all three names fall on the same layer.
  const Case cases[] = {
      {"BIII", 1, 2, 3},  // middle: interactive count 1 = floor(3 × 0.5)
      {"II", 0, 1, 1},   {"IIII", 0, 2, 3}, {"IBI", 0, 2, 2}, {"BIB", 1, 1, 1}, {"I", 0, 0, 0},
  };
  for (const auto& c : cases) {
    loadStack(c.fromBack);
    EXPECT_EQ(engine->layerStack.getBottomLayer(), 100 + c.bottom) << c.fromBack;
    EXPECT_EQ(engine->layerStack.getMiddleLayer(), 100 + c.middle) << c.fromBack;
    EXPECT_EQ(engine->layerStack.getTopLayer(), 100 + c.top) << c.fromBack;
    // The order identifiers run from front to back, 0 for top, 1 for middle and 2 for bottom,
    // opposite to the display orders.
    EXPECT_EQ(engine->layerStack.getLayerByOrder(0), engine->layerStack.topLayer) << c.fromBack;
    EXPECT_EQ(engine->layerStack.getLayerByOrder(1), engine->layerStack.middleLayer) << c.fromBack;
    EXPECT_EQ(engine->layerStack.getLayerByOrder(2), engine->layerStack.bottomLayer) << c.fromBack;
    expectOrdersMatchTheStack();
    // Each case starts from an empty master; layers left from the last string would upset the
    // orders and the counts.
    engine->layerStack.dropLayers();
  }
}

TEST_F(EngineLayersTest, ASceneWithoutLayersGetsOneDefaultLayerAsTopMiddleAndBottom) {
  // The table is empty, not null. The layer made for it gets ID 0 and tiles covering the scene,
  // and is entered into the scene's own table.
  auto scene = blankScene();
  engine->scenes.scene = scene;
  engine->layerStack.initLayers();

  auto made = layer(0);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->layerName, "default");
  EXPECT_EQ(made->order, 0);
  EXPECT_EQ(made->scrollFactorX, 1.0);
  EXPECT_EQ(made->scrollFactorY, 1.0);
  ASSERT_TRUE(made->tiles);
  EXPECT_EQ(made->tiles->numCols, 4) << "64 / 16";
  EXPECT_EQ(made->tiles->numRows, 4) << "32 / 8";
  EXPECT_EQ(engine->layerStack.topLayer, made);
  EXPECT_EQ(engine->layerStack.middleLayer, made);
  EXPECT_EQ(engine->layerStack.bottomLayer, made);
  EXPECT_EQ(stackIDs(), std::vector<int32_t>{0});
  EXPECT_EQ(engine->layerStack.getLayerByName("default", false), made);
  EXPECT_EQ(engine->layerStack.actorsPerLayer.at(0), made->actorContainer);
  EXPECT_EQ(scene->layers->at(0), made) << "the scene's table is the engine's";
}

TEST_F(EngineLayersTest, MissingLayersAreWarnedAboutAndGiveTheTopLayerUnlessTheWarningIsOff) {
  loadStack("BII");  // IDs 100 (background), 101, 102 (top)
  const std::string assuming = "Assuming top layer";
  struct Case {
    const char* method;
    std::vector<Dynamic> args;
    Lines traced;
    int32_t result;  // layer ID; -2 for null
  };
  // An ID of -1 gives null without a warning even while warnings are on. For getLayer the first
  // argument picks the kind of lookup, 0 by ID and 1 by name, and the second is converted to fit:
  // "101" becomes the number 101, "x" becomes 0 and so is reported as ID "0", and the number 101
  // becomes the name "101", which no layer has because the names start with "L".
  const Case cases[] = {
      {"getLayerById", {99}, {"Layer ID \"99\" does not exist", assuming}, 102},
      {"getLayerById", {99, false}, {}, -2},
      {"getLayerById", {-1}, {}, -2},
      {"getLayerById", {100}, {}, 100},
      {"getLayerByName", {"Nope"}, {"Layer name \"Nope\" does not exist", assuming}, 102},
      {"getLayerByName", {"Nope", false}, {}, -2},
      {"getLayerByName", {"L101"}, {}, 101},
      {"getLayerByOrder", {5}, {"Layer order identifier \"5\" is not FRONT, MIDDLE, or BACK.", assuming}, 102},
      {"getLayerByOrder", {2}, {}, 101},
      {"getLayer", {0, "101"}, {}, 101},
      {"getLayer", {0, "x"}, {"Layer ID \"0\" does not exist", assuming}, 102},
      {"getLayer", {1, "L100"}, {}, 100},
      {"getLayer", {1, 101}, {"Layer name \"101\" does not exist", assuming}, 102},
  };
  for (const auto& c : cases) {
    // A new capture for each case keeps the lines of earlier calls out of the comparison, which
    // also proves that the quiet lookups trace nothing.
    testing_support::TraceCapture traces;
    const Dynamic found = engine->callMethod(c.method, c.args);
    EXPECT_EQ(idOf(found.as<RegularLayer>()), c.result) << c.method << " " << Dynamic::array(c.args).toString();
    EXPECT_EQ(traces.lines(), c.traced) << c.method << " " << Dynamic::array(c.args).toString();
  }

  // Where an actor is to be placed, a background layer is no place.
  testing_support::TraceCapture traces;
  // Called by name, getLayerById returned background 100 itself; the stack's own method of that
  // name refuses it and falls back to the top layer, or to null with the warning off.
  EXPECT_EQ(engine->layerStack.getLayerById(100), engine->layerStack.topLayer);
  EXPECT_EQ(traces.lines(), (Lines{"Layer ID \"100\" is a background layer, which holds no actors", assuming}));
  EXPECT_EQ(engine->layerStack.getLayerById(100, false), nullptr);
}

// The old lookup by kind of reference still answers (above), and the
// engine's class reports it as deprecated, with what to use instead; its
// undeprecated neighbours carry no such note.
TEST_F(EngineLayersTest, GetLayerIsReportedDeprecatedByItsNameAndItsNeighboursAreNot) {
  const runtime::Class& cls = engine->getClass();
  // The note comes as a pointer that is null for a member without one, so it is asserted before it
  // is read.
  const std::string* note = cls.deprecation("getLayer");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(*note, "Use getLayerById or getLayerByName");
  for (const char* name : {"getLayerById", "getLayerByName", "getLayerByOrder", "topLayer"})
    EXPECT_EQ(cls.deprecation(name), nullptr) << name;
}

TEST_F(EngineLayersTest, StepsForwardAndBackPassOverBackgroundsAndNeverReachARemovedLayer) {
  loadStack("IBII");  // 100, background 101, 102, 103
  auto a = actorOn(100);
  struct Step {
    const char* operation;
    int32_t to;
  };
  // The steps run one after another on the same actor. From 100 a step forward skips background
  // 101 and lands on 102, and from 102 a step back skips it again to 100. At either end a further
  // step leaves the actor where it is.
  const Step steps[] = {{"bringForward", 102}, {"bringForward", 103}, {"bringForward", 103}, {"sendBackward", 102},
                        {"sendBackward", 100}, {"sendBackward", 100}, {"bringToFront", 103}, {"sendToBack", 100}};
  for (const auto& s : steps) {
    engine->callMethod(s.operation, std::vector<Dynamic>{Dynamic(a)});
    EXPECT_EQ(idOf(a->identity.layer), s.to) << s.operation;
    EXPECT_TRUE(a->identity.layer->actorContainer->contains(a)) << s.operation;
  }

  // The last step left the actor on 100. Moved to 102, it stands directly below 103, so a step
  // forward after the removal would land on the removed layer if anything still named it.
  engine->layerStack.moveActorToLayer(*a, layer(102));
  // The pointer is kept because the layer can no longer be looked up once it is removed, and its
  // container is still checked at the end.
  auto removed = layer(103);
  engine->layerStack.removeLayer(removed);
  EXPECT_EQ(engine->layerStack.layersToDraw.count(3), 0u) << "the old top order names no layer";
  EXPECT_EQ(engine->layerStack.getTopLayer(), 102);
  EXPECT_EQ(engine->layerStack.findLayerById(103, false), nullptr);
  EXPECT_EQ(engine->layerStack.getLayerByName("L103", false), nullptr);
  // Backgrounds are counted too: 100, 101 and 102 remain.
  EXPECT_EQ(engine->layerStack.getNumberOfLayers(), 3);
  expectOrdersMatchTheStack();
  engine->layerStack.bringForward(*a);
  EXPECT_EQ(a->identity.layer, layer(102)) << "the top layer left is the end of the stack";
  EXPECT_EQ(removed->actorContainer->numChildren(), 0);
}

// By name a move takes the actor first and then, for a move to or from a
// layer, that layer; a null actor is refused.
TEST_F(EngineLayersTest, ByNameAnActorMovesToTheLayerGivenAfterItAndOffIt) {
  loadStack("II");  // 100, 101
  auto a = actorOn(100);
  engine->callMethod("moveActorToLayer", std::vector<Dynamic>{Dynamic(a), Dynamic(layer(101))});
  EXPECT_EQ(idOf(a->identity.layer), 101);
  EXPECT_TRUE(layer(101)->actorContainer->contains(a));
  EXPECT_FALSE(layer(100)->actorContainer->contains(a));
  engine->callMethod("removeActorFromLayer", std::vector<Dynamic>{Dynamic(a), Dynamic(layer(101))});
  EXPECT_FALSE(layer(101)->actorContainer->contains(a));
  // The layer argument is valid throughout, so the error can only come from the null actor.
  for (const char* move : {"moveActorToLayer", "removeActorFromLayer", "bringToFront", "sendBackward"})
    EXPECT_THROW(engine->callMethod(move, std::vector<Dynamic>{Dynamic(), Dynamic(layer(101))}), runtime::Error)
        << move;
}

TEST_F(EngineLayersTest, AnActorMovedToTheHUDAndBackGetsItsOwnAlwaysActiveSettingBack) {
  engine->physics.world = std::make_shared<quorvel::physics::B2World>(0, 0);
  loadStack("II");
  // Moving to the heads-up layer turns the body always active whatever the actor wants. The false
  // pass shows that this is undone, the true pass that coming back does not simply switch it off.
  for (const bool alwaysSimulate : {false, true}) {
    auto a = actorOn(100, Actor::NORMAL_PHYSICS);
    ASSERT_TRUE(a->core.body);
    // The setting lives in two places. The body's flag is overridden while the actor is on the
    // heads-up layer, so the actor's own field has to match it beforehand for the old value to
    // return.
    a->core.alwaysSimulate = alwaysSimulate;
    a->core.body->setAlwaysActive(alwaysSimulate);
    auto home = a->identity.layer;

    engine->layerStack.moveActorToLayer(*a, engine->hudLayer);
    EXPECT_TRUE(a->core.isHUD);
    EXPECT_TRUE(a->core.body->isAlwaysActive());
    EXPECT_EQ(a->identity.cachedLayer, home);
    EXPECT_TRUE(engine->hudLayer->actorContainer->contains(a));
    EXPECT_FALSE(home->actorContainer->contains(a));
    for (const char* refused : {"bringToFront", "sendToBack", "bringForward", "sendBackward"}) {
      engine->callMethod(refused, std::vector<Dynamic>{Dynamic(a)});
      EXPECT_EQ(a->identity.layer, engine->hudLayer) << refused << " moved a HUD actor";
    }

    // The target is the remembered home layer, the same field that this move empties.
    engine->layerStack.moveActorToLayer(*a, a->identity.cachedLayer);
    EXPECT_FALSE(a->core.isHUD);
    EXPECT_EQ(a->core.body->isAlwaysActive(), alwaysSimulate);
    EXPECT_EQ(a->identity.cachedLayer, nullptr);
    EXPECT_EQ(a->identity.layer, home);
    EXPECT_FALSE(engine->hudLayer->actorContainer->contains(a));
    // The first pass leaves its actor on the home layer, so the second pass finds two there.
    EXPECT_EQ(engine->layerStack.getNumberOfActorsWithinLayer(home), alwaysSimulate ? 2 : 1);
  }
}

TEST_F(EngineLayersTest, TheStackChangesAtRunTimeWithinItsBounds) {
  loadStack("III");  // 100, 101, 102
  EXPECT_EQ(engine->layerStack.getNextLayerID(), 103);

  struct Move {
    int32_t id, order;
    std::vector<int32_t> stack;
  };
  // Each move starts from the stack the last one left. Order 100 is limited to the front and -3 to
  // the back; 101 already stands at place 1, so nothing changes; 102 moved to 1 pushes 101 up to
  // place 2.
  const Move moves[] = {
      {100, 100, {101, 102, 100}}, {100, -3, {100, 101, 102}}, {101, 1, {100, 101, 102}}, {102, 1, {100, 102, 101}}};
  for (const auto& m : moves) {
    engine->layerStack.moveLayerToOrder(layer(m.id), m.order);
    EXPECT_EQ(stackIDs(), m.stack) << m.id << " to " << m.order;
    expectOrdersMatchTheStack();
  }
  EXPECT_EQ(engine->layerStack.getTopLayer(), 101);

  // An inserted layer is found by ID and name; an order past the stack is
  // its front, and a background inserted there is not the top layer.
  auto front = background(104, 0);
  // Order 50 lands at place 3, right after the three layers present. The order 0 given on creation
  // does not count.
  engine->layerStack.insertLayer(front, 50);
  EXPECT_EQ(stackIDs(), (std::vector<int32_t>{100, 102, 101, 104}));
  EXPECT_EQ(engine->layerStack.findLayerById(104), front);
  EXPECT_EQ(engine->layerStack.getLayerByName("L104"), front);
  EXPECT_EQ(engine->layerStack.getTopLayer(), 101);
  // A background holds no actors, and asking for their number gives 0 instead of failing.
  EXPECT_EQ(engine->layerStack.getNumberOfActorsWithinLayer(front), 0);
  auto back = interactive(4, 0);
  engine->layerStack.insertLayer(back, -1);
  EXPECT_EQ(engine->layerStack.getBottomLayer(), 4);
  expectOrdersMatchTheStack();

  engine->callMethod("setLayerScrollFactor", std::vector<Dynamic>{Dynamic(front), 0.5});
  EXPECT_EQ(front->scrollFactorX, 0.5);
  EXPECT_EQ(front->scrollFactorY, 0.5) << "y left out takes x";
  // This one takes the layer's ID where setLayerScrollFactor takes the layer itself, and both
  // factors are given.
  engine->callMethod("setScrollFactor", std::vector<Dynamic>{4, 0.25, 2.0});
  EXPECT_EQ(back->scrollFactorX, 0.25);
  EXPECT_EQ(back->scrollFactorY, 2.0);

  // IDs 4 and 100 to 104 are in use.
  EXPECT_EQ(engine->layerStack.getNextLayerID(), 105);
  engine->layerStack.layers->clear();
  // The next ID is one more than the highest in the table: 5 here, neither the number of layers,
  // 3, nor the free ID 2.
  for (int32_t id : {0, 1, 4}) (*engine->layerStack.layers)[id] = interactive(id, 0);
  EXPECT_EQ(engine->layerStack.getNextLayerID(), 5);
}

TEST_F(EngineLayersTest, TheColourBackgroundFillsTheScaledScreenAndAScenesWithoutOneClearsIt) {
  auto scene = blankScene();
  scene->colorBackground = std::make_shared<quorvel::models::background::ColorBackground>(0x336699);
  // The scale must be set before initLayers(), which fills the colour layer at the size it finds
  // then.
  quorvel::settings::EngineSettings::s.SCALE = 1.5;
  engine->scenes.scene = scene;
  engine->layerStack.initLayers();
  const auto bounds = engine->colorLayer->graphics->bounds();
  EXPECT_EQ(bounds.width, 1536) << "floor(1024 × 1.5)";
  EXPECT_EQ(bounds.height, 780) << "floor(520 × 1.5)";

  engine->layerStack.dropLayers();
  engine->scenes.scene = blankScene();
  engine->layerStack.initLayers();
  EXPECT_EQ(engine->colorLayer->graphics->bounds().width, 0) << "the last scene's colour stayed";
}

TEST_F(EngineLayersTest, DroppingTheLayersEmptiesTheStackButKeepsTopMiddleAndBottom) {
  // After the drop the layer table is null rather than empty, and lookups by ID still have to
  // answer with null. The top layer is remembered beforehand to show that the stack goes on naming
  // the same object.
  loadStack("BIII");
  auto a = actorOn(102);
  auto top = engine->layerStack.topLayer;
  engine->layerStack.dropLayers();
  EXPECT_EQ(engine->master->numChildren(), 0);
  EXPECT_EQ(engine->layerStack.layers, nullptr);
  EXPECT_TRUE(engine->layerStack.layersToDraw.empty());
  EXPECT_TRUE(engine->layerStack.interactiveLayers.empty());
  EXPECT_TRUE(engine->layerStack.backgroundLayers.empty());
  EXPECT_TRUE(engine->layerStack.actorsPerLayer.empty());
  EXPECT_TRUE(BackgroundLayer::sceneLayers.empty());
  EXPECT_EQ(layer(102), nullptr);
  EXPECT_EQ(top->actorContainer->numChildren(), 0) << "the actors left with the layer's contents";
  EXPECT_EQ(engine->layerStack.topLayer, top);
}

TEST_F(EngineLayersTest, WithoutPhysicsEachInteractiveLayersGridBecomesATerrainActor) {
  // The setting is read while the layers load, so it comes before loadStack(). The grids are those
  // interactive() attaches to its tiles.
  quorvel::settings::EngineSettings::s.NO_PHYSICS = true;
  loadStack("IBI");
  auto terrain = engine->actors.getGroup(1);
  ASSERT_TRUE(terrain);
  int32_t mounted = 0;
  // The group's list may hold other members, so only actors named "Terrain" count: one for each
  // "I" and none for the background.
  for (const auto& item : terrain->list.asArray().items)
    if (auto a = item.as<Actor>(); a && a->name == "Terrain") ++mounted;
  EXPECT_EQ(mounted, 2);
}

}  // namespace
