// Cross-file checks of the content; see Check.h.
#include "Check.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace content {
namespace {

// Checks that the ids by which the content files refer to one another are defined, unique and fit
// for their use, and describes what is not, with its file and field. checkContent builds a Checker
// over the loaded content, and run goes through it area by area; the checks report through fail
// and carry on, so one pass can list many problems. collectResources has to come first, because
// checkGame compares the atlas members with the maps it fills. atlasesLoadedIn and typeNotLoadedIn
// stand outside the class and need just the content, a scene and, for the second, an actor type's
// id.
std::string at(const std::string& file, const std::string& field) { return file + ": " + field + ": "; }
// An empty base gives a bare "[3]", used for files whose entries are named by position alone.
// Calls nest: "[3].animations" becomes "[3].animations[0]".
std::string idx(const std::string& base, std::size_t i) { return base + "[" + std::to_string(i) + "]"; }

// A physics polygon must be convex with 3 to 8 distinct vertices.
std::string polygonProblem(const std::vector<Point>& pts) {
    // The lower bound also makes a, b and c below three different entries of the list.
    if (pts.size() < 3 || pts.size() > 8) return "a polygon needs 3 to 8 points";
    double sign = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const Point& a = pts[i];
        const Point& b = pts[(i + 1) % pts.size()];
        const Point& c = pts[(i + 2) % pts.size()];
        // The cross product of two edges in a row; its sign tells which way the outline turns at
        // b. For (0,0), (1,0), (1,1) it is 1 * 1 - 0 * 0 = 1. With (2,0) as the third point it is
        // 0, a straight line, and a point repeated next to itself gives 0 too.
        double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (std::abs(cross) < 1e-9) return "a polygon may not have three points in a line";
        // The first turn sets the direction, so outlines that run either way round are accepted; a
        // later turn with the other sign is a dent.
        if (sign == 0) sign = cross;
        else if ((cross > 0) != (sign > 0)) return "a polygon must be convex";
    }
    // An empty string stands for no problem, and the callers test for it.
    return "";
}

// Looks at the JSON form alone; whether an id leads anywhere is left to checkReference. A type not
// named here fits no value, so a new attribute type must be added or all its values are reported.
bool valueFits(const std::string& type, const Json& v) {
    if (type == "number" || type == "float") return v.is_number();
    if (type == "int") return v.is_number_integer();
    if (type == "boolean" || type == "bool") return v.is_boolean();
    if (type == "text" || type == "control" || type == "animation" || type == "game-attribute" || type == "effect")
        return v.is_string();
    if (type == "font" || type == "sound" || type == "actortype" || type == "scene" || type == "region" ||
        type == "actorgroup" || type == "joint" || type == "color")
        return v.is_number_integer();
    // An actor is given by id or by the one word "thisactor"; no other string fits.
    if (type == "actor") return v.is_number_integer() || (v.is_string() && v.get<std::string>() == "thisactor");
    if (type == "list") return v.is_array();
    if (type == "map") return v.is_object();
    return false;
}

// Falls back to the bare number for an atlas that is not defined, so a message can be built either
// way.
std::string atlasName(const Content& c, int id) {
    for (const auto& a : c.game.atlases)
        if (a.id == id) return "atlas " + std::to_string(id) + " \"" + a.name + "\"";
    return "atlas " + std::to_string(id);
}

}  // namespace

std::set<int> atlasesLoadedIn(const Content& c, const Scene& s) {
    std::set<int> loaded;
    // The empty set here does not mean that nothing is loaded, just that the scene's own lists do
    // not tell. Callers have to test retainAtlases before they treat an atlas as missing.
    if (s.retainAtlases) return loaded;
    for (const auto& a : c.game.atlases)
        if (a.allScenes) loaded.insert(a.id);
    // Being a set, it takes an atlas that is both marked allScenes and listed by the scene without
    // repeating it. Whether the listed ids exist is checked in checkScene.
    loaded.insert(s.atlasMembers.begin(), s.atlasMembers.end());
    return loaded;
}

