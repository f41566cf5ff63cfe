// A small game written with the resource writer into the four data files,
// served to the game data in place of the asset library.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/engine/StoredValues.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/io/DataSeam.h"
#include "com/quorvel/io/vrk/Records.h"
#include "com/quorvel/io/vrk/Typedefs.h"
#include "com/quorvel/models/GameModel.h"
#include "vrk/io/VrkLists.h"
#include "vrk/io/VrkWriter.h"

namespace testing_support {

using namespace quorvel::io::vrk;
using Bytes = std::vector<uint8_t>;

// Holds the bytes of each file under the name the loader asks for. The builders are static and
// share no state, so a test can replace or damage one entry without touching the others. The
// records refer to each other by identifier across files, which means that changing an identifier
// in one builder can break expectations on another file's contents.
struct GameFiles {
  std::map<std::string, Bytes> files;

  // Writes the game record. Without groups, both the group list and the collision pairs are left
  // out, not written as empty lists. As in the other builders, allocateNew comes before the first
  // field is set, and finish comes last.
  static Bytes game(bool withGroups = true) {
    ::vrk::io::VrkWriter out(Typedefs::get());
    auto game = std::make_shared<VrkGame>(&out);
    game->allocateNew();
    if (withGroups) {
      auto& groups = game->createGroups(1);
      auto& g = groups.next();
      g.setId(7), g.setName("Enemies");
      auto& pairs = game->createCgroups(2);
      auto& p1 = pairs.next();
      // One pair joins two different groups and the next joins a group with itself. The groups 1,
      // 3 and 4 have no record in this file; the only one written is 7.
      p1.setGroup1(1), p1.setGroup2(3);
      auto& p2 = pairs.next();
      p2.setGroup1(4), p2.setGroup2(4);
    }
    auto& atlases = game->createAtlases(2);
    auto& shared = atlases.next();
    // The all-scenes flag makes this atlas active as soon as the model is built. Level lacks it
    // and starts inactive.
    shared.setId(1), shared.setName("Shared"), shared.setAllScenes(true);
    auto& m1 = shared.createMembers(1);
    m1.writeInt(10);
    auto& level = atlases.next();
    level.setId(2), level.setName("Level");
    auto& m2 = level.createMembers(2);
    // 11 is the music Hit; 99 deliberately matches no resource record, so that loading this atlas
    // meets a missing member.
    m2.writeInt(11), m2.writeInt(99);
    auto& attributes = game->createGameAttributes(2);
    auto& score = attributes.next();
    score.setKey("score"), score.setValue(5);
    auto& names = attributes.next();
    names.setKey("names");
    auto values = std::make_shared<::vrk::io::VrkDynamicList>(&out);
    values->allocateNew(2);
    values->writeObject("a"), values->writeObject(2.5);
    // The value field takes different kinds of data: score holds a number, names a list of a text
    // and a fraction. The list is filled first and then stored by field name.
    out.setField(names, "value", runtime::Dynamic(values));
    addTileShapesAndAutotileFormats(*game);
    out.setRoot(runtime::Dynamic(game));
    return out.finish();
  }

  // The identifiers 0 and 1 must agree with the scene files that the constructor adds, since a
  // scene is loaded from a file named after its identifier.
  static Bytes scenes() {
    ::vrk::io::VrkWriter out(Typedefs::get());
    auto list = std::make_shared<::vrk::io::VrkRecordList<VrkSceneHeader>>(&out);
    list->allocateNew(2);
    auto& a = list->next();
    a.setId(0), a.setName("Title");
    auto& b = list->next();
    b.setId(1), b.setName("Level 1");
    out.setRoot(runtime::Dynamic(list));
    return out.finish();
  }

