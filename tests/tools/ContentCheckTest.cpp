// The consistency checks: the game's own content passes them, and each kind
// of inconsistency is reported with the file and the field at fault.
#include "GameFolder.h"
#include "content-check/ScreenLayout.h"
#include "content/Check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

using content::Content;
using testing::HasSubstr;

content::Json readJson(const std::string& path) {
    std::ifstream in(path);
    return content::Json::parse(in);
}

// Read from disk again at each call, so a test may change the returned copy without touching what
// the next one gets.
content::Json projectConfig() { return readJson(toolstest::configFile()); }

// Runs both checkers and puts the problems of the content by itself before those of what the
// scripts need. The config is a parameter so that a case can pass one with altered key bindings;
// left out, it is the project's own, read at the time of the call.
std::vector<std::string> allProblems(const Content& c, const content::Json& config = projectConfig()) {
    auto problems = content::checkContent(c);
    for (auto& p : content::checkScriptNeeds(c, readJson(toolstest::needsFile()), config)) problems.push_back(p);
    return problems;
}

// Puts one problem on each line. No problems give "", which the test of the unbroken content
// compares with; the tests of broken content search the text for a fragment, so the position of a
// message among others does not matter.
std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& p : v) s += p + "\n";
    return s;
}

// The reference points into `c`, so writing through it changes the content under test; it lasts
// until actorTypes is resized. An unknown id throws, because a case that changed nothing would
// otherwise fail later with a less telling message.
content::ActorType& actorType(Content& c, int typeId) {
    for (auto& t : c.actorTypes)
        if (t.id == typeId) return t;
    throw std::runtime_error("no such actor type");
}

// Works as actorType() does, for sounds: the caller edits the entry in place, and an id that is
// gone throws.
content::Sound& sound(Content& c, int id) {
    for (auto& s : c.sounds)
        if (s.id == id) return s;
    throw std::runtime_error("no such sound");
}

// A scene that does not exist throws through at(), but an `aid` that the scene lacks removes
// nothing, and the case then fails for want of its message. remove_if moves the kept actors to the
// front and erase cuts off the rest, so later actors change their index but keep their `aid`.
void removeActor(Content& c, int scene, int aid) {
    auto& a = c.scenes.at(scene).actorInstances;
    a.erase(std::remove_if(a.begin(), a.end(), [aid](auto& i) { return i.aid == aid; }), a.end());
}

// Matches the pair in the order given: (0, 3) removes an entry with group1 0 and group2 3 and
// leaves one stored as (3, 0). Callers must therefore name the groups in the order the content
// stores them.
void removeGroupPair(Content& c, int a, int b) {
    auto& pairs = c.game.cgroups;
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [&](auto& p) { return p.group1 == a && p.group2 == b; }),
                pairs.end());
}

// Follows the type's `sprite` field instead of computing an id, so type 33 leads to sprite 1033 in
// the messages expected below. The sprite is changed for any other type that shows it too. A type
// whose sprite is undefined ends in the same exception as an unknown type.
content::Sprite& spriteOfType(Content& c, int typeId) {
    for (auto& t : c.actorTypes)
        if (t.id == typeId)
            for (auto& s : c.sprites)
                if (s.id == t.sprite) return s;
    throw std::runtime_error("no sprite for the type");
}

// Every animation of the genome type's sprite gets frames of size by size.
void genomeFrames(Content& c, int typeId, int size) {
    for (auto& a : spriteOfType(c, typeId).animations) a.frameWidth = a.frameHeight = size;
}

// The passing side of the size limit: 47 by 47 is accepted for type 79 here, while
// RefusesContentThatLacksWhatTheScriptsNeed expects 48 by 48 to be refused for type 146. Only the
// absence of sprite 1079 from the messages is tested, so a problem elsewhere does not fail this
// test.
TEST(ContentCheck, AGenomeFrameThatGetsInFromEverySpotPasses) {
    Content c = toolstest::projectContent();
    genomeFrames(c, 79, 47);
    EXPECT_THAT(joined(allProblems(c)), testing::Not(HasSubstr("sprite 1079")));
}

// The other tests lean on this one: since the unchanged content gives no message at all, a message
// found in a broken copy comes from the change made to it. When this fails, look here before the
// cases below.
TEST(ContentCheck, TheGameContentIsConsistent) {
    EXPECT_EQ(joined(allProblems(toolstest::projectContent())), "");
}

