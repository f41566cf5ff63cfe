// The game's own four data files, as the content build writes them, load
// through the game data and the game model, and every resource and
// behaviour of the content builds into its model.
#include "GameFolder.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/io/DataSeam.h"
#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/actor/Sprite.h"
#include "com/quorvel/models/behaviors/Behavior.h"
#include "kit/assets/AssetLibrary.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>

namespace {

using quorvel::io::Data;
using quorvel::models::GameModel;

class GameDataLoad : public testing::Test {
protected:
    void SetUp() override {
        forget();
        saved_ = Data::fileSource;
        quorvel::io::DataSeam::install();
        Data::fileSource = [](const std::string& name) {
            std::ifstream in(toolstest::gameDir() + "/" + name, std::ios::binary);
            return Data::Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        };
        // The game's files by name, as the game registers them: sound
        // effects of active atlases load while their resources are built.
        const std::string game = toolstest::gameDir() + "/";
        kit::Assets::registerLibrary("default", kit::AssetLibrary::fromManifest(game + "manifest/default.json", game));
        // The screen set-up names the image folder before the game builds
        // any resource: backgrounds of active atlases load their frames
        // from it as they are built.
        savedImageFolder_ = quorvel::settings::EngineSettings::s.IMG_BASE;
        quorvel::settings::EngineSettings::s.IMG_BASE = "1x";
    }
    void TearDown() override {
        forget();
        quorvel::settings::EngineSettings::s.IMG_BASE = savedImageFolder_;
        kit::Assets::reset();
        Data::fileSource = saved_;
    }
    static void forget() {
        GameModel::resetStatics();
        Data::resetStatics();
    }
    // The class name of the model built for one identifier.
    static std::string built(int id) {
        auto model = Data::get()->resources.get(id);
        return model ? model->getClass().name() : "nothing";
    }
    const content::Content& content = toolstest::projectContent();
    testing_support::TraceCapture traces;

private:
    std::function<Data::Bytes(const std::string&)> saved_;
    std::string savedImageFolder_;
};

TEST_F(GameDataLoad, GameModelHoldsTheContentsScenesAtlasesAndAttributes) {
    auto model = GameModel::get();
    model->loadScenes();
    EXPECT_EQ(model->scenes.size(), content.sceneList.size());
    for (const auto& header : content.sceneList) {
        ASSERT_TRUE(model->scenes.count(header.id)) << header.id;
        EXPECT_EQ(model->scenes.at(header.id)->name, header.name);
    }
    EXPECT_EQ(model->atlases.size(), content.game.atlases.size());
    for (const auto& [name, value] : content.game.gameAttributes.items())
        EXPECT_TRUE(model->gameAttributes.asStringMap().items.count(name)) << name;
    // The game file and scene list are read once and then let go.
    EXPECT_EQ(Data::get()->gameVrk, nullptr);
    EXPECT_EQ(Data::get()->sceneListVrk, nullptr);
}

TEST_F(GameDataLoad, EveryResourceBuildsIntoTheModelOfItsKind) {
    struct Kind {
        const char* className;
        std::vector<int> ids;
    };
    std::vector<Kind> kinds = {{"com.quorvel.models.actor.Sprite", {}},
                               {"com.quorvel.models.actor.ActorType", {}},
                               {"com.quorvel.models.Font", {}},
                               {"com.quorvel.models.Sound", {}}};
    for (const auto& s : content.sprites) kinds[0].ids.push_back(s.id);
    for (const auto& t : content.actorTypes) kinds[1].ids.push_back(t.id);
    for (const auto& f : content.fonts) kinds[2].ids.push_back(f.id);
    for (const auto& s : content.sounds) kinds[3].ids.push_back(s.id);
    for (const auto& kind : kinds)
        for (int id : kind.ids) EXPECT_EQ(built(id), kind.className) << id;
    for (const auto& b : content.backgrounds)
        EXPECT_NE(built(b.id).find("Background"), std::string::npos) << b.id;
    EXPECT_TRUE(traces.lines().empty()) << traces.lines().front();
}

TEST_F(GameDataLoad, SpritesAndActorTypesCarryTheirContent) {
    auto data = Data::get();
    // Sprites may share a name: the name key finds the later one.
    std::map<std::string, const content::Sprite*> byName;
    for (const auto& s : content.sprites) byName[s.name] = &s;
    for (const auto& [name, s] : byName) {
        auto sprite = std::dynamic_pointer_cast<quorvel::models::actor::Sprite>(data->resourceMap.get("Sprite_" + name));
        ASSERT_TRUE(sprite) << name;
        EXPECT_EQ(sprite->ID, s->id);
    }
    for (const auto& s : content.sprites) {
        auto sprite = std::dynamic_pointer_cast<quorvel::models::actor::Sprite>(data->resources.get(s.id));
        ASSERT_TRUE(sprite) << s.id;
        EXPECT_EQ(sprite->animations.size(), s.animations.size()) << s.name;
    }
    auto types = data->getAllActorTypes();
    EXPECT_EQ(types.size(), content.actorTypes.size());
    for (const auto& t : content.actorTypes) {
        auto type = std::dynamic_pointer_cast<quorvel::models::actor::ActorType>(data->resources.get(t.id));
        ASSERT_TRUE(type) << t.id;
        EXPECT_EQ(type->name, t.name);
        EXPECT_TRUE(data->resources.get(type->spriteID)) << t.name << " has no sprite";
    }
}

TEST_F(GameDataLoad, EveryBehaviourDefinitionBuilds) {
    auto data = Data::get();
    for (const auto& def : content.behaviors) {
        auto behavior = data->behaviors.get(def.id);
        ASSERT_TRUE(behavior) << def.id;
        EXPECT_EQ(behavior->name, def.name);
        EXPECT_EQ(behavior->classname, def.classname);
        EXPECT_EQ(behavior->attributes.asStringMap().items.size(), def.attributes.size()) << def.name;
    }
}

}  // namespace