  // Writes records of several types into one dynamic list, which accepts mixed elements where a
  // record list is tied to one type. Identifiers 10 to 15 are made here, 16 to 19 by the actor
  // records and 20 and 21 by the tilesets.
  static Bytes resources() {
    ::vrk::io::VrkWriter out(Typedefs::get());
    auto list = std::make_shared<::vrk::io::VrkDynamicList>(&out);
    auto theme = std::make_shared<VrkMusic>(&out);
    theme->allocateNew();
    theme->setId(10), theme->setName("Theme"), theme->setAtlasID(1), theme->setVolume(80), theme->setPan(-3);
    theme->setLoop(true), theme->setStream(true), theme->setType("ogg");
    auto hit = std::make_shared<VrkMusic>(&out);
    hit->allocateNew();
    // Volume, pan, loop, stream and type are left unset, in contrast to Theme, which sets them
    // all.
    hit->setId(11), hit->setName("Hit"), hit->setAtlasID(2);
    auto hero = std::make_shared<VrkSprite>(&out);
    hero->allocateNew();
    hero->setId(12), hero->setName("Hero"), hero->setAtlasID(2);
    auto sky = std::make_shared<VrkBackground>(&out);
    sky->allocateNew();
    sky->setId(13), sky->setName("Sky"), sky->setNumFrames(0), sky->setYVelocity(-0.5);
    // Two durations are written although the frame count is 0, so that a reader trusting the
    // list's length instead of the count is caught.
    auto& skyDurations = sky->createDurations(2);
    skyDurations.writeInt(100), skyDurations.writeInt(100);
    auto hill = std::make_shared<VrkBackground>(&out);
    hill->allocateNew();
    hill->setId(14), hill->setName("Hill"), hill->setNumFrames(2), hill->setRepeats(true);
    hill->setXParallaxFactor(0.5);
    auto& hillDurations = hill->createDurations(2);
    hillDurations.writeInt(125), hillDurations.writeInt(99);
    auto font = std::make_shared<VrkFont>(&out);
    font->allocateNew();
    font->setId(15), font->setName("Score"), font->setAtlasID(1);
    // Records are gathered before the list is allocated, because allocateNew needs the final
    // number and the helpers below add to it.
    std::vector<std::shared_ptr<::vrk::core::VrkObject>> records{theme, hit, hero, sky, hill, font};
    for (const auto& r : tilesetRecords(out)) records.push_back(r);
    addActorRecords(out, records);
    list->allocateNew(int32_t(records.size()));
    for (const auto& r : records) list->writeObject(runtime::Dynamic(r));
    out.setRoot(runtime::Dynamic(list));
    return out.finish();
  }

  // Tile collision shapes: square 1 wound one way, square 2 the other way,
  // and 3 a line. Autotile format 6 "Grass": corner entries A and B;
  // patterns 0-127 use B, 128-254 A, and 255 names entry 5, which is none.
  static void addTileShapesAndAutotileFormats(VrkGame& game) {
    // The identifier of a shape is its position plus one. The first two outlines have the same
    // four corners in opposite order, and the points of the third all have y = 0, so it encloses
    // no area.
    const std::vector<std::vector<std::pair<double, double>>> outlines = {
        {{1, 2}, {5, 2}, {5, 6}, {1, 6}}, {{1, 6}, {5, 6}, {5, 2}, {1, 2}}, {{0, 0}, {1, 0}, {2, 0}}};
    auto& shapes = game.createShapes(int32_t(outlines.size()));
    for (size_t i = 0; i < outlines.size(); ++i) {
      auto& shape = shapes.next();
      shape.setId(int32_t(i) + 1);
      auto& points = shape.createPoints(int32_t(outlines[i].size()));
      for (const auto& [x, y] : outlines[i]) {
        auto& p = points.next();
        p.setX(x), p.setY(y);
      }
    }
    auto& formats = game.createAutotileFormats(1);
    auto& grass = formats.next();
    grass.setId(6), grass.setName("Grass"), grass.setAcross(3), grass.setDown(2);
    auto& corners = grass.createCorners(2);
    // Each entry covers a block of two by two cells starting at x: the first takes columns 0 and
    // 1, the second columns 2 and 3, both in rows 0 and 1.
    for (double x : {0.0, 2.0}) {
      auto& c = corners.next();
      // Pairs each quarter of the entry with its cell, so that one loop can set all four points.
      const std::pair<VrkPoint*, std::pair<double, double>> quarters[] = {{&c.getTopLeft(), {x, 0}},
                                                                          {&c.getTopRight(), {x + 1, 0}},
                                                                          {&c.getBottomLeft(), {x, 1}},
                                                                          {&c.getBottomRight(), {x + 1, 1}}};
      for (const auto& [point, at] : quarters) point->setX(at.first), point->setY(at.second);
    }
    auto& flags = grass.createFlags(256);
    // Each flag is a position in the corner list, where 0 is A and 1 is B. The list has two
    // entries, so 5 points past its end.
    for (int pattern = 0; pattern < 256; ++pattern) flags.writeInt(pattern < 128 ? 1 : pattern < 255 ? 0 : 5);
  }

