// The record classes beyond the schema pass: the offsets the data files are
// laid out by, the kind tests across each family, the registry, the texts
// of the refused writes on a reader, and members by name.
#include <gtest/gtest.h>

#include "com/quorvel/io/vrk/Records.h"
#include "com/quorvel/io/vrk/Typedefs.h"
#include "runtime/Class.h"
#include "vrk/io/VrkReader.h"
#include "vrk/io/VrkWriter.h"

namespace quorvel::io::vrk {
namespace {

using runtime::Dynamic;

// Runs the call and hands back the text of its error for comparison. Only runtime::Error is
// caught; an exception of another kind passes through and fails the test. A call that doesn't
// throw gives "(no error)", so a refusal that fails to happen shows up as a text mismatch.
std::string errorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const runtime::Error& e) {
    return e.value().toString();
  }
  return "(no error)";
}

// One expected row: the label printed on failure, the field object, and the byte offset counted
// from the start of the whole record, parent fields included.
struct Offset {
  const char* record;
  const ::vrk::core::VrkField* field;
  int32_t offset;
};

TEST(VrkRecords, FieldsLieAtTheirOffsets) {
  Typedefs::get();
  // The rows copy the field pointers as they stand at this moment, which is why Typedefs::get() is
  // called first. Offsets are packed without alignment: VrkMusic.loop takes the single byte at 16,
  // so pan starts at 17. Changing the order or type of a field moves those after it, and those of
  // every child record.
  const Offset rows[] = {
      {"VrkStickJoint.damping", VrkStickJoint::damping, 17},
      {"VrkHingeJoint.lower", VrkHingeJoint::lower, 19},
      {"VrkSlidingJoint.y", VrkSlidingJoint::y, 39},
      {"VrkSnippetDef.id", VrkSnippetDef::id, 18},
      {"VrkSnippetDef.events", VrkSnippetDef::events, 46},
      {"VrkAttributeDef.hidden", VrkAttributeDef::hidden, 24},
      {"VrkWireframe.position", VrkWireframe::position, 4},
      {"VrkCircle.position", VrkCircle::position, 0},
      {"VrkCircle.radius", VrkCircle::radius, 8},
      {"VrkPolyRegion.height", VrkPolyRegion::height, 8},
      {"VrkMusic.loop", VrkMusic::loop, 16},
      {"VrkMusic.pan", VrkMusic::pan, 17},
      {"VrkMusic.type", VrkMusic::type, 22},
      {"VrkMusic.volume", VrkMusic::volume, 26},
      {"VrkFont.readableImages", VrkFont::readableImages, 20},
      {"VrkBackground.height", VrkBackground::height, 21},
      {"VrkActorType.bodyType", VrkActorType::bodyType, 21},
      {"VrkActorType.physicsMode", VrkActorType::physicsMode, 53},
      {"VrkActorType.snippets", VrkActorType::snippets, 66},
      {"VrkSprite.animations", VrkSprite::animations, 29},
      {"VrkAnimation.sync", VrkAnimation::sync, 37},
      {"VrkAnimation.shapes", VrkAnimation::shapes, 46},
      {"VrkAnimShape.sensor", VrkAnimShape::sensor, 32},
      {"VrkScene.depth", VrkScene::depth, 1},
      {"VrkScene.width", VrkScene::width, 77},
      {"VrkScene.actorInstances", VrkScene::actorInstances, 81},
      {"VrkScene.terrainRegions", VrkScene::terrainRegions, 109},
      {"VrkActorInstance.groupID", VrkActorInstance::groupID, 9},
      {"VrkActorInstance.snippets", VrkActorInstance::snippets, 41},
      {"VrkTileset.tiles", VrkTileset::tiles, 33},
      {"VrkTile.autotileMerge", VrkTile::autotileMerge, 28},
      {"VrkImageBackground.customScroll", VrkImageBackground::customScroll, 34},
      {"VrkTerrainRegion.groupID", VrkTerrainRegion::groupID, 28},
      {"VrkCorners.bottomRight", VrkCorners::bottomRight, 24},
      {"VrkAtlas.allScenes", VrkAtlas::allScenes, 12},
      {"VrkGame.gameAttributes", VrkGame::gameAttributes, 20},
  };
  for (const Offset& row : rows) {
    // Stops at a null field, naming the row, before the next line would dereference it.
    ASSERT_TRUE(row.field) << row.record;
    EXPECT_EQ(row.field->getAddress(), row.offset) << row.record;
  }
  // VrkJoint's 17 is also the offset of VrkStickJoint.damping above, because a child's own fields
  // start where its parent's end.
  EXPECT_EQ(VrkJoint::VRK_JOINT->getSize(), 17);
  EXPECT_EQ(VrkWireframe::VRK_WIREFRAME->getSize(), 12);
  EXPECT_EQ(VrkShape::VRK_SHAPE->getSize(), 0);
  EXPECT_TRUE(VrkShape::VRK_SHAPE->getFields().empty());
}