// Returns the reason as text, or an empty string when there is nothing to report.
std::string typeNotLoadedIn(const Content& c, const Scene& s, int typeId) {
    if (s.retainAtlases) return "";
    const ActorType* t = c.actorType(typeId);
    const Sprite* sprite = t ? c.sprite(t->sprite) : nullptr;
    // The sprite's atlas decides, not the actor type's own atlasID. An unknown type or sprite
    // gives no reason here, since checkScene and checkActorTypes report those.
    if (!sprite || atlasesLoadedIn(c, s).count(sprite->atlasID)) return "";
    return "actor type " + std::to_string(typeId) + " shows sprite " + std::to_string(sprite->id) + " of " +
           atlasName(c, sprite->atlasID) + ", which the scene does not load (atlasMembers)";
}

namespace {

// Keeps a reference to the content, which must outlive it, and collects its findings in problems_.
class Checker {
public:
    explicit Checker(const Content& c) : c_(c) {}

    // Meant for one call per Checker: the problems are moved out but the resource maps stay
    // filled, so a second run would report each resource id as already used.
    std::vector<std::string> run() {
        collectResources();
        checkGame();
        checkSprites();
        checkActorTypes();
        checkBackgrounds();
        checkBehaviors();
        checkScenes();
        return std::move(problems_);
    }

private:
    // where is built by at and already ends in a colon and a space, so the message is simply
    // appended.
    void fail(const std::string& where, const std::string& message) { problems_.push_back(where + message); }

    // Sprites, actor types, backgrounds, fonts and sounds share one range of ids: a sprite and a
    // sound may not both be 7.
    void addResource(int id, const std::string& file, const std::string& path, int atlas) {
        std::string self = file + " " + path;
        // On a repeated id emplace changes nothing and returns the entry already there, so the
        // message can name the first holder. resourceAtlas_ likewise keeps the first holder's
        // atlas, and the two maps stay in step.
        auto [it, fresh] = resources_.emplace(id, self);
        resourceAtlas_.emplace(id, atlas);
        if (!fresh) fail(at(file, path + ".id"), "resource id " + std::to_string(id) + " is already used by " + it->second);
        bool atlasFound = false;
        for (const auto& a : c_.game.atlases) atlasFound = atlasFound || a.id == atlas;
        if (!atlasFound) fail(at(file, path + ".atlasID"), "no atlas " + std::to_string(atlas) + " in game.json");
    }

    // The order decides who is named in a clash: an id used by a sprite and a sound is reported at
    // the sound, as already used by the sprite.
    void collectResources() {
        for (std::size_t i = 0; i < c_.sprites.size(); ++i)
            addResource(c_.sprites[i].id, "sprites.json", idx("", i), c_.sprites[i].atlasID);
        for (std::size_t i = 0; i < c_.actorTypes.size(); ++i)
            addResource(c_.actorTypes[i].id, "actortypes.json", idx("", i), c_.actorTypes[i].atlasID);
        for (std::size_t i = 0; i < c_.backgrounds.size(); ++i)
            addResource(c_.backgrounds[i].id, "backgrounds.json", idx("", i), c_.backgrounds[i].atlasID);
        for (std::size_t i = 0; i < c_.fonts.size(); ++i)
            addResource(c_.fonts[i].id, "fonts.json", idx("fonts", i), c_.fonts[i].atlasID);
        for (std::size_t i = 0; i < c_.sounds.size(); ++i)
            addResource(c_.sounds[i].id, "sounds.json", idx("", i), c_.sounds[i].atlasID);
    }

    // Built-in ids pass without an entry in game.json. So does -1000, which suits animation
    // shapes; collision pairs and actor types may not use it, so their checks rule it out
    // themselves.
    bool groupExists(int g) const {
        if (g == -1000 || g == -2 || (g >= 0 && g <= 3)) return true;
        for (const auto& d : c_.game.groups)
            if (d.id == g) return true;
        return false;
    }