  // Tileset 20 "Ground" (atlas 2, inactive) lists its tiles as 3, 0, 1:
  // tile 3 is an animated autotile of format 6 with durations 125 and 99 and
  // the merge list 4, 7; tile 1 has no autotile format (-1) but the same
  // merge list; tile 0 names an unknown format and lasts -15 ms. Tileset 21
  // "Clouds" belongs to the shared atlas 1, which is active; its one tile is
  // an autotile without a merge list.
  static std::vector<std::shared_ptr<::vrk::core::VrkObject>> tilesetRecords(::vrk::io::VrkWriter& out) {
    // One row per tile. Autotile is the identifier of a format, not a position in the format list,
    // and -1 means that the tile has none.
    struct TileData {
      int32_t id, collision, frames, autotile;
      const char* metadata;
      std::vector<int32_t> durations, merge;
    };
    // Makes one tileset record with a fixed grid of 4 by 2 and tiles of 16 by 8 pixels. The writer
    // is captured by reference because each record has to be made by the writer that finishes the
    // file.
    auto tileset = [&out](int32_t id, const char* name, int32_t atlas, const std::vector<TileData>& tiles) {
      auto r = std::make_shared<VrkTileset>(&out);
      r->allocateNew();
      r->setId(id), r->setName(name), r->setAtlasID(atlas), r->setAcross(4), r->setDown(2);
      r->setTileWidth(16), r->setTileHeight(8), r->setReadableImages(true);
      auto& list = r->createTiles(int32_t(tiles.size()));
      for (const auto& t : tiles) {
        auto& tile = list.next();
        tile.setId(t.id), tile.setCollision(t.collision), tile.setFrames(t.frames), tile.setAutotile(t.autotile);
        tile.setMetadata(t.metadata);
        // Sized from the row and not from the frame count, so the two may disagree: tile 3 has 5
        // frames but 2 durations.
        auto& durations = tile.createDurations(int32_t(t.durations.size()));
        for (int32_t d : t.durations) durations.writeInt(d);
        auto& merge = tile.createAutotileMerge(int32_t(t.merge.size()));
        for (int32_t m : t.merge) merge.writeInt(m);
      }
      return r;
    };
    // The tiles are listed out of order so that position and identifier differ: position 0 holds
    // tile 3. Code that takes one for the other would pick the wrong tile.
    return {tileset(20, "Ground", 2,
                    {{3, 2, 5, 6, "water", {125, 99}, {4, 7}},
                     {0, -1, 0, 99, "rock", {-15}, {}},
                     {1, 1, 1, -1, "sand", {100}, {4, 7}}}),
            tileset(21, "Clouds", 1, {{0, -1, 2, 6, "", {100}, {}}})};
  }