// One change made to a fresh copy of the project's content, with the message it must cause. `what`
// is printed when the expectation fails, since the cases share one line of code.
struct BrokenCase {
    const char* what;
    std::function<void(Content&)> breakIt;
    const char* expected;  // part of the message that names the file and field
};

// A single change may upset several rules at once. A case passes when its own message is among the
// problems, so further messages are allowed, and a reworded message in the checkers has to be
// reworded here as well.
TEST(ContentCheck, ReportsEachInconsistencyWithItsFileAndField) {
    const std::vector<BrokenCase> cases = {
        {"an actor of an undefined type",
         [](Content& c) { c.scenes.at(9).actorInstances[0].id = 99999; },
         "scenes/scene-9.json: actorInstances[0].id: no actor type 99999"},
        {"an animation a script needs is missing",
         [](Content& c) {
             // Renamed instead of erased: the sprite keeps as many animations in the same places,
             // so nothing that refers to them by index is disturbed and the missing name is the
             // one thing wrong.
             for (auto& a : spriteOfType(c, 33).animations)
                 if (a.name == "Cut") a.name = "Snip";
         },
         "needs the animation \"Cut\" (actor type 33)"},
        {"a colour the phase 3 player needs is missing",
         [](Content& c) {
             // Erased here, so the animations after "Orange" move down one place. The expected
             // text leaves out the sprite and type and holds on to the name that is missing.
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
             // Takes the first type that has a behaviour attached, whichever it is, and stops
             // there so that one entry is wrong. The expected text names no type for the same
             // reason.
             for (auto& t : c.actorTypes)
                 if (!t.snippets.empty()) {
                     // The value 1.0 suits the declared type "number", which leaves the unknown id
                     // 77 as the fault to be found.
                     t.snippets[0].properties.push_back({77, "number", 1.0});
                     break;
                 }
         },
         "has no attribute 77"},
        {"an attribute value of the wrong kind",
         [](Content& c) {
             // Both lists are tested before their first entries are used, as indexing an empty
             // vector is undefined.
             for (auto& t : c.actorTypes)
                 if (!t.snippets.empty() && !t.snippets[0].properties.empty()) {
                     // The declared type stays and the value becomes text. The expected message
                     // says "number", so the first property found this way has to be one of that
                     // type; reordering the actor types can break this case.
                     t.snippets[0].properties[0].value = "ninety";
                     break;
                 }
         },
         "properties[0].value: not a value of type number"},
        {"a layer order with a gap",
         [](Content& c) {
             // Scene 0 is expected to number its layers 0, 1, 2. Sending its image layers to 9
             // leaves a hole in that run.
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
             // The type itself stays, so references to id 96 still resolve and what is lost is the
             // link to its events.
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
             // Three frames of 4000 pixels side by side make a sheet 12000 pixels wide, over the
             // limit of 8192. The frame count and the three durations are set to agree with each
             // other, so the width is what gets reported.
             auto& a = c.sprites[0].animations[0];
             a.frameWidth = 4000;
             a.across = 3;
             a.numFrames = 3;
             a.durations = {100, 100, 100};
         },
         "sprites.json: [0].animations[0]: the sheet would be larger than 8192 pixels a side"},
        {"scripts on an actor type in minimal physics",
         [](Content& c) {
             // The type keeps its scripts and changes its mode alone, because it is the two
             // together that are refused.
             for (auto& t : c.actorTypes)
                 if (t.id == 237) t.physicsMode = 2;
         },
         "physicsMode: an actor in minimal physics (2) runs no scripts or behaviours"},
        {"a placed actor whose picture the scene does not load",
         [](Content& c) { spriteOfType(c, 184).atlasID = 3; },
         "scenes/scene-60.json: actorInstances[0].id: actor type 184 shows sprite 1184 of atlas 3 \"Levels\", which "
         "the scene does not load (atlasMembers)"},
        {"a backdrop the scene does not load",
         [](Content& c) { c.scenes.at(57).atlasMembers = {2}; },
         "scenes/scene-57.json: layers[4].resourceID: background 2003 is of atlas 1 \"Opening\", which the "
         "scene does not load (atlasMembers)"},
        {"a picture its scripts create that the level does not load",
         [](Content& c) { spriteOfType(c, 201).atlasID = 4; },
         "scenes/scene-0.json: atlasMembers: made by its scripts: actor type 201 shows sprite 1201 of atlas 4"},
        {"a font outside the atlas for all scenes",
         [](Content& c) { c.fonts[0].atlasID = 4; },
         "fonts.json: font 28.atlasID: the scripts use it in any scene, so its atlas must be marked allScenes"},
        {"a resource its atlas does not list",
         [](Content& c) {
             // Removes 1190 from the lists while the sprite still names atlas 2 as its own. The
             // next case is the reverse: the sprite names atlas 1 while the list of atlas 2 still
             // holds it. Between them they require the two records to agree in both directions.
             for (auto& a : c.game.atlases) std::erase(a.members, 1190);
         },
         "game.json: atlases: atlas 2 \"Story cards\" does not list its resource 1190 (sprites.json "},
        {"an atlas listing a resource of another",
         [](Content& c) { spriteOfType(c, 190).atlasID = 1; },
         "resource 1190 names atlas 1 as its own"},
        {"a concave collision polygon",
         [](Content& c) {
             // The corner (5, 2) is dented inwards. Going round, the cross product of the edges
             // meeting at (10, 0) is 20 and at (5, 2) it is -50; a convex outline keeps one sign
             // throughout. The old shapes are cleared first so that this one has the index 0 that
             // the message names.
             auto& shape = c.sprites[0].animations[0].shapes;
             shape.clear();
             content::AnimShape s;
             s.shape.kind = content::Shape::Kind::Polygon;
             s.shape.points = {{0, 0}, {10, 0}, {5, 2}, {10, 10}, {0, 10}};
             shape.push_back(s);
         },
         "sprites.json: [0].animations[0].shapes[0]: a polygon must be convex"},
    };
    // The content is loaded anew for each case. Were one copy shared, the changes would pile up
    // and a message could come from an earlier case.
    for (const auto& tc : cases) {
        Content c = toolstest::projectContent();
        tc.breakIt(c);
        EXPECT_THAT(joined(allProblems(c)), HasSubstr(tc.expected)) << tc.what;
    }
}