    void checkGame() {
        std::set<int> ids;
        for (std::size_t i = 0; i < c_.game.groups.size(); ++i) {
            int g = c_.game.groups[i].id;
            // Ids open to game.json begin at 4: 0 to 3 are refused here and negative ones by the
            // next test.
            if (g == -2 || (g >= 0 && g <= 3)) fail(at("game.json", idx("groups", i) + ".id"), "the built-in groups -2 to 3 are added by the engine");
            if (g < 0) fail(at("game.json", idx("groups", i) + ".id"), "a group id must be 0 or more");
            // insert returns false as its second value when the id was already in the set; the
            // other duplicate checks work the same way.
            if (!ids.insert(g).second) fail(at("game.json", idx("groups", i) + ".id"), "defined twice");
        }
        for (std::size_t i = 0; i < c_.game.cgroups.size(); ++i) {
            const auto& p = c_.game.cgroups[i];
            for (int g : {p.group1, p.group2})
                if (!groupExists(g) || g == -1000)
                    fail(at("game.json", idx("cgroups", i)), "group " + std::to_string(g) + " is not defined");
        }
        // Also read after this loop, to tell a resource its atlas forgot from one whose atlas does
        // not exist.
        std::set<int> atlasIds;
        for (std::size_t i = 0; i < c_.game.atlases.size(); ++i) {
            const auto& a = c_.game.atlases[i];
            if (!atlasIds.insert(a.id).second) fail(at("game.json", idx("atlases", i) + ".id"), "defined twice");
            for (std::size_t m = 0; m < a.members.size(); ++m) {
                const std::string where = at("game.json", idx(idx("atlases", i) + ".members", m));
                // Membership is checked both ways. Here a listed member must exist and name this
                // atlas as its own; the loop further down asks that each resource be listed by its
                // atlas. If atlas 1 lists resource 7, whose atlasID is 2, it is reported here, and
                // again below if atlas 2 does not list 7.
                auto named = resourceAtlas_.find(a.members[m]);
                if (named == resourceAtlas_.end())
                    fail(where, "resource " + std::to_string(a.members[m]) + " is not defined");
                else if (named->second != a.id)
                    fail(where, "resource " + std::to_string(a.members[m]) + " names atlas " +
                                    std::to_string(named->second) + " as its own");
            }
        }
        // An atlas loads the pictures of its members only: a resource it
        // does not list would stay without them.
        for (const auto& [id, atlas] : resourceAtlas_) {
            bool listed = false;
            for (const auto& a : c_.game.atlases)
                if (a.id == atlas) listed = std::find(a.members.begin(), a.members.end(), id) != a.members.end();
            // A resource whose atlas is not defined is passed over, because addResource has
            // reported it.
            if (!listed && atlasIds.count(atlas))
                fail(at("game.json", "atlases"), atlasName(c_, atlas) + " does not list its resource " +
                                                     std::to_string(id) + " (" + resources_[id] + ") in its members");
        }
        for (std::size_t i = 0; i < c_.game.shapes.size(); ++i) {
            std::string p = polygonProblem(c_.game.shapes[i].points);
            if (!p.empty()) fail(at("game.json", idx("shapes", i) + ".points"), p);
        }
    }

    void checkShape(const Shape& s, int w, int h, const std::string& where) {
        if (s.kind == Shape::Kind::Circle) {
            // position is the corner of the square around the circle, so the far side lies at
            // position + 2 * radius. The circle may stick out by one frame size on each side: in a
            // frame 100 wide, a radius of 20 allows x from -100 to 160.
            if (s.position.x < -w || s.position.y < -h || s.position.x + 2 * s.radius > 2 * w ||
                s.position.y + 2 * s.radius > 2 * h)
                fail(where, "the circle lies far outside the frame");
            return;
        }
        // Any kind other than a circle is tested as a polygon, and the frame's size plays no part
        // in that.
        std::string p = polygonProblem(s.points);
        if (!p.empty()) fail(where, p);
    }