  // ---- actor records: a sprite with shapes of every kind, two actor types
  // and a sprite whose animation has no frames across.
  // Sprite 16 "Phage" (atlas 2): animation 0 "Old" replaced by a later
  // animation 0 "Walk" (sheet 100 by 50, 3 across, 2 down, 5 frames, a
  // circle shape 1), and animation 1 "Hit" (frames 10 by 20) with a
  // rectangle from (0,0) as shape 2, the same rectangle from (10,0) as
  // shape 3, a triangle as shape 4 and a four-point wireframe as shape 5.
  // Actor type 17 "PhageType" (body type 5, a snippet, event snippet 40) and
  // 18 "Wall" (body type 1, no snippets, event snippet -1). Sprite 19
  // "Broken" has an animation with 0 frames across.
  using Points = std::vector<std::pair<double, double>>;

  // Fills the point list in the order given, which matters, because the order sets both the
  // winding and the starting corner. Wireframe records pass through here too.
  static void writePoints(VrkPolygon& polygon, const Points& points) {
    auto& list = polygon.createPoints(int32_t(points.size()));
    for (const auto& [x, y] : points) {
      auto& p = list.next();
      p.setX(x), p.setY(y);
    }
  }
  // Makes a polygon of the record type asked for, VrkPolygon or VrkWireframe, from the same
  // points. It is returned as a dynamic value so that it fits the shape column of a ShapeRow.
  template <class Polygon>
  static runtime::Dynamic polygon(::vrk::io::VrkWriter& out, const Points& points) {
    auto p = std::make_shared<Polygon>(&out);
    p->allocateNew();
    writePoints(*p, points);
    return runtime::Dynamic(p);
  }

  // The shape is dynamic because circles, polygons and wireframes share this column. Its record
  // must have been made by the same writer as the sprite that uses it.
  struct ShapeRow {
    int32_t id;
    runtime::Dynamic shape;
    bool sensor;
    int32_t groupID;
  };
  // Width and height are those of the whole sheet, and a frame's size follows by division: Hit is
  // 20 by 20 with 2 across and 1 down, which gives frames of 10 by 20. The number of frames may be
  // lower than the number of cells, as in Walk with 5 frames in 6 cells.
  struct AnimationRow {
    int32_t id;
    std::string name;
    int32_t width, height, across, down, frames;
    std::vector<int32_t> durations;
    std::vector<ShapeRow> shapes;
  };

  // Builds a sprite in atlas 2 from its rows. What the rows leave out is the same for each
  // animation and shape, such as the origin (4, 6), looping, density 1.5, friction 0.25 and
  // restitution 0.5, so a test can expect these values whichever row it looks at.
  static std::shared_ptr<VrkSprite> sprite(::vrk::io::VrkWriter& out, int32_t id, const std::string& name,
                                           const std::vector<AnimationRow>& animations) {
    auto sprite = std::make_shared<VrkSprite>(&out);
    sprite->allocateNew();
    sprite->setId(id), sprite->setName(name), sprite->setAtlasID(2), sprite->setDefaultAnimation(0);
    auto& list = sprite->createAnimations(int32_t(animations.size()));
    for (const auto& a : animations) {
      auto& v = list.next();
      v.setId(a.id), v.setName(a.name), v.setWidth(a.width), v.setHeight(a.height);
      v.setAcross(a.across), v.setDown(a.down), v.setNumFrames(a.frames);
      v.setLoop(true), v.setSync(true), v.setOriginX(4), v.setOriginY(6);
      auto& durations = v.createDurations(int32_t(a.durations.size()));
      for (int32_t d : a.durations) durations.writeInt(d);
      auto& shapes = v.createShapes(int32_t(a.shapes.size()));
      for (const auto& sh : a.shapes) {
        auto& sv = shapes.next();
        sv.setShape(sh.shape), sv.setId(sh.id), sv.setSensor(sh.sensor), sv.setGroupID(sh.groupID);
        sv.setDensity(1.5), sv.setFriction(0.25), sv.setRestitution(0.5);
      }
    }
    return sprite;
  }

