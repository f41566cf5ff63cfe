// The consistency checks: the game's own content passes them, and each kind
// of inconsistency is reported with the file and the field at fault.
#include "GameFolder.h"
#include "content/Check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

using content::Content;
using testing::HasSubstr;

content::Json needs() {
    std::ifstream in(toolstest::needsFile());
    return content::Json::parse(in);
}

std::vector<std::string> allProblems(const Content& c) {
    auto problems = content::checkContent(c);
    for (auto& p : content::checkScriptNeeds(c, needs())) problems.push_back(p);
    return problems;
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& p : v) s += p + "\n";
    return s;
}

content::Sprite& spriteOfType(Content& c, int typeId) {
    for (auto& t : c.actorTypes)
        if (t.id == typeId)
            for (auto& s : c.sprites)
                if (s.id == t.sprite) return s;
    throw std::runtime_error("no sprite for the type");
}

TEST(ContentCheck, TheGameContentIsConsistent) {
    EXPECT_EQ(joined(allProblems(toolstest::projectContent())), "");
}

struct BrokenCase {
    const char* what;
    std::function<void(Content&)> breakIt;
    const char* expected;  // part of the message that names the file and field
};

TEST(ContentCheck, ReportsEachInconsistencyWithItsFileAndField) {
    const std::vector<BrokenCase> cases = {
        {"an actor of an undefined type",
         [](Content& c) { c.scenes.at(9).actorInstances[0].id = 99999; },
         "scenes/scene-9.json: actorInstances[0].id: no actor type 99999"},
        {"an animation a script needs is missing",
         [](Content& c) {
             for (auto& a : spriteOfType(c, 33).animations)
                 if (a.name == "Cut") a.name = "Snip";
         },
         "needs the animation \"Cut\" (actor type 33)"},
        {"a colour the phase 3 player needs is missing",
         [](Content& c) {
             auto& anims = spriteOfType(c, 140).animations;
             anims.erase(std::remove_if(anims.begin(), anims.end(), [](auto& a) { return a.name == "Orange"; }), anims.end());
         },
         "needs the animation \"Orange\""},
        {"a font the scripts use is missing",
         [](Content& c) { c.fonts.erase(c.fonts.begin()); },
         "fonts.json: fonts: the scripts use font 28"},
        {"a sound the scripts use is missing",
         [](Content& c) {
             c.sounds.erase(std::remove_if(c.sounds.begin(), c.sounds.end(), [](auto& s) { return s.id == 162; }), c.sounds.end());
         },
         "the scripts use sound 162"},
        {"a sprite that does not exist",
         [](Content& c) { c.actorTypes[0].sprite = 424242; },
         "actortypes.json: [0].sprite: no sprite 424242"},
        {"an attribute the behaviour does not have",
         [](Content& c) {
             for (auto& t : c.actorTypes)
                 if (!t.snippets.empty()) {
                     t.snippets[0].properties.push_back({77, "number", 1.0});
                     break;
                 }
         },
         "has no attribute 77"},
        {"an attribute value of the wrong kind",
         [](Content& c) {
             for (auto& t : c.actorTypes)
                 if (!t.snippets.empty() && !t.snippets[0].properties.empty()) {
                     t.snippets[0].properties[0].value = "ninety";
                     break;
                 }
         },
         "properties[0].value: not a value of type number"},
        {"a layer order with a gap",
         [](Content& c) {
             for (auto& l : c.scenes.at(0).layers)
                 if (l.isImage()) l.order = 9;
         },
         "scenes/scene-0.json: layers: the layers' order values must run 0, 1, 2"},
        {"an actor on a layer the scene lacks",
         [](Content& c) { c.scenes.at(57).actorInstances[0].z = 12; },
         "scenes/scene-57.json: actorInstances[0].z: no interactive layer 12"},
        {"a level without its region",
         [](Content& c) { c.scenes.at(14).regions.clear(); },
         "scenes/scene-14.json: regions: the scene script needs region 0"},
        {"a dialogue without its balloon",
         [](Content& c) {
             auto& a = c.scenes.at(67).actorInstances;
             a.erase(std::remove_if(a.begin(), a.end(), [](auto& i) { return i.aid == 4; }), a.end());
         },
         "scenes/scene-67.json: actorInstances: the speech balloon needs actor 4"},
        {"the bonus round without its count-up behaviour",
         [](Content& c) { c.scenes.at(56).snippets.clear(); },
         "scenes/scene-56.json: snippets: the scene needs behaviour 154 attached"},
        {"a scene event behaviour that does not exist",
         [](Content& c) { c.scenes.at(1).eventSnippetID = 31337; },
         "scenes/scene-1.json: eventSnippetID: no behaviour 31337"},
        {"a scene whose events are another scene's",
         [](Content& c) { c.scenes.at(58).eventSnippetID = c.scenes.at(59).eventSnippetID; },
         "scenes/scene-58.json: eventSnippetID: must name the event behaviour of scripts.SceneEvents_58"},
        {"an actor type without its events",
         [](Content& c) {
             for (auto& t : c.actorTypes)
                 if (t.id == 96) t.eventSnippetID = -1;
         },
         "actor type 96.eventSnippetID: must name the event behaviour of scripts.ActorEvents_96"},
        {"two resources with one id",
         [](Content& c) { c.sounds[0].id = c.fonts[0].id; },
         "is already used by fonts.json fonts[0]"},
        {"a scene missing from the scene list",
         [](Content& c) { c.sceneList.pop_back(); },
         "is missing from scenes.json"},
        {"a sheet too wide for a texture",
         [](Content& c) {
             auto& a = c.sprites[0].animations[0];
             a.frameWidth = 4000;
             a.across = 3;
             a.numFrames = 3;
             a.durations = {100, 100, 100};
         },
         "sprites.json: [0].animations[0]: the sheet would be larger than 8192 pixels a side"},
        {"scripts on an actor type in minimal physics",
         [](Content& c) {
             for (auto& t : c.actorTypes)
                 if (t.id == 237) t.physicsMode = 2;
         },
         "physicsMode: an actor in minimal physics (2) runs no scripts or behaviours"},
        {"a concave collision polygon",
         [](Content& c) {
             auto& shape = c.sprites[0].animations[0].shapes;
             shape.clear();
             content::AnimShape s;
             s.shape.kind = content::Shape::Kind::Polygon;
             s.shape.points = {{0, 0}, {10, 0}, {5, 2}, {10, 10}, {0, 10}};
             shape.push_back(s);
         },
         "sprites.json: [0].animations[0].shapes[0]: a polygon must be convex"},
    };
    for (const auto& tc : cases) {
        Content c = toolstest::projectContent();
        tc.breakIt(c);
        EXPECT_THAT(joined(allProblems(c)), HasSubstr(tc.expected)) << tc.what;
    }
}

}  // namespace