// What the scripts rely on and nothing else would catch: each missing need
// fails the check, naming the file and the field.
struct MissingNeed {
    // Has two changes because a need can be unmet in the content or in the key bindings of the
    // config. Both are called for each case, so neither may be left empty: an empty std::function
    // throws when called.
    const char* what;
    std::function<void(Content&)> breakContent;
    std::function<void(content::Json&)> breakConfig;
    const char* expected;
};

TEST(ContentCheck, RefusesContentThatLacksWhatTheScriptsNeed) {
    // Fills the config change of cases that alter the content alone. The generic parameter lets it
    // convert to the function type wanted.
    const auto none = [](auto&) {};
    const std::vector<MissingNeed> cases = {
        {"a level without the orbiting partner of its drag stop", [](Content& c) { removeActor(c, 9, 20); }, none,
         "scenes/scene-9.json: actorInstances: the drag stop's orbiting partner needs an actor of type 52"},
        {"the name entry's field without its text input",
         [](Content& c) { actorType(c, 240).snippets.clear(); }, none,
         "scenes/scene-69.json: actorInstances: actor 7 (the text entry field) needs behaviour 174 attached"},
        {"the name entry without its field", [](Content& c) { removeActor(c, 69, 7); }, none,
         "scenes/scene-69.json: actorInstances: the text entry field needs actor 7"},
        {"a player type that does not follow the mouse", [](Content& c) { actorType(c, 44).snippets.clear(); }, none,
         "actortypes.json: actor type 44.snippets: the player's actor (dragged and turned by the mouse) needs behaviour 2"},
        {"no projectile type",
         [](Content& c) {
             // The whole type goes, and the message must come from the scripts creating it by id,
             // not from an actor placed in a scene.
             auto& t = c.actorTypes;
             t.erase(std::remove_if(t.begin(), t.end(), [](auto& a) { return a.id == 47; }), t.end());
         },
         none, "actortypes.json: id: the scripts create actor type 47, which is not defined"},
        {"a behaviour class missing",
         [](Content& c) {
             // The new name is a leading part of the real one, so this also shows that a class has
             // to match in full and not just by its beginning.
             for (auto& b : c.behaviors)
                 if (b.id == 166) b.classname = "scripts.Design_166_166_Anchor";
         },
         none, "no behaviour names the script class scripts.Design_166_166_AnchortoScreen"},
        {"a behaviour attribute renamed away from its script's field",
         [](Content& c) {
             // The renamed attribute is reported under its new name, _Velocity, as one that the
             // script has no field for.
             for (auto& b : c.behaviors)
                 if (b.id == 7)
                     for (auto& a : b.attributes)
                         if (a.name == "_Speed") a.name = "_Velocity";
         },
         none, "behaviors.json: behaviour 7.attributes: _Velocity is no field of the script scripts.Design_7_7_8WayMovement"},
        {"a behaviour attribute of another type",
         [](Content& c) {
             // The name still matches a field of the script; the type does not, so comparing names
             // alone would miss this.
             for (auto& b : c.behaviors)
                 if (b.id == 1)
                     for (auto& a : b.attributes)
                         if (a.name == "_BulletType") a.type = "number";
         },
         none,
         "behaviors.json: behaviour 1.attributes: _BulletType must be of type \"actortype\" for the script "
         "scripts.Design_1_1_FireBullet"},
        {"a behaviour attribute dropped",
         [](Content& c) {
             // Dropped by position: the expected message names _Control, so that must stay the
             // third attribute of behaviour 136, or this case needs another index.
             for (auto& b : c.behaviors)
                 if (b.id == 136) b.attributes.erase(b.attributes.begin() + 2);
         },
         none, "behaviors.json: behaviour 136.attributes: the script scripts.Design_136_136_OnScreenButton needs the attribute _Control"},
        {"a scene behaviour made an actor's",
         [](Content& c) {
             // The id and the class stay as they are, so the script is still found and the
             // disagreement is about what it attaches to.
             for (auto& b : c.behaviors)
                 if (b.id == 176) b.type = "actor";
         },
         none, "behaviors.json: behaviour 176.type: the script scripts.Design_176_176_OpenURLModified is a scene behaviour"},
        {"a game attribute missing", [](Content& c) { c.game.gameAttributes.erase("Velko in Region"); }, none,
         "game.json: gameAttributes.Velko in Region: the scripts need the game attribute \"Velko in Region\""},
        {"a game attribute of another kind", [](Content& c) { c.game.gameAttributes["Phase"] = 1.0; }, none,
         "game.json: gameAttributes.Phase: must be an integer, not a float"},
        {"a game attribute starting elsewhere", [](Content& c) { c.game.gameAttributes["Move Check"] = false; }, none,
         "game.json: gameAttributes.Move Check: the scripts start from true, not false"},
        {"a control without keys", [](Content&) {}, [](content::Json& config) { config["keys"].erase("Next/Start"); },
         "game-config.json: keys: the scripts need the control \"Next/Start\" bound to a key"},
        {"a control bound to nothing", [](Content&) {},
         [](content::Json& config) { config["keys"]["4"] = content::Json::array(); },
         "the scripts need the control \"4\" bound to a key"},
        {"a level without a middle layer for actors",
         [](Content& c) {
             // The layer keeps order 1 and changes its record, so the run of order values has no
             // gap and what the scene lacks is a place for actors.
             for (auto& l : c.scenes.at(9).layers)
                 if (l.isInteractive() && l.order == 1) l.record = "VrkImageBackground";
         },
         none, "scenes/scene-9.json: layers: the scripts create actors on layer order 1"},
        {"the title music read whole", [](Content& c) { sound(c, 255).stream = false; }, none,
         "sounds.json: sound 255.stream: the title music, looped on channel 0 across the scenes must be streamed"},
        {"the title music played once", [](Content& c) { sound(c, 255).loop = false; }, none,
         "sounds.json: sound 255.loop: the title music, looped on channel 0 across the scenes must loop"},
        {"players and genomes apart", [](Content& c) { removeGroupPair(c, 0, 3); }, none,
         "the genome catch (player and genome) need actor types 40 and 33 to collide"},
        {"the orbiter out of the player's way", [](Content& c) { actorType(c, 130).groupID = 2; }, none,
         "the drag stop (player and orbiter) need actor types 44 and 130 to collide"},
        {"parts that cannot join", [](Content& c) { removeGroupPair(c, 3, 3); }, none,
         "the parts joining (part and part) need actor types 19 and 15 to collide"},
        {"a player colour the protein cannot touch",
         [](Content& c) {
             // Changes the shapes of one animation and leaves the type's own group alone. The
             // check therefore has to look at the shapes in each colour, and its message has to
             // say which colour fails.
             for (auto& a : spriteOfType(c, 81).animations)
                 if (a.name == "Blue")
                     for (auto& shape : a.shapes) shape.groupID = 2;  // the pictures' group, which touches nothing
         },
         none,
         "game.json: cgroups: the protein's freeze (protein and player) need actor types 198 and 81 to collide in the "
         "animation \"Blue\" of actor type 81"},
        {"a solid protein",
         [](Content& c) {
             // One solid shape in one animation is enough, since the rule covers every shape of
             // the type. at(0) throws if the animation has no shape, rather than letting the case
             // change nothing.
             for (auto& a : spriteOfType(c, 198).animations)
                 if (a.name == "3") a.shapes.at(0).sensor = false;
         },
         none,
         "sprites.json: sprite 1198.animations.3.shapes.0.sensor: the protein's lock (it sits on the player's actor it "
         "holds) needs every shape of actor type 198 to be a sensor"},
        {"an escaping phage no region sees", [](Content& c) { actorType(c, 3).groupID = 1; }, none,
         "actortypes.json: actor type 3: the escape (an assembled phage leaving region 0) needs its shapes in a group "
         "that regions sense"},
        {"a solid corner marker", [](Content& c) { actorType(c, 96).groupID = 3; }, none,
         "actortypes.json: actor type 96.groupID: it must collide with nothing"},
        {"a red guide RNA that touches blue DNA", [](Content& c) { c.game.cgroups.push_back({4, 9}); }, none,
         "sprites.json: sprite 1136.animations.Red.shapes: the colour selection (a guide RNA cuts only viral DNA of "
         "its own colour) must not let the player's actor (type 136) in \"Red\" touch a genome (type 142) in \"Blue\""},
        {"a colour shape left in its owner's group",
         [](Content& c) {
             // The counterpart of the case before it: there an added group pair lets Red touch
             // Blue, which must not happen; here Green no longer touches Green, which must. A
             // selection by colour needs both halves.
             for (auto& a : spriteOfType(c, 81).animations)
                 if (a.name == "Green")
                     for (auto& shape : a.shapes) shape.groupID = -1000;
         },
         none,
         "sprites.json: sprite 1081.animations.Green.shapes: the colour selection (a guide RNA cuts only viral DNA of "
         "its own colour) needs the player's actor (type 81) in \"Green\" to touch a genome (type 79) in \"Green\""},
        {"a genome colour without its cut",
         [](Content& c) {
             // The colour "Green" stays and its partner goes, so the message has to name the pair
             // and not merely a missing animation.
             for (auto& a : spriteOfType(c, 144).animations)
                 if (a.name == "CutG") a.name = "Default";
         },
         none,
         "sprite 1144.animations: the colour selection (a guide RNA cuts only viral DNA of its own colour) needs "
         "the cut \"CutG\" beside the colour \"Green\" (actor type 144)"},
        {"a colour player starting colourless", [](Content& c) { spriteOfType(c, 138).defaultAnimation = 0; }, none,
         "sprites.json: sprite 1138.defaultAnimation: the player's actor of scene 13 must start in the animation "
         "\"Orange\""},
        {"the colour marker away from the first selector",
         [](Content& c) {
             // Actor 5 stays where it is, so the marker at 78 no longer stands at x 20 beneath it.
             for (auto& a : c.scenes.at(52).actorInstances)
                 if (a.aid == 4) a.x = 78;
         },
         none, "scenes/scene-52.json: actorInstances: actor 4 (the colour marker) must start at x 20, under actor 5"},
        {"genome frames too large to get in from the lower corners", [](Content& c) { genomeFrames(c, 33, 56); }, none,
         "sprites.json: sprite 1033.animations.Default.frameWidth: a viral genome drifting in from the level's spawn "
         "spots (it wanders and builds parts only once inside) needs a frame that gets within 205 pixels of the centre "
         "from (566, 380), which 56 by 56 does not (actor type 33)"},
        {"a genome frame one pixel too large for the lower left", [](Content& c) { genomeFrames(c, 146, 48); }, none,
         "sprite 1146.animations.Default.frameWidth: a viral genome drifting in from the level's spawn spots (it "
         "wanders and builds parts only once inside) needs a frame that gets within 205 pixels of the centre from "
         "(353, 367), which 48 by 48 does not"},
    };
    // Content and config are both fresh for each case, and both changes are made before the checks
    // run, so a case may alter either one or the two together.
    for (const auto& tc : cases) {
        Content c = toolstest::projectContent();
        content::Json config = projectConfig();
        tc.breakContent(c);
        tc.breakConfig(config);
        EXPECT_THAT(joined(allProblems(c, config)), HasSubstr(tc.expected)) << tc.what;
    }
}