    void checkSprites() {
        for (std::size_t i = 0; i < c_.sprites.size(); ++i) {
            const Sprite& s = c_.sprites[i];
            std::string base = idx("", i);
            if (s.animations.empty()) fail(at("sprites.json", base + ".animations"), "a sprite needs an animation");
            std::set<int> animIds;
            std::set<std::string> names;
            // Stays false for a sprite without animations, which therefore gets two messages: no
            // animation, and no default.
            bool defaultFound = false;
            for (std::size_t k = 0; k < s.animations.size(); ++k) {
                const Animation& a = s.animations[k];
                std::string ap = idx(base + ".animations", k);
                if (!animIds.insert(a.id).second) fail(at("sprites.json", ap + ".id"), "two animations have the id " + std::to_string(a.id));
                // The sets are made anew for each sprite, so ids and names must be unique within a
                // sprite but may recur in another.
                if (!names.insert(a.name).second) fail(at("sprites.json", ap + ".name"), "two animations are named \"" + a.name + "\"");
                if (a.across > a.numFrames) fail(at("sprites.json", ap + ".across"), "more columns than frames");
                // Sheets become textures; keep them within what every GL driver takes.
                if (a.sheetWidth() > 8192 || a.sheetHeight() > 8192)
                    fail(at("sprites.json", ap), "the sheet would be larger than 8192 pixels a side; use more rows");
                defaultFound = defaultFound || a.id == s.defaultAnimation;
                std::set<int> shapeIds;
                for (std::size_t n = 0; n < a.shapes.size(); ++n) {
                    std::string sp = idx(ap + ".shapes", n);
                    if (!shapeIds.insert(a.shapes[n].id).second) fail(at("sprites.json", sp + ".id"), "two shapes have the same id");
                    if (a.shapes[n].shape.kind == Shape::Kind::PolyRegion) fail(at("sprites.json", sp), "an animation shape is a circle or a polygon");
                    // Runs even when the kind was just refused, so a region's points are tested as
                    // well.
                    checkShape(a.shapes[n].shape, a.frameWidth, a.frameHeight, at("sprites.json", sp));
                    if (!groupExists(a.shapes[n].groupID))
                        fail(at("sprites.json", sp + ".groupID"), "group " + std::to_string(a.shapes[n].groupID) + " is not defined");
                }
            }
            if (!defaultFound)
                fail(at("sprites.json", base + ".defaultAnimation"), "no animation has the id " + std::to_string(s.defaultAnimation));
        }
    }

    // Serves actor types, actors and scenes. kind is compared with the behaviour's own type; owner
    // is wording for the message.
    void checkSnippets(const std::vector<Snippet>& snippets, const std::string& owner, const std::string& file,
                       const std::string& base, const std::string& kind) {
        // Covers this one list, so a behaviour attached to an actor type and again to one of its
        // actors is not a repeat.
        std::set<int> seen;
        for (std::size_t i = 0; i < snippets.size(); ++i) {
            const Snippet& s = snippets[i];
            std::string sp = idx(base, i);
            if (!seen.insert(s.id).second) fail(at(file, sp + ".id"), "behaviour " + std::to_string(s.id) + " is attached twice");
            const SnippetDef* def = c_.behavior(s.id);
            if (!def) {
                fail(at(file, sp + ".id"), "no behaviour " + std::to_string(s.id) + " in behaviors.json");
                // The tests below read def, so an unknown behaviour ends this entry while the rest
                // of the list is still checked.
                continue;
            }
            // Behaviours that hold events go through eventSnippetID and the others through these
            // lists; checkEventSnippet guards the opposite case.
            if (def->attachedEvent) fail(at(file, sp + ".id"), "behaviour " + std::to_string(s.id) + " holds events and is attached through eventSnippetID");
            if (def->type != kind)
                fail(at(file, sp + ".id"), "behaviour " + def->name + " is a " + def->type + " behaviour, attached to " + owner);
            // The name may be left empty. One that is given must match, which shows up an id that
            // points to another behaviour than intended.
            if (!s.name.empty() && s.name != def->name)
                fail(at(file, sp + ".name"), "behaviour " + std::to_string(s.id) + " is named \"" + def->name + "\"");
            std::set<int> attrs;
            for (std::size_t k = 0; k < s.properties.size(); ++k) {
                const Attribute& a = s.properties[k];
                std::string ap = idx(sp + ".properties", k);
                if (!attrs.insert(a.id).second) fail(at(file, ap + ".id"), "attribute given twice");
                const AttributeDef* d = def->attribute(a.id);
                if (!d) {
                    fail(at(file, ap + ".id"), def->name + " has no attribute " + std::to_string(a.id));
                    continue;
                }
                if (a.type != d->type) fail(at(file, ap + ".type"), "attribute \"" + d->fullname + "\" is of type " + d->type);
                // Tested against the type in the definition, not the one written beside the value,
                // so a wrong type name alone does not lead to a second message.
                if (!valueFits(d->type, a.value)) fail(at(file, ap + ".value"), "not a value of type " + d->type);
                checkReference(d->type, a.value, at(file, ap + ".value"));
            }
        }
    }