  // Fills the fields that both actor types share, such as group 3, atlas 1, mass 2 and inertia 3.
  // The snippet list is not created here; each caller adds its own afterwards, even when it is
  // empty.
  static std::shared_ptr<VrkActorType> actorType(::vrk::io::VrkWriter& out, int32_t id, const std::string& name,
                                                 int32_t sprite, int32_t bodyType, int32_t eventSnippetID) {
    auto type = std::make_shared<VrkActorType>(&out);
    type->allocateNew();
    type->setId(id), type->setName(name), type->setAtlasID(1), type->setSprite(sprite), type->setGroupID(3);
    type->setBodyType(bodyType), type->setEventSnippetID(eventSnippetID), type->setPhysicsMode(1);
    type->setFixedRotation(true), type->setContinuous(true), type->setAutoScale(true), type->setPausable(false);
    type->setFriction(0.4), type->setRestitution(0.2), type->setMass(2), type->setInertia(3);
    type->setLinearDamping(0.5), type->setAngularDamping(0.25);
    return type;
  }

  static void addActorRecords(::vrk::io::VrkWriter& out,
                              std::vector<std::shared_ptr<::vrk::core::VrkObject>>& records) {
    // Shape records first: making them moves the writer's list views.
    auto circle = std::make_shared<VrkCircle>(&out);
    circle->allocateNew();
    circle->setRadius(5), circle->getPosition().setX(0), circle->getPosition().setY(0);
    // Ten by twenty, the size of one frame of the Hit animation, so this outline covers the frame
    // exactly.
    const Points rectangle = {{0, 0}, {10, 0}, {10, 20}, {0, 20}};
    // The same corners in the same direction, begun one corner later. Both lists describe one
    // rectangle, so a reader must not depend on which corner comes first.
    const Points fromOtherCorner = {{10, 0}, {10, 20}, {0, 20}, {0, 0}};
    auto rect = polygon<VrkPolygon>(out, rectangle);
    auto rectOther = polygon<VrkPolygon>(out, fromOtherCorner);
    auto triangle = polygon<VrkPolygon>(out, {{0, 0}, {10, 0}, {0, 20}});
    auto wireframe = polygon<VrkWireframe>(out, rectangle);
    // Two rows share identifier 0, and the later one is meant to win. The five durations of Walk
    // include 5 and -15, values a reader has to cope with besides ordinary ones.
    records.push_back(
        sprite(out, 16, "Phage",
               {{0, "Old", 10, 10, 1, 1, 1, {10}, {}},
                {0, "Walk", 100, 50, 3, 2, 5, {125, 99, 5, -15, 100}, {{1, runtime::Dynamic(circle), true, 4}}},
                {1,
                 "Hit",
                 20,
                 20,
                 2,
                 1,
                 2,
                 {100, 100},
                 {{2, rect, false, 3}, {3, rectOther, true, 5}, {4, triangle, false, 3}, {5, wireframe, false, 3}}}}));
    auto phage = actorType(out, 17, "PhageType", 16, 5, 40);
    auto& snippets = phage->createSnippets(2);
    auto& walker = snippets.next();
    // The enabled snippet refers to behaviour 3, Walker, and carries one property. The second one,
    // behaviour 4, is disabled and has an empty property list.
    walker.setEnabled(true), walker.setId(3);
    auto& properties = walker.createProperties(1);
    auto& speed = properties.next();
    speed.setId(1), speed.setType("int");
    // Stored by field name, like the other values whose type depends on the record's type text.
    out.setField(speed, "value", runtime::Dynamic(7));
    auto& off = snippets.next();
    off.setEnabled(false), off.setId(4);
    off.createProperties(0);
    records.push_back(phage);
    // Uses sprite 12, Hero, for which no animations are written, and an event snippet of -1.
    auto wall = actorType(out, 18, "Wall", 12, 1, -1);
    wall->createSnippets(0);
    records.push_back(wall);
    // The zero is the number of frames across. Since a frame's width is the sheet's width divided
    // by it, a reader has to notice this before dividing.
    records.push_back(sprite(out, 19, "Broken", {{0, "Bad", 10, 10, 0, 1, 1, {10}, {}}}));
  }