// Text the screens draw over other text or over a picture is refused, with
// the screen, both things and where they land.
TEST(ContentCheck, RefusesTextDrawnOverTextOrAPicture) {
    // Read once and shared, since the cases change the content and never the needs.
    const content::Json needs = readJson(toolstest::needsFile());
    // The font metrics are taken from the changed content as well, so a font size set by a case
    // alters the measured width and height of its text. Metrics of the original content would hide
    // the overlap.
    const auto layoutProblems = [&](const Content& c) {
        return joined(content::checkScreenLayouts(c, needs, content::fontMetrics(c), projectConfig()));
    };
    EXPECT_EQ(layoutProblems(toolstest::projectContent()), "") << "the game's own screens";

    // Goes by font, not by text: whatever is written in that font grows, on each screen that uses
    // it. An unknown id changes nothing.
    const auto fontSize = [](Content& c, int id, int size) {
        for (auto& f : c.fonts)
            if (f.id == id) f.size = size;
    };
    // Moves the actor up or down and keeps its x, so the overlap comes from the height alone. An
    // `aid` the scene lacks leaves the layout as it was.
    const auto moveActor = [](Content& c, int scene, int aid, int y) {
        for (auto& a : c.scenes.at(scene).actorInstances)
            if (a.aid == aid) a.y = y;
    };
    // Each case either enlarges a font until its text reaches a neighbour or moves a picture onto
    // text. Moving actor 6 to y 255, for example, brings its picture onto the line at y 264-284.
    // The coordinates in the messages depend on the font metrics and must be updated when a font
    // or a screen changes.
    const std::vector<std::pair<std::function<void(Content&)>, std::string>> cases = {
        {[&](Content& c) { fontSize(c, 223, 50); },
         "scenes/scene-1.json: actorInstances: on the bonus summary, \"8888\" (font 223) at x 180-329, y 320-364 is "
         "drawn over \"seconds.\" (font 166)"},
        {[&](Content& c) { moveActor(c, 58, 6, 255); },
         "scenes/scene-58.json: actorInstances: on the story screen, \"the survival of Dozuverov is in your hands!\" "
         "(font 78) at x 288-739, y 264-284 is drawn over the picture of actor 6"},
        {[&](Content& c) { fontSize(c, 78, 40); }, "on the \"Act 3:\" card, \"Act 3:\" (font 78)"},
        {[&](Content& c) { moveActor(c, 1, 2, 290); }, "on the first loss, \"Let's try that again...\" (font 165)"},
    };
    // These cases have no label; a failure prints the expected text, which names the screen.
    for (const auto& [breakContent, expected] : cases) {
        Content c = toolstest::projectContent();
        breakContent(c);
        EXPECT_THAT(layoutProblems(c), HasSubstr(expected));
    }
}

