/*
 * Runs the game data loader against the small written game and checks what it builds, shares and
 * refuses. Data::get indexes the records, and a lookup in one of its lazy maps then builds the
 * model and stores it, so many checks compare pointers to show that both maps hold the same
 * object. Tests of damaged files change the fixture's file map before calling Data::get, because a
 * loader that already exists is kept as the instance. Other tests reach the same loader through
 * runtime::Dynamic, by field name, and check that a write made there is followed by the typed
 * lookups, or refused with the old value kept.
 */
#include "com/quorvel/io/Data.h"

#include <gtest/gtest.h>

#include "GameDataFixture.h"
#include "com/quorvel/io/DataReaderPool.h"
#include "com/quorvel/io/ResourceReaders.h"
#include "com/quorvel/models/Font.h"
#include "com/quorvel/models/Sound.h"
#include "com/quorvel/models/background/ScrollingBackground.h"
#include "runtime/Error.h"
#include "support/ErrorText.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::io::Data;
using quorvel::models::GameModel;
using quorvel::models::Sound;
using testing_support::GameDataTest;

using testing_support::errorOf;

// Goes through both directions: Theme is built by identifier and then found by name, Hit is built
// by name and then found by identifier. Each route has to fill both maps, or the second lookup
// would build a second model and the pointers would differ.
TEST_F(GameDataTest, ModelsAreFoundByIdAndByNameAndBuiltOnce) {
  auto data = Data::get();
  EXPECT_EQ(data->resources.size(), 0u) << "nothing is built before it is asked for";
  auto theme = std::dynamic_pointer_cast<Sound>(data->resources.get(10));
  ASSERT_TRUE(theme);
  EXPECT_EQ(theme->name, "Theme");
  EXPECT_EQ(theme->atlasID, 1);
  EXPECT_TRUE(theme->streaming);
  EXPECT_TRUE(theme->looping);
  EXPECT_EQ(theme->panning, -3);
  EXPECT_EQ(theme->volume, 80);
  EXPECT_EQ(theme->ext, "ogg");
  EXPECT_EQ(data->resources.get(10), theme);
  EXPECT_EQ(data->resourceMap.get("Theme"), theme);
  auto hit = data->resourceMap.get("Hit");
  ASSERT_TRUE(hit);
  EXPECT_EQ(data->resources.get(11), hit) << "a model built by name is the one found by identifier";
  // Sprites are indexed under a prefixed key: the fixture's sprite 12 is named Hero, and its entry
  // is Sprite_Hero.
  EXPECT_EQ(data->resourceNameLookup.at("Sprite_Hero"), 12);
  EXPECT_EQ(data->behaviorLookup.count(3), 1u);
}

// By name the loader's maps are its lazy maps themselves: a lookup by name
// builds into the maps the engine reads, and a builder written by name is
// the one the engine's lookups use.
TEST_F(GameDataTest, ByNameTheMapsAreTheLoadersOwnLazyMaps) {
  auto data = Data::get();
  runtime::Dynamic d(data);
  // Calls get on a map the way a script would, by method name, with the key as its single
  // argument.
  auto lookUp = [](const runtime::Dynamic& map, runtime::Dynamic key) {
    return map.callMethod("get", std::vector<runtime::Dynamic>{std::move(key)});
  };
  const runtime::Dynamic theme = lookUp(d.get("resources"), 10);
  EXPECT_EQ(theme.get("name"), runtime::Dynamic("Theme"));
  EXPECT_EQ(runtime::Dynamic(data->resources.stored(10)).identity(), theme.identity()) << "built into the engine's map";
  EXPECT_EQ(lookUp(d.get("resourceMap"), "Sprite_Hero").get("ID"), runtime::Dynamic(12));
  EXPECT_TRUE(data->resources.exists(12));
  EXPECT_TRUE(lookUp(d.get("behaviors"), 3).isObject());
  EXPECT_TRUE(data->behaviors.exists(3));
  EXPECT_EQ(d.get("resourceLookup").asIntMap().items.count(10), 1u);
  EXPECT_EQ(d.get("resourceNameLookup").get("Sprite_Hero"), runtime::Dynamic(12));
  EXPECT_EQ(d.get("readers").length(), 6u);
  EXPECT_EQ(Data::staticClass().getStatic("instance").identity(), d.identity());

  // No record has identifier 99, so a model returned for it can only come from the initializer
  // written here, which ignores its arguments and hands back Theme.
  d.get("resources").set("initializer", runtime::Dynamic::function([&](runtime::Args) { return theme; }));
  EXPECT_EQ(runtime::Dynamic(data->resources.get(99)).identity(), theme.identity());
  EXPECT_EQ(errorOf([&] { d.set("resources", runtime::Dynamic()); }),
            "Field resources of com.quorvel.Data cannot be null");
  EXPECT_EQ(errorOf([&] { d.set("gameVrk", runtime::Dynamic()); }), "Field gameVrk of com.quorvel.Data cannot be null");

  // A map kept by name outlives the data: it builds nothing once the data is gone.
  const runtime::Dynamic kept = d.get("resourceMap");
  // All three owners have to let go before the data can be destroyed: the dynamic value, the local
  // pointer and the static instance. Only the map in kept is left, and its lookup must then answer
  // null although Hit has a record.
  d = runtime::Dynamic();
  data.reset();
  Data::resetStatics();
  EXPECT_TRUE(lookUp(kept, "Hit").isNull());
}