    void checkReference(const std::string& type, const Json& v, const std::string& where) {
        // A negative id is not looked up, so it passes as a reference to nothing. The sign is read
        // as long long, before the value is narrowed to int.
        if (!v.is_number_integer() || v.get<long long>() < 0) return;
        int id = v.get<int>();
        // These four types are the ones looked up. Ids of other types, such as region or joint,
        // pass on their JSON form alone.
        if (type == "font" && !c_.font(id)) fail(where, "no font " + std::to_string(id));
        if (type == "sound" && !c_.sound(id)) fail(where, "no sound " + std::to_string(id));
        if (type == "actortype" && !c_.actorType(id)) fail(where, "no actor type " + std::to_string(id));
        if (type == "scene" && !c_.scenes.count(id)) fail(where, "no scene " + std::to_string(id));
    }

    void checkEventSnippet(int id, const std::string& kind, const std::string& where) {
        // A negative id means that no event behaviour is attached.
        if (id < 0) return;
        const SnippetDef* def = c_.behavior(id);
        // Gives one message at most, because each test makes sense only after the one before it
        // has passed.
        if (!def) fail(where, "no behaviour " + std::to_string(id) + " in behaviors.json");
        else if (!def->attachedEvent) fail(where, "behaviour " + std::to_string(id) + " is not an event behaviour (attachedEvent false)");
        else if (def->type != kind) fail(where, "behaviour " + std::to_string(id) + " holds " + def->type + " events");
    }

    void checkActorTypes() {
        for (std::size_t i = 0; i < c_.actorTypes.size(); ++i) {
            const ActorType& a = c_.actorTypes[i];
            std::string base = idx("", i);
            if (!c_.sprite(a.sprite)) fail(at("actortypes.json", base + ".sprite"), "no sprite " + std::to_string(a.sprite) + " in sprites.json");
            // groupExists accepts -1000, which an actor type may not have, hence the second test.
            if (!groupExists(a.groupID) || a.groupID == -1000) fail(at("actortypes.json", base + ".groupID"), "group " + std::to_string(a.groupID) + " is not defined");
            checkEventSnippet(a.eventSnippetID, "actor", at("actortypes.json", base + ".eventSnippetID"));
            // The engine starts no script of an actor in minimal physics.
            if (a.physicsMode == 2 && (a.eventSnippetID >= 0 || !a.snippets.empty()))
                fail(at("actortypes.json", base + ".physicsMode"), "an actor in minimal physics (2) runs no scripts or behaviours");
            checkSnippets(a.snippets, "an actor type", "actortypes.json", base + ".snippets", "actor");
        }
    }

    void checkBackgrounds() {
        // Each bad duration gives its own message, though all name the same field. A background
        // without durations passes.
        for (std::size_t i = 0; i < c_.backgrounds.size(); ++i)
            for (int d : c_.backgrounds[i].durations)
                if (d <= 0) fail(at("backgrounds.json", idx("", i) + ".durations"), "every duration must be above 0 ms");
    }