// Covers more than overlapping text: a box with the wrong picture under its prompt, a field too
// narrow for what is typed into it, and one part of a picture covering another part.
TEST(ContentCheck, RefusesAScreenWhosePartsHideOrMissEachOther) {
    const content::Json needs = readJson(toolstest::needsFile());
    const auto layoutProblems = [&](const Content& c) {
        return joined(content::checkScreenLayouts(c, needs, content::fontMetrics(c), projectConfig()));
    };
    // The comma joins both assignments into the one statement under the `if`; with a semicolon
    // between them, y would be set for every actor of the scene.
    const auto placeActor = [](Content& c, int scene, int aid, int x, int y) {
        for (auto& a : c.scenes.at(scene).actorInstances)
            if (a.aid == aid) a.x = x, a.y = y;
    };
    // The return type is spelled out so that the lambda hands back a reference into the sprite's
    // art. A deduced type would be a copy, and the edits made to it would be lost. It looks at the
    // sprite's first animation and leaves the check of `index` to the caller.
    const auto figure = [](Content& c, int sprite, size_t index) -> content::Json& {
        for (auto& s : c.sprites)
            if (s.id == sprite) return s.animations.front().art["figures"][index];
        throw std::runtime_error("no such sprite");
    };
    const std::vector<std::pair<std::function<void(Content&)>, std::string>> cases = {
        // The title's hint bar back at the bottom, where the credits panel says how to close it.
        {[&](Content& c) { placeActor(c, 57, 1, 62, 440); },
         "scenes/scene-57.json: actorInstances: on the credits panel, \"Click anywhere to close.\" (font 246) at x "
         "415-607, y 484-499 is drawn over the picture of actor 1"},
        // The text field below the score, the name plate right under the prompt.
        {[&](Content& c) { placeActor(c, 69, 7, 272, 240); },
         "on the name entry, the box under \"Enter a player name:\" is the picture of actor 4, not the text field, "
         "actor 7"},
        // A field narrower than the longest name it takes.
        {[&](Content& c) { spriteOfType(c, 240).animations.front().frameWidth = 420; },
         "on the name entry, the text typed into actor 7 (\"WWWWWWWWWWWWWWWW\")"},
        // The defender in front of the cell's face on the act cards, where it stood.
        {[&](Content& c) {
             // Writes position and size into the copy's art. No actor moves, so the overlap lies
             // within one sprite, between figure 1 and the eyes of figure 0.
             auto& defender = figure(c, 1184, 1);
             defender["x"] = 350;
             defender["y"] = 140;
             defender["size"] = 94;
         },
         "scenes/scene-60.json: actorInstances: on the \"Act 1:\" card, the picture of actor 1 (sprite 1184): the "
         "defender (art.figures[1]) hides part of the cell's eyes (art.figures[0])"},
        // A key prompt moved up into the story's text.
        {[&](Content& c) { placeActor(c, 58, 27, 332, 250); },
         "on the story screen, \"the survival of Dozuverov is in your hands!\" (font 78) at x 288-739, y 264-284 is "
         "drawn over the picture of actor 27"},
    };
    // Loads the content again for each case, so a widened field or a moved plate does not carry
    // over to the next screen.
    for (const auto& [breakContent, expected] : cases) {
        Content c = toolstest::projectContent();
        breakContent(c);
        EXPECT_THAT(layoutProblems(c), HasSubstr(expected));
    }
}