// A lookup that finds no record returns null and traces the key instead of throwing. The capture
// has to exist before the lookups, since the traces are written during them.
TEST_F(GameDataTest, MissingResourcesTraceTheirIdentifierOrName) {
  auto data = Data::get();
  testing_support::TraceCapture traces;
  EXPECT_FALSE(data->resources.get(42));
  EXPECT_FALSE(data->resourceMap.get("Nobody"));
  EXPECT_TRUE(traces.contains("Error: resource with id 42 doesn't exist."));
  EXPECT_TRUE(traces.contains("Resource with name Nobody doesn't exist."));
}

// Theme is built before the bulk load and Hit is not. Afterwards both maps must still hold the
// same Theme pointer, as other code may already keep it, while Hit, the other music record, has
// been added.
TEST_F(GameDataTest, LoadingAllOfATypeKeepsModelsAlreadyBuilt) {
  auto data = Data::get();
  auto theme = data->resources.get(10);
  data->loadAllResourcesOfType(quorvel::io::vrk::VrkMusic::recordType().get());
  EXPECT_EQ(data->resources.get(10), theme);
  EXPECT_EQ(data->resourceMap.get("Theme"), theme);
  EXPECT_TRUE(data->resources.exists(11));
}

// Each of the four files is first removed and then emptied. The fixture answers an unknown name
// with empty bytes, so both forms reach the loader alike and must give the same message.
TEST_F(GameDataTest, EveryFileMissingOrEmptyIsNamedAndNoHalfLoadedDataStays) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {Data::GAME_FILE, "Data - Could not load game. Check your logs for a possible cause."},
      {Data::SCENES_FILE, "Data - Could not load scenes. Check your logs for a possible cause."},
      {Data::RESOURCES_FILE, "Data - Could not load resources. Check your logs for a possible cause."},
      {Data::BEHAVIORS_FILE, "Data - Could not load behaviors. Check your logs for a possible cause."},
  };
  for (const auto& [file, message] : cases) {
    for (bool erase : {true, false}) {
      auto saved = game.files[file];
      if (erase)
        game.files.erase(file);
      else
        game.files[file].clear();
      EXPECT_EQ(errorOf([] { Data::get(); }), message) << file;
      // The failure comes after other files may have been read, so the instance must be unset or
      // the next get would return unfinished data.
      EXPECT_FALSE(Data::s.instance) << file;
      // Put back before the next round, so that exactly one file is bad at a time.
      game.files[file] = saved;
    }
  }
  // With the files restored a load succeeds, which shows that the failures above left nothing that
  // blocks a later one.
  EXPECT_TRUE(Data::get());
}

TEST_F(GameDataTest, AFileFailingItsChecksNamesTheFile) {
  // Five bytes that do not form a resource file. Only the file's path is looked for in the
  // message, as the rest is the reader's own wording.
  game.files[Data::RESOURCES_FILE] = {1, 2, 3, 4, 5};
  EXPECT_NE(errorOf([] { Data::get(); }).find("assets/data/resources.vrk"), std::string::npos);
  EXPECT_FALSE(Data::s.instance);
}