TEST(VrkRecords, RegistryNumbersTheSchemaAfterTheNineBasicTypes) {
  Typedefs* set = Typedefs::get();
  // A second call must give the same pointer, since types and typecodes are compared by address
  // throughout these tests.
  EXPECT_EQ(Typedefs::get(), set);
  EXPECT_EQ(set->getHash(), 1466594936);
  // The basic types hold codes 0 to 8, so the first record type gets 9 and the last of the 46 gets
  // 54. Code 55 is past the end and gives null.
  EXPECT_EQ(set->getTypecode(VrkResource::VRK_RESOURCE.get()), 9);
  EXPECT_EQ(set->getTypecode(VrkCorners::VRK_CORNERS.get()), 54);
  EXPECT_EQ(set->getType(8), ::vrk::core::VrkFieldInfo::VRK_FIELD_INFO.get());
  EXPECT_EQ(set->getType(54), VrkCorners::VRK_CORNERS.get());
  EXPECT_EQ(set->getType(55), nullptr);
  // A second registry made by name numbers the same type objects alike.
  auto other = Typedefs::staticClass().create({});
  auto second = std::dynamic_pointer_cast<Typedefs>(other);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->getTypes(), set->getTypes());
  // Initializing a type again after the set is built must not put a new object in VRK_MUSIC. If it
  // did, the set's entry 14 would still point at the old one and lookups by type would miss.
  VrkMusic::initializeType();
  EXPECT_EQ(set->getType(14), VrkMusic::VRK_MUSIC.get());
}

// A writer with one record of each kind in a dynamic list, read back.
class Kinds : public testing::Test {
 protected:
  // Writes twelve records into a dynamic list, makes the list the root, finishes the data and
  // reads it back into values. The tests then work on records that come from a reader, not on the
  // ones written here.
  void SetUp() override {
    ::vrk::io::VrkWriter out(Typedefs::get());
    auto list = std::make_shared<::vrk::io::VrkDynamicList>(&out);
    std::vector<std::shared_ptr<::vrk::core::VrkObject>> records;
    // The order here fixes the indexes used by the tests: 0 circle, 1 polygon, 2 poly region, 3
    // wireframe, 4 and 5 the two layers, 6 colour background, 7 and 8 the joints, 9 terrain
    // region, 10 music, 11 sprite. A new type belongs at the end.
    for (const auto& type :
         {VrkCircle::VRK_CIRCLE, VrkPolygon::VRK_POLYGON, VrkPolyRegion::VRK_POLY_REGION, VrkWireframe::VRK_WIREFRAME,
          VrkInteractiveLayer::VRK_INTERACTIVE_LAYER, VrkImageBackground::VRK_IMAGE_BACKGROUND,
          VrkColorBackground::VRK_COLOR_BACKGROUND, VrkHingeJoint::VRK_HINGE_JOINT, VrkStickJoint::VRK_STICK_JOINT,
          VrkTerrainRegion::VRK_TERRAIN_REGION, VrkMusic::VRK_MUSIC, VrkSprite::VRK_SPRITE}) {
      // The instance is only a view on the writer; allocateNew gives it its room in the data, so
      // it has to come before any setter.
      auto r = type->createInstance(&out);
      r->allocateNew();
      records.push_back(r);
    }
    // A music record with its resource fields, read through VrkResource later.
    auto& music = static_cast<VrkMusic&>(*records[10]);
    // The static_cast isn't checked, so it holds only while VRK_MUSIC stays at index 10. The
    // values are all different, so a getter that reads the wrong field can't pass by chance.
    music.setAtlasID(3), music.setDescription("d"), music.setId(77), music.setName("theme"), music.setVolume(9);
    // The list gets its length, twelve, before the entries are written.
    list->allocateNew(int32_t(records.size()));
    for (auto& r : records) list->writeObject(Dynamic(r));
    out.setRoot(Dynamic(list));
    // The fixture keeps the reader for the whole test, because further views are built on its raw
    // pointer.
    reader = std::make_unique<::vrk::io::VrkReader>(Typedefs::get(), false, true);
    reader->readData(out.finish());
    auto root = reader->getRoot().as<::vrk::io::VrkDynamicList>();
    // Each readObject call moves on to the next entry, so i only counts and the values arrive in
    // the order they were written.
    for (int i = 0; i < root->length(); ++i) values.push_back(root->readObject());
  }
  // True when the value's object is of class T or of one derived from it. An index past the end
  // throws from at() instead of reading stray memory.
  template <class T>
  bool is(size_t i) {
    return dynamic_cast<T*>(values.at(i).asObject().get()) != nullptr;
  }
  std::unique_ptr<::vrk::io::VrkReader> reader;
  std::vector<Dynamic> values;
};