  // The list is allocated for Walker plus the behaviours that declare attributes, so
  // BEHAVIORS_WITH_ATTRIBUTES has to change whenever behaviorsWithAttributes takes more or fewer
  // records from the list.
  static Bytes behaviors() {
    ::vrk::io::VrkWriter out(Typedefs::get());
    auto list = std::make_shared<::vrk::io::VrkRecordList<VrkSnippetDef>>(&out);
    list->allocateNew(1 + BEHAVIORS_WITH_ATTRIBUTES);
    auto& b = list->next();
    b.setId(3), b.setName("Walker");
    behaviorsWithAttributes(out, *list);
    out.setRoot(runtime::Dynamic(list));
    return out.finish();
  }

  // Behaviour 4 declares one attribute of every type, list and map defaults
  // included, and one hidden attribute (100); behaviour 5 is an actor's event
  // script whose attributes say they are not hidden.
  static constexpr int BEHAVIORS_WITH_ATTRIBUTES = 2;
  static void behaviorsWithAttributes(::vrk::io::VrkWriter& out, ::vrk::io::VrkRecordList<VrkSnippetDef>& list) {
    // One declared attribute. The value is dynamic because its kind follows from the type text,
    // and hidden is false unless a row says otherwise.
    struct Declared {
      int32_t id;
      const char* name;
      const char* type;
      runtime::Dynamic value;
      bool hidden = false;
    };
    // Writes all rows into one behaviour. List and map defaults are made while the argument is put
    // together, so they are finished before createAttributes starts the list that will refer to
    // them.
    auto declare = [&](VrkSnippetDef& behavior, const std::vector<Declared>& attributes) {
      auto& declarations = behavior.createAttributes(static_cast<int32_t>(attributes.size()));
      for (const auto& a : attributes) {
        auto& d = declarations.next();
        d.setId(a.id), d.setName(a.name), d.setFullname(std::string("Full ") + a.name), d.setType(a.type);
        // Written for each attribute, including false, so the field is present in every
        // declaration.
        d.setHidden(a.hidden);
        out.setField(d, "defaultValue", a.value);
      }
    };
    auto& every = list.next();
    every.setId(4), every.setName("Every Type"), every.setClassname("scripts.Design_4_4_EveryType");
    every.setType("scene");
    declare(every, {
                       {0, "speed", "int", 3},
                       {1, "ratio", "float", 1.5},
                       {2, "distance", "number", 2.5},
                       {3, "active", "bool", true},
                       {4, "visible", "boolean", false},
                       {5, "tint", "color", -16777216},
                       {6, "targets", "actorgroup", 3},
                       {7, "jump", "control", "up"},
                       {8, "glow", "effect", "bloom"},
                       {9, "pose", "animation", "Walk"},
                       {10, "best", "game-attribute", "score"},
                       {11, "label", "text", "Hello"},
                       {12, "hit", "sound", 11},
                       {13, "spawn", "actortype", -1},
                       {14, "font", "font", 15},
                       {15, "next", "scene", 1},
                       {16, "items", "list", dynamicList(out, {1, "a", true})},
                       {17, "table", "map",
                        mapList(out, {{"a", 1}, {"b", dynamicList(out, {2, 3})}, {"c", mapList(out, {{"d", 4}})}})},
                       {18, "actor", "actor", "thisactor"},
                       {19, "hinge", "joint", 0},
                       {20, "zone", "region", 2},
                       {100, "secret", "text", "x", true},
                   });
    // An attached event script with two attributes: a number and a list that is empty, which
    // differs from having no default.
    auto& events = list.next();
    events.setId(5), events.setName("ActorEvents_5"), events.setClassname("scripts.ActorEvents_5");
    events.setType("actor"), events.setAttachedEvent(true);
    declare(events, {{1, "lives", "int", 3}, {2, "names", "list", dynamicList(out, {})}});
  }

