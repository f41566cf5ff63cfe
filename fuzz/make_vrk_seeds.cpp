// Writes the fuzz target's seed corpus: small resource files of each kind
// the game reads (game, scene list, resources, behaviours, a scene), made by
// the writer. Run by hand when the schema changes:
//   build/fuzz/make_vrk_seeds fuzz/corpus/vrk_reader
#include <cstdio>
#include <fstream>
#include <string>

#include "com/quorvel/io/vrk/Records.h"
#include "com/quorvel/io/vrk/Typedefs.h"
#include "vrk/io/VrkWriter.h"

namespace qv = quorvel::io::vrk;
using runtime::Dynamic;
using vrk::io::VrkWriter;

namespace {

// Serialises the writer and writes the bytes unchanged, binary mode keeping newline bytes from
// being translated on platforms that do so. The caller must have set the root first, since this
// function sets none. An existing file of that name is replaced, and the folder has to exist
// because the stream creates only files.
void save(const std::string& dir, const std::string& name, const VrkWriter& out) {
  auto bytes = out.finish();
  std::ofstream f(dir + "/" + name, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Builds one game record as the root and hangs a short list of each kind from it. Records are made
// with the same writer that is saved at the end, so the whole tree belongs to one output.
void game(const std::string& dir) {
  VrkWriter out(qv::Typedefs::get());
  auto game = std::make_shared<qv::VrkGame>(&out);
  game->allocateNew();
  auto& shape = game->createShapes(1).next();
  auto& points = shape.createPoints(3);
  // The three points get x = 0, 1 and 2; y is not set here.
  for (int i = 0; i < 3; ++i) points.next().setX(i);
  auto& atlas = game->createAtlases(1).next();
  atlas.setId(1), atlas.setName("main"), atlas.setAllScenes(true);
  // The list is created with two elements and one is written, so the count and the number of
  // explicit writes differ on purpose of shape, not of value.
  atlas.createMembers(2).writeInt(5);
  auto& format = game->createAutotileFormats(1).next();
  format.setName("grass");
  format.createCorners(1).next().getBottomRight().setY(2);
  format.createFlags(3).writeInt(0);
  game->createGroups(1).next().setName("Phages");
  game->createCgroups(1).next().setGroup2(3);
  auto& attributes = game->createGameAttributes(2);
  auto& lives = attributes.next();
  lives.setKey("Lives"), lives.setValue(Dynamic(3));
  auto& map = attributes.next();
  map.setKey("Map");
  // A map value is itself a list of key and value elements, which nests one list inside an
  // attribute of another.
  auto inner = qv::VrkMapElement::new_VrkMapElement_list(&out);
  inner->allocateNew(1);
  // The list hands out its elements by base type; the cast holds because the list was made by the
  // factory of this same class.
  auto& entry = static_cast<qv::VrkMapElement&>(inner->getNextObject());
  entry.setKey("k"), entry.setValue(Dynamic("v"));
  out.setField(map, "value", Dynamic(inner));
  out.setRoot(Dynamic(game));
  save(dir, "game.vrk", out);
}

// The root here is a list rather than a single record. The first header gets only a name and the
// second only an id.
void scenes(const std::string& dir) {
  VrkWriter out(qv::Typedefs::get());
  auto list = qv::VrkSceneHeader::new_VrkSceneHeader_list(&out);
  list->allocateNew(2);
  static_cast<qv::VrkSceneHeader&>(list->getNextObject()).setName("Title");
  static_cast<qv::VrkSceneHeader&>(list->getNextObject()).setId(1);
  out.setRoot(Dynamic(list));
  save(dir, "scenes.vrk", out);
}

void scene(const std::string& dir) {
  VrkWriter out(qv::Typedefs::get());
  auto scene = std::make_shared<qv::VrkScene>(&out);
  scene->allocateNew();
  scene->setWidth(1024), scene->setTileWidth(32), scene->setName("Level");
  auto& actor = scene->createActorInstances(1).next();
  actor.setCustomized(true);
  actor.createSnippets(1).next().setEnabled(true);
  scene->createAtlasMembers(1).writeInt(1);
  // Layers of different classes share one list, so each is allocated on its own and then written
  // as an object, instead of being filled in place through next().
  auto layer = std::make_shared<qv::VrkInteractiveLayer>(&out);
  layer->allocateNew(), layer->setName("Front");
  auto color = std::make_shared<qv::VrkColorBackground>(&out);
  color->allocateNew(), color->setColor(-1);
  auto& layers = scene->createLayers(2);
  layers.writeObject(Dynamic(layer)), layers.writeObject(Dynamic(color));
  auto hinge = std::make_shared<qv::VrkHingeJoint>(&out);
  hinge->allocateNew(), hinge->setLower(-1.5);
  scene->createJoints(1).writeObject(Dynamic(hinge));
  // The outline's two points are created but given no values, and the region takes the finished
  // shape as a Dynamic.
  auto outline = std::make_shared<qv::VrkPolyRegion>(&out);
  outline->allocateNew(), outline->setWidth(10), outline->createPoints(2);
  scene->createRegions(1).next().setShape(Dynamic(outline));
  auto& wireframe = scene->createTerrain(1).next();
  wireframe.createPoints(1).next().setY(3);
  wireframe.getPosition().setX(5);
  scene->createTerrainRegions(1).next().setGroupID(1);
  out.setRoot(Dynamic(scene));
  save(dir, "scene-0.vrk", out);
}

// Puts five resources of different classes into one dynamic list, with nested lists inside the
// sprite, tileset and actor type.
void resources(const std::string& dir) {
  VrkWriter out(qv::Typedefs::get());
  auto music = std::make_shared<qv::VrkMusic>(&out);
  music->allocateNew(), music->setName("theme"), music->setType("ogg");
  auto sprite = std::make_shared<qv::VrkSprite>(&out);
  sprite->allocateNew(), sprite->setName("Phage");
  auto& animation = sprite->createAnimations(1).next();
  animation.setName("Idle"), animation.createDurations(2).writeInt(100);
  auto& animShape = animation.createShapes(1).next();
  auto circle = std::make_shared<qv::VrkCircle>(&out);
  circle->allocateNew(), circle->setRadius(4);
  animShape.setShape(Dynamic(circle));
  auto tileset = std::make_shared<qv::VrkTileset>(&out);
  tileset->allocateNew();
  tileset->createTiles(1).next().createAutotileMerge(1).writeInt(2);
  auto actorType = std::make_shared<qv::VrkActorType>(&out);
  actorType->allocateNew();
  actorType->createSnippets(1).next().createProperties(1).next().setType("int");
  auto background = std::make_shared<qv::VrkBackground>(&out);
  background->allocateNew(), background->createDurations(1);
  auto list = std::make_shared<vrk::io::VrkDynamicList>(&out);
  // The size must match the number of resources written by the loop below; adding one there means
  // raising it.
  list->allocateNew(5);
  for (const Dynamic& r : {Dynamic(music), Dynamic(sprite), Dynamic(tileset), Dynamic(actorType), Dynamic(background)})
    list->writeObject(r);
  out.setRoot(Dynamic(list));
  save(dir, "resources.vrk", out);
}

// Writes one behaviour definition whose two attributes differ in the kind of default value.
void behaviors(const std::string& dir) {
  VrkWriter out(qv::Typedefs::get());
  auto list = qv::VrkSnippetDef::new_VrkSnippetDef_list(&out);
  list->allocateNew(1);
  auto& def = static_cast<qv::VrkSnippetDef&>(list->getNextObject());
  def.setName("Countdown"), def.setClassname("scripts.Countdown"), def.setType("actor");
  auto& attributes = def.createAttributes(2);
  auto& listAttribute = attributes.next();
  listAttribute.setType("list");
  // The default list mixes an integer with a string, so its elements need a dynamic list.
  auto values = std::make_shared<vrk::io::VrkDynamicList>(&out);
  values->allocateNew(2);
  values->writeObject(Dynamic(1)), values->writeObject(Dynamic("two"));
  out.setField(listAttribute, "defaultValue", Dynamic(values));
  auto& mapAttribute = attributes.next();
  mapAttribute.setType("map");
  // The map attribute's default is set explicitly to an empty Dynamic, in contrast to the filled
  // list above.
  out.setField(mapAttribute, "defaultValue", Dynamic());
  out.setRoot(Dynamic(list));
  save(dir, "behaviors.vrk", out);
}

}  // namespace

// Takes the corpus folder as its sole argument; any other count prints the usage and exits with 2.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s corpus-folder\n", argv[0]);
    return 2;
  }
  std::string dir = argv[1];
  // Each call uses its own writer and file name, so the order of the five does not matter.
  game(dir);
  scenes(dir);
  scene(dir);
  resources(dir);
  behaviors(dir);
  return 0;
}