    void checkBehaviors() {
        std::set<int> ids;
        std::set<std::string> classes;
        for (std::size_t i = 0; i < c_.behaviors.size(); ++i) {
            const SnippetDef& d = c_.behaviors[i];
            std::string base = idx("", i);
            if (!ids.insert(d.id).second) fail(at("behaviors.json", base + ".id"), "defined twice");
            // rfind from position 0 can match at the start alone, so this asks for the prefix:
            // "scripts.Door" passes and "my.scripts.Door" does not.
            if (d.classname.rfind("scripts.", 0) != 0) fail(at("behaviors.json", base + ".classname"), "a script class lives in the package scripts");
            if (!classes.insert(d.classname).second) fail(at("behaviors.json", base + ".classname"), "another behaviour has the same class");
            std::set<int> attrIds;
            std::set<std::string> names;
            for (std::size_t k = 0; k < d.attributes.size(); ++k) {
                const AttributeDef& a = d.attributes[k];
                std::string ap = idx(base + ".attributes", k);
                if (!attrIds.insert(a.id).second) fail(at("behaviors.json", ap + ".id"), "two attributes have the same id");
                if (!names.insert(a.name).second) fail(at("behaviors.json", ap + ".name"), "two attributes have the same field name");
                // For the five types listed a null default is accepted, as no value chosen yet.
                // For other types null is reported, since valueFits refuses it.
                if (!valueFits(a.type, a.defaultValue) &&
                    !((a.type == "region" || a.type == "actor" || a.type == "actortype" || a.type == "font" ||
                       a.type == "sound") &&
                      a.defaultValue.is_null()))
                    fail(at("behaviors.json", ap + ".defaultValue"), "not a value of type " + a.type);
            }
        }
    }

    // Compares scenes.json with the scene files both ways: first each listed scene must have a
    // file with the same name in it, then each file must be listed. The second loop needs listed
    // to be complete.
    void checkScenes() {
        std::set<int> listed;
        for (std::size_t i = 0; i < c_.sceneList.size(); ++i) {
            const SceneHeader& h = c_.sceneList[i];
            if (!listed.insert(h.id).second) fail(at("scenes.json", idx("", i) + ".id"), "scene listed twice");
            auto it = c_.scenes.find(h.id);
            if (it == c_.scenes.end()) fail(at("scenes.json", idx("", i) + ".id"), "no file scenes/scene-" + std::to_string(h.id) + ".json");
            else if (it->second.name != h.name)
                fail(at("scenes.json", idx("", i) + ".name"), "scenes/scene-" + std::to_string(h.id) + ".json names it \"" + it->second.name + "\"");
        }
        for (const auto& [id, s] : c_.scenes) {
            if (!listed.count(id)) fail(at(s.file, "id"), "scene " + std::to_string(id) + " is missing from scenes.json");
            // A scene missing from the list is still checked in full.
            checkScene(s);
        }
    }