TEST_F(Kinds, ShapesLayersJointsRegionsAndResourcesAreToldApartByClass) {
  // Both sides of each family are tested: a wireframe and a poly region are each polygons but not
  // each other, and a colour background, unlike an image background, is not a layer.
  EXPECT_TRUE(is<VrkCircle>(0) && is<VrkShape>(0) && !is<VrkPolygon>(0));
  EXPECT_TRUE(is<VrkPolygon>(1) && !is<VrkPolyRegion>(1));
  EXPECT_TRUE(is<VrkPolygon>(2) && is<VrkPolyRegion>(2));
  EXPECT_TRUE(is<VrkPolygon>(3) && is<VrkWireframe>(3) && !is<VrkPolyRegion>(3));
  EXPECT_TRUE(is<VrkLayer>(4) && is<VrkInteractiveLayer>(4));
  EXPECT_TRUE(is<VrkLayer>(5) && is<VrkImageBackground>(5));
  EXPECT_TRUE(!is<VrkLayer>(6) && is<VrkColorBackground>(6));
  EXPECT_TRUE(is<VrkJoint>(7) && is<VrkHingeJoint>(7) && !is<VrkStickJoint>(7));
  EXPECT_TRUE(is<VrkJoint>(8) && is<VrkStickJoint>(8));
  EXPECT_TRUE(is<VrkRegion>(9) && is<VrkTerrainRegion>(9));
  EXPECT_TRUE(is<VrkResource>(10) && is<VrkMusic>(10) && is<VrkResource>(11) && !is<VrkMusic>(11));
  EXPECT_EQ(values[2].as<VrkPolyRegion>()->getVrkType()->getName(), "VrkPolyRegion");
  // isA asks the type objects the same question that dynamic_cast asks the C++ classes, so the two
  // hierarchies have to agree.
  EXPECT_TRUE(VrkWireframe::VRK_WIREFRAME->isA(VrkPolygon::VRK_POLYGON.get()));
  EXPECT_FALSE(VrkCircle::VRK_CIRCLE->isA(VrkPolygon::VRK_POLYGON.get()));
}

TEST_F(Kinds, AResourceViewReadsAnyResourceRecordsCommonFields) {
  VrkResource resource(reader.get());
  // Points a plain VrkResource at the bytes of the music record. This works because a child keeps
  // its parent's fields at the same offsets, so the common getters need not know the actual class.
  resource.setAddress(values[10].as<VrkMusic>()->getAddress());
  EXPECT_EQ(resource.getAtlasID(), 3);
  EXPECT_EQ(resource.getDescription(), "d");
  EXPECT_EQ(resource.getId(), 77);
  EXPECT_EQ(resource.getName(), "theme");
  EXPECT_EQ(values[10].as<VrkMusic>()->getVolume(), 9);
}