TEST_F(GameDataTest, AResourcesFileHoldingNoListOfResourcesIsRefusedByName) {
  // Each case is a function that builds a root with the writer it is given, because records and
  // lists belong to the writer that made them. The text beside it is the reason expected after the
  // common start of the message.
  const std::vector<std::pair<std::function<runtime::Dynamic(::vrk::io::VrkWriter&)>, std::string>> cases = {
      {[](auto&) { return runtime::Dynamic(3); }, "its root is not a list of resources."},
      {[](auto& out) {
         // This root is a list, but one of scene headers, so being a list is not enough to pass.
         auto list = std::make_shared<::vrk::io::VrkRecordList<testing_support::VrkSceneHeader>>(&out);
         list->allocateNew(1);
         list->next().setId(3);
         return runtime::Dynamic(list);
       },
       "its root is not a list of resources."},
      {[](auto& out) {
         auto list = std::make_shared<::vrk::io::VrkDynamicList>(&out);
         list->allocateNew(2);
         auto font = std::make_shared<testing_support::VrkFont>(&out);
         font->allocateNew();
         font->setName("Score");
         // The named font at position 0 is a valid resource, so checking has to go on to position
         // 1, where the number 7 is the element reported.
         list->writeObject(runtime::Dynamic(font)), list->writeObject(7);
         return runtime::Dynamic(list);
       },
       "element 1 is not a resource."},
      {[](auto& out) {
         // A name pointing past the string table: found when the index reads it.
         auto list = std::make_shared<::vrk::io::VrkDynamicList>(&out);
         list->allocateNew(1);
         // The font's name is left unset, so it refers to string 0 of a table without strings.
         auto font = std::make_shared<testing_support::VrkFont>(&out);
         font->allocateNew();
         list->writeObject(runtime::Dynamic(font));
         return runtime::Dynamic(list);
       },
       "Can't read vrk. String index 0 at address 52 out of range (0 strings)."},
  };
  for (const auto& [root, reason] : cases) {
    ::vrk::io::VrkWriter out(testing_support::Typedefs::get());
    out.setRoot(root(out));
    game.files[Data::RESOURCES_FILE] = out.finish();
    EXPECT_EQ(errorOf([] { Data::get(); }), "Data - Could not read assets/data/resources.vrk: " + reason);
    EXPECT_FALSE(Data::s.instance);
  }
}

// Atlas 1 is written with its all-scenes flag set and is active from the start; atlas 2 is not, so
// it stays inactive until loadAtlas. The members of atlas 2 are 11, which has a record, and 99,
// which has none.
TEST_F(GameDataTest, AtlasesLoadAndUnloadTheirMembersOnce) {
  auto data = Data::get();
  auto model = GameModel::get();
  EXPECT_TRUE(model->atlases.at(1)->active);
  EXPECT_FALSE(model->atlases.at(2)->active);
  testing_support::TraceCapture traces;
  data->loadAtlas(2);
  // The second call finds the atlas already active; the checks below must hold just the same.
  data->loadAtlas(2);
  EXPECT_TRUE(model->atlases.at(2)->active);
  EXPECT_TRUE(data->resources.exists(11)) << "loading an atlas builds its members";
  EXPECT_TRUE(data->resources.get(11)->isAtlasActive());
  data->unloadAtlas(2);
  EXPECT_FALSE(data->resources.get(11)->isAtlasActive());
  // The game has no atlas 5. The call is still traced and must not throw.
  data->loadAtlas(5);
  EXPECT_TRUE(traces.contains("Load Atlas: 2"));
  EXPECT_TRUE(traces.contains("Unload Atlas: 2"));
  EXPECT_TRUE(traces.contains("Load Atlas: 5"));
  // Comes from atlas 2: a member without a record is reported, and the other member is built all
  // the same.
  EXPECT_TRUE(traces.contains("Error: resource with id 99 doesn't exist."));
}

}  // namespace