// Three ways for a prompt to fail: it is absent, it leaves out one of the keys, or the binding has
// changed and the words have not. The key's name is looked up in the config, which is why the last
// one counts.
TEST(ContentCheck, RefusesAWaitingScreenWhosePromptDoesNotNameItsKey) {
    const content::Json needs = readJson(toolstest::needsFile());
    // The change takes the config too, because the last case leaves the content alone and rebinds
    // a key.
    struct Case {
        std::function<void(Content&, content::Json&)> change;
        std::string expected;
    };
    const std::vector<Case> cases = {
        // The story screen as it was: waiting for SPACE, saying nothing.
        {[](Content& c, content::Json&) { removeActor(c, 58, 27); },
         "scenes/scene-58.json: actorInstances: on the story screen, the screen waits for \"Next/Start\" (SPACE) and "
         "shows no prompt that says so"},
        // A prompt that names one of the welcome screen's two keys.
        {[](Content& c, content::Json&) {
             // The prompt's words are lines in the sprite's art, so they are replaced there. SPACE
             // is still named, and the missing one is ENTER, the key bound to "enter".
             spriteOfType(c, 256).animations.front().art["lines"] = content::Json::array({"SPACE: continue"});
         },
         "scenes/scene-41.json: actorInstances: on the welcome screen, the prompt, actor 27, does not name ENTER, the "
         "key of \"enter\" that the screen waits for"},
        // The key bound elsewhere than the prompts say.
        {[](Content&, content::Json& config) { config["keys"]["Z"] = content::Json::array({"X"}); },
         "scenes/scene-43.json: actorInstances: on the game-won screen, the prompt, actor 27, does not name X"},
    };
    // The changed config is passed on to the check here; the layoutProblems helpers above read the
    // project's own and could not show a rebound key.
    for (const auto& [change, expected] : cases) {
        Content c = toolstest::projectContent();
        content::Json config = projectConfig();
        change(c, config);
        EXPECT_THAT(joined(content::checkScreenLayouts(c, needs, content::fontMetrics(c), config)), HasSubstr(expected));
    }
}

}  // namespace