TEST_F(Kinds, EveryWriteOnAReaderIsRefusedAndChangesNothing) {
  auto music = values[10].as<VrkMusic>();
  const std::string write = "Can't write on an VRK reader";
  EXPECT_EQ(errorOf([&] { music->setAtlasID(5); }), write);
  // The value read again is still the 3 from SetUp and not 5, so the refusal came before any byte
  // was changed.
  EXPECT_EQ(music->getAtlasID(), 3);
  EXPECT_EQ(errorOf([&] { music->setName("x"); }), write);
  EXPECT_EQ(errorOf([&] { music->allocateNew(); }), "Can't allocate on an VRK reader");
  EXPECT_EQ(music->getId(), 77);
  // This view has not been given an address, and the refusal is still the reader's own text.
  VrkAnimShape shape(reader.get());
  EXPECT_EQ(errorOf([&] { shape.setShape(values[0]); }), write);
  VrkBackground background(reader.get());
  // Creating a list has its own error text, different from that of a setter and that of
  // allocateNew.
  EXPECT_EQ(errorOf([&] { background.createDurations(3); }), "Can't allocate new objects when reading");
  VrkSprite sprite(reader.get());
  EXPECT_EQ(errorOf([&] { sprite.createAnimations(1); }), "Can't allocate new objects when reading");
  EXPECT_EQ(errorOf([&] { sprite.allocateNew(); }), "Can't allocate on an VRK reader");
}

TEST(VrkRecords, AllocateNewAsksForTheClassesOwnSize) {
  ::vrk::io::VrkWriter out(Typedefs::get());
  VrkSprite sprite(&out);
  VrkShape shape(&out);
  VrkActorType actorType(&out);
  // Asking for zero bytes gives the writer's current position without moving it, which makes it
  // usable as a marker before and after the allocations.
  int32_t start = out.allocate(0);
  sprite.allocateNew();
  shape.allocateNew();
  actorType.allocateNew();
  // The sprite takes 33 bytes, the shape none and the actor type 70. The shape and the actor type
  // therefore share an address, and the position moves by 103 in all.
  EXPECT_EQ(shape.getAddress() - sprite.getAddress(), 33);
  EXPECT_EQ(actorType.getAddress(), shape.getAddress());  // a shape takes no room
  EXPECT_EQ(out.allocate(0) - start, 33 + 70);
}

TEST(VrkRecords, MembersByName) {
  Typedefs::get();
  // The record classes have to be registered before findClass is asked for them by name.
  registerRecordClasses();
  const runtime::Class* cls = runtime::findClass("com.quorvel.io.vrk.VrkMusic");
  ASSERT_TRUE(cls);
  EXPECT_EQ(cls->parent()->name(), "com.quorvel.io.vrk.VrkResource");
  EXPECT_EQ(runtime::findClass("com.quorvel.io.vrk.shape.VrkWireframe")->parent()->name(),
            "com.quorvel.io.vrk.shape.VrkPolygon");
  EXPECT_EQ(cls->getStatic("VRK_MUSIC").as<::vrk::core::ComposedType>()->getName(), "VrkMusic");
  EXPECT_EQ(cls->getStatic("loop").as<::vrk::core::VrkField>()->getAddress(), 16);
  // The static field objects are read-only by name, so a script-style write can't replace the
  // offset the record is read at.
  EXPECT_THROW(cls->setStatic("loop", Dynamic()), runtime::Error);

  // The writer is held by a shared pointer because it is passed to the constructor as a Dynamic
  // argument.
  auto out = std::make_shared<::vrk::io::VrkWriter>(Typedefs::get());
  const Dynamic args[] = {Dynamic(out)};
  Dynamic music(cls->create(args));
  music.callMethod("allocateNew", {});
  const Dynamic volume[] = {Dynamic(40)};
  music.callMethod("setVolume", volume);
  const Dynamic id[] = {Dynamic(12)};
  music.callMethod("setId", id);  // inherited from VrkResource
  EXPECT_EQ(music.callMethod("getVolume", {}), Dynamic(40));
  EXPECT_EQ(music.callMethod("getId", {}), Dynamic(12));
  EXPECT_EQ(music.callMethod("getVrkType", {}).as<::vrk::core::ComposedType>()->getName(), "VrkMusic");

  Dynamic sprite(runtime::createInstance("com.quorvel.io.vrk.actortype.VrkSprite", args));
  const Dynamic two[] = {Dynamic(2)};
  Dynamic animations = sprite.callMethod("createAnimations", two);
  EXPECT_EQ(animations.callMethod("length", {}), Dynamic(2));
  // Compares identity, not content: the list returned by the call has to be the very object the
  // sprite keeps in its _animations field.
  EXPECT_EQ(sprite.get("_animations").identity(), animations.identity());
}

}  // namespace
}  // namespace quorvel::io::vrk