namespace {

using quorvel::models::background::ImageBackground;
using quorvel::models::background::ScrollingBackground;

// Both backgrounds come from the same record type, and the velocity decides the class: Sky has a y
// velocity of -0.5 and becomes a ScrollingBackground, Hill has none and stays a plain
// ImageBackground.
TEST_F(GameDataTest, BackgroundsAndFontsAreReadByTheirOwnReaders) {
  auto data = Data::get();
  auto sky = std::dynamic_pointer_cast<ScrollingBackground>(data->resources.get(13));
  ASSERT_TRUE(sky) << "a velocity makes a scrolling background";
  EXPECT_EQ(sky->yVelocity, -0.5);
  // The record of Sky does list two durations of 100, but its frame count is 0, and the frame
  // count decides how many are taken.
  EXPECT_TRUE(sky->durations.empty()) << "no frames, no durations";
  auto hill = std::dynamic_pointer_cast<ImageBackground>(data->resources.get(14));
  ASSERT_TRUE(hill);
  EXPECT_FALSE(std::dynamic_pointer_cast<ScrollingBackground>(hill));
  EXPECT_EQ(hill->durations, (std::vector<int32_t>{125, 99})) << "background durations are not rounded";
  EXPECT_TRUE(hill->repeats);
  EXPECT_EQ(hill->parallaxX, 0.5);
  auto font = std::dynamic_pointer_cast<quorvel::models::Font>(data->resourceMap.get("Score"));
  ASSERT_TRUE(font);
  EXPECT_EQ(font->ID, 15);
  EXPECT_FALSE(font->isDefault);
  // The failed lookup below traces the missing name, which is collected here.
  testing_support::TraceCapture traces;
  EXPECT_FALSE(data->resourceMap.get("Hero")) << "a sprite's name key starts with Sprite_";
}

// A reader is chosen by comparing the whole type name, so a longer name, another case, the empty
// name and another record's name must all be turned down.
TEST_F(GameDataTest, ReadersAcceptOnlyTheirOwnTypeName) {
  auto data = Data::get();
  quorvel::io::FontReader fonts;
  EXPECT_TRUE(fonts.accepts("VrkFont"));
  for (const char* other : {"VrkFontx", "vrkfont", "", "VrkMusic"}) EXPECT_FALSE(fonts.accepts(other)) << other;
  // No reader takes this type name, and the result is null rather than an error.
  EXPECT_FALSE(data->readResource("VrkBlank", runtime::Dynamic()));
  // loadResourceFromVrk goes past the lazy maps: it reads the record anew on each call and stores
  // nothing for the next one, so callers who need the shared model have to use resources.get.
  auto first = data->loadResourceFromVrk(15);
  auto second = data->loadResourceFromVrk(15);
  EXPECT_NE(first, second) << "each read builds a fresh model";
  EXPECT_EQ(first->sID, second->sID);
}

}  // namespace