  // A scene record of the screen's size in 32-pixel tiles and nothing
  // else: no layers, actors, behaviours or atlases, and no tile file.
  static Bytes emptyScene(int32_t width = 1024, int32_t height = 520) {
    ::vrk::io::VrkWriter out(Typedefs::get());
    auto scene = std::make_shared<VrkScene>(&out);
    scene->allocateNew();
    scene->setWidth(width), scene->setHeight(height), scene->setTileWidth(32), scene->setTileHeight(32);
    // Set explicitly to a number that matches none of the behaviours 3, 4 and 5 written above.
    scene->setEventSnippetID(-1);
    out.setRoot(runtime::Dynamic(scene));
    return out.finish();
  }
  // Gives the name under which a scene is served: identifier 1 becomes assets/data/scene-1.vrk.
  // Tests that replace a scene should use it so that the key matches what is asked for.
  static std::string sceneFileName(int32_t id) { return "assets/data/scene-" + std::to_string(id) + ".vrk"; }

  // The record types are set up first, because the writers used by the builders below are created
  // from them.
  GameFiles() {
    Typedefs::get();
    files[quorvel::io::Data::GAME_FILE] = game();
    files[quorvel::io::Data::SCENES_FILE] = scenes();
    files[quorvel::io::Data::RESOURCES_FILE] = resources();
    files[quorvel::io::Data::BEHAVIORS_FILE] = behaviors();
    // The engine loads a scene as it starts: both scenes of the list, empty.
    files[sceneFileName(0)] = emptyScene();
    files[sceneFileName(1)] = emptyScene();
  }
};

// Serves the small written game to the game data for the lifetime of the
// object, and forgets the game data and game model before and after.
class ServedGame {
 public:
  // Anything built earlier is dropped first, then the source is replaced. The old source is saved
  // after install has run, so the destructor puts back the one that stood at that moment.
  ServedGame() {
    forget();
    quorvel::io::DataSeam::install();
    saved_ = quorvel::io::Data::fileSource;
    // Looks in the map at each request, so a test can change the files after this object is made,
    // up to the moment they are read. An unknown name gives empty bytes, not an error. The
    // function keeps a pointer to this object and must not outlive it.
    quorvel::io::Data::fileSource = [this](const std::string& name) {
      auto at = game.files.find(name);
      return at == game.files.end() ? Bytes() : at->second;
    };
  }
  // Forgets what was built from this game before the old source returns, so that no later test
  // finds it.
  ~ServedGame() {
    forget();
    quorvel::io::Data::fileSource = saved_;
  }
  // A copy would leave the installed source pointing at the first object, and both destructors
  // would restore the saved one.
  ServedGame(const ServedGame&) = delete;
  ServedGame& operator=(const ServedGame&) = delete;

  // Clears the game model as well as the data, since each keeps its own instance. Tests call it
  // between cases so that the next get reads the files again.
  static void forget() {
    quorvel::models::GameModel::resetStatics();
    quorvel::io::Data::resetStatics();
  }

  GameFiles game;

 private:
  std::function<Bytes(const std::string&)> saved_;
};

// The small game served for each test, with physics on.
class GameDataTest : public testing::Test {
 protected:
  // The members are constructed before this runs, so the small game is already being served. The
  // physics switch is global and is set again in TearDown, so a test that changes it does not
  // affect the next one.
  void SetUp() override {
    Typedefs::get();
    quorvel::settings::EngineSettings::s.NO_PHYSICS = false;
    ServedGame::forget();
  }
  void TearDown() override {
    ServedGame::forget();
    quorvel::settings::EngineSettings::s.NO_PHYSICS = false;
  }
  // Has to stay declared before game, which is a reference into it and is bound in order of
  // declaration.
  ServedGame served;
  GameFiles& game = served.game;
};

}  // namespace testing_support