    void checkScene(const Scene& s) {
        const std::string& f = s.file;
        checkEventSnippet(s.eventSnippetID, "scene", at(f, "eventSnippetID"));
        for (std::size_t i = 0; i < s.atlasMembers.size(); ++i) {
            bool found = false;
            for (const auto& a : c_.game.atlases) found = found || a.id == s.atlasMembers[i];
            if (!found) fail(at(f, idx("atlasMembers", i)), "no atlas " + std::to_string(s.atlasMembers[i]));
        }
        // What the scene shows must be loaded while it runs.
        for (std::size_t i = 0; i < s.actorInstances.size(); ++i) {
            // An unknown actor type gives an empty reason and is reported with the actors further
            // down.
            const std::string why = typeNotLoadedIn(c_, s, s.actorInstances[i].id);
            if (!why.empty()) fail(at(f, idx("actorInstances", i) + ".id"), why);
        }
        // Empty for a scene that retains its atlases, so the test below asks for retainAtlases as
        // well; without it each background found would be reported.
        const std::set<int> loaded = atlasesLoadedIn(c_, s);
        for (std::size_t i = 0; i < s.layers.size(); ++i) {
            const Background* b = s.layers[i].isImage() ? c_.background(s.layers[i].resourceID) : nullptr;
            if (b && !s.retainAtlases && !loaded.count(b->atlasID))
                fail(at(f, idx("layers", i) + ".resourceID"),
                     "background " + std::to_string(b->id) + " is of " + atlasName(c_, b->atlasID) +
                         ", which the scene does not load (atlasMembers)");
        }
        std::set<int> layerIds;
        std::vector<int> orders;
        int interactive = 0;
        for (std::size_t i = 0; i < s.layers.size(); ++i) {
            const Layer& l = s.layers[i];
            std::string lp = idx("layers", i);
            // Entries that are not layers take no part in the id, order and blend mode checks.
            if (!l.isLayer()) continue;
            if (!layerIds.insert(l.id).second) fail(at(f, lp + ".id"), "two layers have the id " + std::to_string(l.id));
            orders.push_back(l.order);
            if (l.isInteractive()) ++interactive;
            if (l.isImage() && !c_.background(l.resourceID))
                fail(at(f, lp + ".resourceID"), "no background " + std::to_string(l.resourceID) + " in backgrounds.json");
            // Static, so the set is built on the first use and shared by all scenes.
            static const std::set<std::string> blends = {"add", "alpha", "darken", "difference", "erase", "hardlight", "invert",
                                                         "lighten", "multiply", "normal", "overlay", "screen", "subtract"};
            if (!blends.count(l.blendmode)) fail(at(f, lp + ".blendmode"), "unknown blend mode \"" + l.blendmode + "\"");
        }
        std::sort(orders.begin(), orders.end());
        // Once sorted, position i must hold the value i: both 0, 1, 3 and 0, 1, 1 fail at i = 2.
        // The loop stops there because one gap puts the values after it out of place too.
        for (std::size_t i = 0; i < orders.size(); ++i)
            if (orders[i] != static_cast<int>(i)) {
                fail(at(f, "layers"), "the layers' order values must run 0, 1, 2 ... without gaps or repeats");
                break;
            }
        // A scene without actors may do without an interactive layer.
        if (interactive == 0 && !s.actorInstances.empty()) fail(at(f, "layers"), "actors need an interactive layer");
        std::set<int> regionIds;
        for (std::size_t i = 0; i < s.regions.size(); ++i) {
            if (!regionIds.insert(s.regions[i].id).second) fail(at(f, idx("regions", i) + ".id"), "two regions have the same id");
            // checkShape treats this kind as a polygon, so the width and height passed have no
            // effect on the result.
            if (s.regions[i].shape.kind == Shape::Kind::PolyRegion)
                checkShape(s.regions[i].shape, s.regions[i].shape.width, s.regions[i].shape.height, at(f, idx("regions", i) + ".shape"));
        }
        std::set<int> aids;
        for (std::size_t i = 0; i < s.actorInstances.size(); ++i) {
            const ActorInstance& a = s.actorInstances[i];
            std::string ap = idx("actorInstances", i);
            if (!aids.insert(a.aid).second) fail(at(f, ap + ".aid"), "two actors have the aid " + std::to_string(a.aid));
            const ActorType* t = c_.actorType(a.id);
            // Nothing below reads t, so the actor's layer, scale and behaviours are checked even
            // if its type is unknown.
            if (!t) fail(at(f, ap + ".id"), "no actor type " + std::to_string(a.id) + " in actortypes.json");
            const Layer* l = s.layer(a.z);
            // The null test must stay first, as the lookup may find no layer at all.
            if (!l || !l->isInteractive()) fail(at(f, ap + ".z"), "no interactive layer " + std::to_string(a.z) + " in this scene");
            if (a.scaleX == 0 || a.scaleY == 0) fail(at(f, ap + ".scaleX"), "a scale of 0 is read as 1");
            checkSnippets(a.snippets, "an actor", f, ap + ".snippets", "actor");
        }
        // The kind "scene" makes an actor behaviour attached to the scene a problem.
        checkSnippets(s.snippets, "a scene", f, "snippets", "scene");
    }

    const Content& c_;
    // Where each resource id was first defined, such as "sprites.json [3]", for use in messages.
    std::map<int, std::string> resources_;
    std::map<int, int> resourceAtlas_;  // each resource's own atlas
    std::vector<std::string> problems_;
};

}  // namespace

// A fresh Checker for each call, because run leaves one that cannot be used again.
std::vector<std::string> checkContent(const Content& c) { return Checker(c).run(); }

}  // namespace content