namespace {

// Stands in for a real resource and records how it was reloaded. A call for part -1 adds 1 and a
// call for another part adds 100, so a count of exactly 1 proves both a single call and the right
// argument.
struct CountingResource : quorvel::models::Resource {
  using Resource::Resource;
  int reloads = 0;
  void reloadGraphics(int32_t part) override { reloads += part == -1 ? 1 : 100; }
};

TEST_F(GameDataTest, ScaleChangeReloadsOnlyResourcesOfActiveAtlases) {
  auto data = Data::get();
  auto shared = std::make_shared<CountingResource>(50, "InShared", 1);
  auto level = std::make_shared<CountingResource>(51, "InLevel", 2);
  data->resources.set(50, shared);
  data->resources.set(51, level);
  // A null entry is what a map may hold for an identifier without a model; the reload has to step
  // over it.
  data->resources.set(52, nullptr);
  data->resources.get(10);  // a sound in the active atlas
  // Resource 50 is in atlas 1, which is active, and 51 in atlas 2, which is not, so one reload is
  // expected for the first and none for the second.
  data->reloadScaledResources();
  EXPECT_EQ(shared->reloads, 1);
  EXPECT_EQ(level->reloads, 0);
}

TEST_F(GameDataTest, TheLazyMapsReadByNameHoldWhatIsBuiltSoFar) {
  auto data = Data::get();
  runtime::Dynamic d(data);
  EXPECT_TRUE(d.get("resources").get("map").asIntMap().items.empty()) << "reading builds nothing";
  EXPECT_TRUE(d.get("behaviors").get("map").asIntMap().items.empty());
  auto theme = data->resources.get(10);
  // Built by name, yet it must also appear in the map by identifier, which is why two entries are
  // expected there.
  data->resourceMap.get("Hit");
  // A copy of the entries as they stand now; later builds would not show up in it.
  const auto built = d.get("resources").get("map").asIntMap().items;
  EXPECT_EQ(built.at(10).asObject(), theme);
  EXPECT_EQ(built.size(), 2u);
  EXPECT_EQ(d.get("resourceMap").get("map").asStringMap().items.at("Theme").asObject(), theme);
  // The value has the right kind of key but is a plain map, without the means to build a missing
  // model.
  EXPECT_EQ(errorOf([&] { d.set("resources", runtime::Dynamic::intMap()); }), "Bad Cast")
      << "only a lazy map takes its place";
  EXPECT_EQ(d.callMethod("loadResourceFromVrk", std::vector<runtime::Dynamic>{10}).get("name"),
            runtime::Dynamic("Theme"));
}

// By name the indexes are the live tables the data reads: an entry written
// into the map read by name is what the next lookup follows, and a map of
// the index's kind written in its place replaces it. A map of another kind
// is refused.
TEST_F(GameDataTest, TheIndexesByNameAreTheLiveTablesAndRefuseAnotherKind) {
  auto data = Data::get();
  runtime::Dynamic d(data);
  const runtime::Dynamic names = d.get("resourceNameLookup");
  EXPECT_EQ(d.get("resourceNameLookup").identity(), names.identity()) << "the table, not a copy";
  // Gives resource 10 a second name. A lookup follows the name to the identifier and then to the
  // model by identifier, so Anthem must yield the Theme object itself and not a new one.
  names.asStringMap().items["Anthem"] = runtime::Dynamic(10);
  EXPECT_EQ(data->resourceMap.get("Anthem"), data->resources.get(10)) << "the written entry is followed";

  auto behaviours = runtime::Dynamic::intMap();
  // Files the record address of behaviour 3 under 42. The new map holds that entry alone, so after
  // the write 42 can be read and 3 is no longer found.
  behaviours.asIntMap().items[42] = runtime::Dynamic(data->behaviorLookup.at(3));
  d.set("behaviorLookup", behaviours);
  EXPECT_EQ(d.get("behaviorLookup").identity(), behaviours.identity());
  EXPECT_TRUE(data->loadBehaviorFromVrk(42)) << "the written table is the one read";
  EXPECT_FALSE(data->loadBehaviorFromVrk(3));

  // An empty map is enough to be refused, since the kind of key is checked and not the entries.
  // The rejected value appears at the end of the message, as {} or null.
  for (const char* index : {"resourceLookup", "behaviorLookup"})
    EXPECT_EQ(errorOf([&] { d.set(index, runtime::Dynamic::stringMap()); }),
              std::string(index) + " must be a map by integer keys, not {}");
  EXPECT_EQ(errorOf([&] { d.set("resourceNameLookup", runtime::Dynamic::intMap()); }),
            "resourceNameLookup must be a map by text keys, not {}");
  EXPECT_EQ(errorOf([&] { d.set("resourceLookup", runtime::Dynamic()); }),
            "resourceLookup must be a map by integer keys, not null");
  EXPECT_EQ(d.get("behaviorLookup").identity(), behaviours.identity()) << "a refused write keeps the table";
}

// Whatever a script writes into an index, a read through it fails with a
// text error, never reads outside the data: an address past the end, one
// before the start, and a value that is no number.
TEST_F(GameDataTest, AWrittenIndexPointingOutsideTheDataGivesATextErrorOnRead) {
  auto data = Data::get();
  runtime::Dynamic d(data);
  const std::string outside = "Data - Could not read assets/data/resources.vrk: resourceLookup points at ";
  struct Case {
    runtime::Dynamic address;
    std::string error;
  };
  // 1 << 30 is 1073741824, far past the end, and -8 lies before the start. 2147483645 is two below
  // the largest int32_t, so a check that adds the size of a four-byte field to it in 32 bits would
  // overflow. The text 12 is not converted to a number, and 1.5 is not rounded.
  const Case cases[] = {
      {runtime::Dynamic(1 << 30), outside + "1073741824, outside the file"},
      {runtime::Dynamic(-8), outside + "-8, outside the file"},
      {runtime::Dynamic(2147483645), outside + "2147483645, outside the file"},
      {runtime::Dynamic("12"), "resourceLookup holds 12, which is not a whole number"},
      {runtime::Dynamic(1.5), "resourceLookup holds 1.5, which is not a whole number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address.toString());
    // The index is live, so each round overwrites the same entry and the next read sees it without
    // a reload.
    d.get("resourceLookup").asIntMap().items[10] = c.address;
    EXPECT_EQ(errorOf([&] { data->loadResourceFromVrk(10); }), c.error);
    // Loading by type goes through the same entry and must fail as well; only the presence of an
    // error is checked.
    EXPECT_FALSE(
        errorOf([&] { data->loadAllResourcesOfType(quorvel::io::vrk::VrkMusic::recordType().get()); }).empty());
  }
  d.get("behaviorLookup").asIntMap().items[3] = runtime::Dynamic(1 << 30);
  EXPECT_EQ(errorOf([&] { data->loadBehaviorFromVrk(3); }),
            "Data - Could not read assets/data/behaviors.vrk: behaviorLookup points at 1073741824, outside the file");
}

// The reader pool and the behaviours' view are the live objects too. A pool
// written by name is the one the next read fills; a view or pool that reads
// another file, or of another class, never reads the data's bytes wrongly.
TEST_F(GameDataTest, TheReaderPoolAndTheBehaviourViewByNameAreTheLiveOnes) {
  auto data = Data::get();
  runtime::Dynamic d(data);
  const runtime::Dynamic pool = d.get("resourceReaderPool");
  EXPECT_EQ(pool.identity(), runtime::Dynamic(data->resourceReaderPool).identity());
  ASSERT_TRUE(data->resources.get(10));
  const std::string music = quorvel::io::vrk::VrkMusic::recordType()->getName();
  // Reading Theme must have left a view for the music type in the pool, which is then found there
  // by the record's type name.
  EXPECT_TRUE(pool.callMethod("getView", std::vector<runtime::Dynamic>{runtime::Dynamic(music)}).isObject())
      << "the read went through the pool";
  // Starts empty. Reading resource 11, a music record, needs one view, so a size of 1 shows that
  // this pool was used and not the one it replaced.
  const auto fresh = std::make_shared<quorvel::io::DataReaderPool>();
  d.set("resourceReaderPool", runtime::Dynamic(fresh));
  ASSERT_TRUE(data->loadResourceFromVrk(11));
  EXPECT_EQ(fresh->size(), 1) << "the written pool is the one read through";
  EXPECT_EQ(errorOf([&] { d.set("resourceReaderPool", runtime::Dynamic()); }),
            "Field resourceReaderPool of com.quorvel.Data cannot be null");
  // The game file's reader is an object but no pool. The write must fail and leave the earlier
  // pool in place.
  EXPECT_FALSE(errorOf([&] { d.set("resourceReaderPool", d.get("gameVrk")); }).empty());
  EXPECT_EQ(data->resourceReaderPool, fresh);

  // A view on the game file in the behaviours' place: the next read makes
  // one on the behaviours file again.
  const runtime::Dynamic view = d.get("behaviorReader");
  EXPECT_EQ(view.identity(), runtime::Dynamic(data->behaviorReader).identity());
  // Addresses in behaviorLookup refer to the behaviours file, so following one through this view
  // would read unrelated bytes of the game file. The loader has to compare the view's file with
  // its own before using it.
  d.set("behaviorReader", runtime::Dynamic(std::make_shared<quorvel::io::vrk::VrkSnippetDef>(data->gameVrk.get())));
  EXPECT_TRUE(data->loadBehaviorFromVrk(3));
  EXPECT_EQ(data->behaviorReader->getVrk(), data->behaviorListVrk.get());
  EXPECT_FALSE(errorOf([&] { d.set("behaviorReader", pool); }).empty());
}

}  // namespace
