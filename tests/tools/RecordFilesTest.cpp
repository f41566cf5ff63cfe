// The record files the content compiler writes read back through the
// engine's reader and schema, whole, with the identifiers the game relies on.
#include "GameFolder.h"
#include "com/quorvel/io/vrk/Records.h"
#include "com/quorvel/io/vrk/Typedefs.h"
#include "vrk/io/VrkReader.h"
#include "vrk/io/VrkWalker.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace {

namespace r = quorvel::io::vrk;
using runtime::Dynamic;

// The record or list the value holds, if it is a T (descendants included).
template <class T>
std::shared_ptr<T> kind(const Dynamic& d) {
    // The cast gives null for an object of another class, so callers assert the result before
    // reading through it.
    return std::dynamic_pointer_cast<T>(d.asObject());
}

// Keeps the reader beside the root because records and lists read their fields through the reader
// they were made with; the root is usable only while its Opened lives.
struct Opened {
    std::unique_ptr<vrk::io::VrkReader> reader;
    Dynamic root;
};

Opened open(const std::string& name) {
    std::ifstream in(toolstest::gameDir() + "/assets/data/" + name, std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    vrk::io::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Opened o{std::make_unique<vrk::io::VrkReader>(r::Typedefs::get(), false, true), {}};
    o.reader->readData(bytes);
    vrk::io::VrkWalker(*o.reader).walkRoot();  // every record, list and string checks out
    o.root = o.reader->getRoot();
    return o;
}

// Gathers the ids into a set and compares its size with the content's five collections added up,
// so a missing resource or an id used twice makes the sizes differ: ids 4, 4 and 7 count as two.
TEST(RecordFiles, ResourcesHoldEveryResourceOfTheContent) {
    Opened o = open("resources.vrk");
    auto list = kind<vrk::io::VrkDynamicList>(o.root);
    ASSERT_TRUE(list);
    std::set<int> ids;
    for (int i = 0; i < list->length(); ++i) {
        // Each readObject moves the list on by one element, so it is called once a turn and both
        // casts below share its result.
        Dynamic d = list->readObject();
        auto res = kind<r::VrkResource>(d);
        ASSERT_TRUE(res) << "element " << i;
        ids.insert(res->getId());
        if (auto sprite = kind<r::VrkSprite>(d); sprite && res->getId() == 1079) {
            std::set<std::string> names;
            auto& anims = sprite->getAnimations();
            // next() hands out one view that it re-points each time, so the name is copied into
            // the set before the following call.
            for (int k = 0; k < anims.length(); ++k) names.insert(anims.next().getName());
            for (const char* n : {"Blue", "Red", "Orange", "Green", "CutB", "CutR", "CutO", "CutG"}) EXPECT_TRUE(names.count(n)) << n;
        }
    }
    const content::Content& c = toolstest::projectContent();
    EXPECT_EQ(ids.size(), c.sprites.size() + c.actorTypes.size() + c.backgrounds.size() + c.fonts.size() + c.sounds.size());
    // The sizes could agree with a wrong id in place of a right one, so the actor types are also
    // looked up by id.
    for (const auto& t : c.actorTypes) EXPECT_TRUE(ids.count(t.id)) << t.id;
}

// The headers are counted against the content's scene list, while the scene files are opened by
// the ids of its scene map: id 3 is read from scene-3.vrk.
TEST(RecordFiles, SceneListAndSceneFilesMatchTheContent) {
    Opened list = open("scenes.vrk");
    auto headers = kind<vrk::io::VrkList>(list.root);
    ASSERT_TRUE(headers);
    EXPECT_EQ(headers->length(), static_cast<int>(toolstest::projectContent().sceneList.size()));
    const content::Content& c = toolstest::projectContent();
    for (const auto& [id, scene] : c.scenes) {
        Opened s = open("scene-" + std::to_string(id) + ".vrk");
        auto v = kind<r::VrkScene>(s.root);
        ASSERT_TRUE(v) << id;
        EXPECT_EQ(v->getDepth(), scene.depth()) << id;
        EXPECT_EQ(v->getEventSnippetID(), scene.eventSnippetID) << id;
        EXPECT_EQ(v->getActorInstances().length(), static_cast<int>(scene.actorInstances.size())) << id;
        EXPECT_EQ(v->getLayers().length(), static_cast<int>(scene.layers.size())) << id;
    }
}

TEST(RecordFiles, GameAndBehavioursReadBack) {
    Opened g = open("game.vrk");
    auto game = kind<r::VrkGame>(g.root);
    ASSERT_TRUE(game);
    EXPECT_EQ(game->getGameAttributes().length(), static_cast<int>(toolstest::projectContent().game.gameAttributes.size()));
    Opened b = open("behaviors.vrk");
    auto defs = kind<vrk::io::VrkList>(b.root);
    ASSERT_TRUE(defs);
    EXPECT_EQ(defs->length(), static_cast<int>(toolstest::projectContent().behaviors.size()));
}

}  // namespace
