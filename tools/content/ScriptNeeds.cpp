// What the game's scripts need of the content and the configuration; see
// Check.h and tools/script-needs.json.
#include "Check.h"

#include <map>
#include <set>

namespace content {
namespace {

// Compares the loaded content and the configuration with a JSON table of what the scripts need,
// and gathers a text for each mismatch instead of stopping at the first. run calls the checks in
// turn; each reads its own sections of the table, and a section that is absent asks for nothing.
// Problems go through fail into problems_, the only state that changes, so the order of the calls
// is just the order of the messages. Several later checks pass over a missing actor type, scene or
// sound without a message, relying on checkResources to report the ids in its own lists.
class NeedsChecker {
public:
    // Holds references, not copies, so the content and both JSON values must outlive the checker.
    NeedsChecker(const Content& c, const Json& needs, const Json& config) : c_(c), needs_(needs), config_(config) {}

    std::vector<std::string> run() {
        checkResources();
        checkClasses();
        checkBehaviorAttributes();
        // The keys are actor type ids in text form, because JSON object keys are strings;
        // std::stoi throws on a key that does not begin with a number.
        if (needs_.contains("animations"))
            for (auto it = needs_["animations"].begin(); it != needs_["animations"].end(); ++it)
                checkAnimations(std::stoi(it.key()), it.value(), "a script");
        checkTypeBehaviors();
        checkGameAttributes();
        checkControls();
        checkSounds();
        checkLayerOrders();
        checkCollisions();
        checkScenes();
        checkGenomeEntry();
        checkColours();
        return problems_;
    }

private:
    // An absent key gives an empty list, so the loops over it do nothing. The test with contains
    // must come first, because operator[] on a const JSON object requires the key to exist.
    std::vector<int> ints(const char* key) const {
        std::vector<int> out;
        if (needs_.contains(key))
            for (const auto& v : needs_[key]) out.push_back(v.get<int>());
        return out;
    }
    void fail(const std::string& problem) { problems_.push_back(problem); }

    // An event behaviour names the generated class that holds the owner's script.
    std::string eventClass(int snippetId) const {
        // A negative id means there is no behaviour to look up. That case and an undefined id both
        // give an empty name, which can't equal a wanted "scripts." name, so callers report them
        // just like a wrong class.
        const SnippetDef* d = snippetId >= 0 ? c_.behavior(snippetId) : nullptr;
        return d ? d->classname : "";
    }

    // Looks up the things that the scripts name by number. In each loop the test for a missing
    // definition comes before its fields are read, so an undefined id gives one message and no
    // null pointer is followed.
    void checkResources() {
        for (int id : ints("actorTypes")) {
            const ActorType* t = c_.actorType(id);
            if (!t) {
                fail("actortypes.json: id: the scripts use actor type " + std::to_string(id) + ", which is not defined");
                continue;
            }
            // The class name is made from the id: actor type 12 must have an event behaviour whose
            // class is scripts.ActorEvents_12. A type that points at the events of another type
            // fails here, even though both are defined.
            std::string wanted = "scripts.ActorEvents_" + std::to_string(id);
            if (eventClass(t->eventSnippetID) != wanted)
                fail("actortypes.json: actor type " + std::to_string(id) + ".eventSnippetID: must name the event behaviour of " + wanted);
        }
        // Types the scripts create without events of their own (the projectile).
        for (int id : ints("typesWithoutEvents"))
            if (!c_.actorType(id))
                fail("actortypes.json: id: the scripts create actor type " + std::to_string(id) + ", which is not defined");
        for (int id : ints("scenes")) {
            auto it = c_.scenes.find(id);
            std::string wanted = "scripts.SceneEvents_" + std::to_string(id);
            // The end test must stay ahead of the else branch, which reads it->second for both the
            // event behaviour and the file name in the message.
            if (it == c_.scenes.end())
                fail("scenes.json: id: the game needs scene " + std::to_string(id) + ", which is not defined");
            else if (eventClass(it->second.eventSnippetID) != wanted)
                fail(it->second.file + ": eventSnippetID: must name the event behaviour of " + wanted);
        }
        // Fonts and sounds are not told apart by scene: the scripts use them
        // in scenes of every atlas group (and a sound unloaded mid-play
        // stops), so they stay loaded throughout.
        for (int id : ints("fonts")) {
            const Font* f = c_.font(id);
            if (!f) fail("fonts.json: fonts: the scripts use font " + std::to_string(id) + ", which is not defined");
            else if (!forAllScenes(f->atlasID))
                fail("fonts.json: font " + std::to_string(id) + ".atlasID: the scripts use it in any scene, so its atlas must be marked allScenes");
        }
        for (int id : ints("sounds")) {
            const Sound* s = c_.sound(id);
            if (!s) fail("sounds.json: id: the scripts use sound " + std::to_string(id) + ", which is not defined");
            else if (!forAllScenes(s->atlasID))
                fail("sounds.json: sound " + std::to_string(id) + ".atlasID: the scripts play it across scenes, so its atlas must be marked allScenes");
        }
    }

    // The first atlas with this id decides. An id that no atlas has counts as not loaded
    // throughout, so a font or sound that points at a missing atlas is reported by the same
    // message as one in an unmarked atlas.
    bool forAllScenes(int atlasId) const {
        for (const auto& a : c_.game.atlases)
            if (a.id == atlasId) return a.allScenes;
        return false;
    }

    void checkClasses() {
        // Only the presence of the class name among the behaviours is tested here, by exact
        // comparison; type and attributes are left to checkBehaviorAttributes.
        for (const std::string& cls : needs_.value("classes", std::vector<std::string>())) {
            bool found = false;
            for (const auto& b : c_.behaviors) found = found || b.classname == cls;
            if (!found) fail("behaviors.json: classname: no behaviour names the script class " + cls);
        }
    }

    // The behaviours whose scripts take their attributes by field name: the
    // engine writes each attribute of the definition into the script's field
    // of that name (an unknown one is an error), converted by its type, so
    // the definition must carry exactly the fields the class declares, each
    // of the type its script reads.
    void checkBehaviorAttributes() {
        if (!needs_.contains("behaviorAttributes")) return;
        const Json& wanted = needs_["behaviorAttributes"];
        for (auto it = wanted.begin(); it != wanted.end(); ++it) {
            const std::string& cls = it.key();
            const SnippetDef* def = nullptr;
            // The loop has no break, so if several behaviours name the same class, the last one is
            // compared with the table.
            for (const auto& b : c_.behaviors)
                if (b.classname == cls) def = &b;
            if (!def) continue;  // checkClasses reports it
            const std::string where = "behaviors.json: behaviour " + std::to_string(def->id);
            const std::string kind = it.value().value("kind", "actor");
            // The kind is "actor" unless the table says otherwise. The article is put together
            // from pieces: "a" with "n " gives "an actor behaviour", and with a plain space it
            // gives "a scene behaviour".
            if (def->type != kind) fail(where + ".type: the script " + cls + " is a" + (kind == "actor" ? "n " : " ") + kind + " behaviour");
            const Json& fields = it.value()["attributes"];
            // The comparison runs both ways. The first loop finds attributes that the class lacks
            // or that have another type, and notes each name; the second uses those names to find
            // fields that the definition leaves out. A mistyped attribute is still noted as given,
            // so it isn't reported as missing too.
            std::set<std::string> given;
            for (const auto& a : def->attributes) {
                given.insert(a.name);
                if (!fields.contains(a.name))
                    fail(where + ".attributes: " + a.name + " is no field of the script " + cls);
                else if (fields[a.name].get<std::string>() != a.type)
                    fail(where + ".attributes: " + a.name + " must be of type \"" + fields[a.name].get<std::string>() +
                         "\" for the script " + cls);
            }
            for (auto f = fields.begin(); f != fields.end(); ++f)
                if (!given.count(f.key())) fail(where + ".attributes: the script " + cls + " needs the attribute " + f.key());
        }
    }

    // The animations of an actor type's sprite.
    void checkAnimations(int typeId, const Json& names, const std::string& who) {
        // Serves both the per-type list in run and the placed actors in checkActor; who goes into
        // the message to tell them apart. A type without a definition or a sprite returns without
        // a message, since there are no animations to compare.
        const ActorType* t = c_.actorType(typeId);
        const Sprite* s = t ? c_.sprite(t->sprite) : nullptr;
        if (!s) return;
        for (const auto& n : names) {
            std::string name = n.get<std::string>();
            if (!s->animation(name))
                fail("sprites.json: sprite " + std::to_string(s->id) + ".animations: " + who + " needs the animation \"" + name +
                     "\" (actor type " + std::to_string(typeId) + ")");
        }
    }

    // A disabled entry does not count, but the search goes on past it, so a later enabled entry
    // with the same id still satisfies the need.
    static bool carries(const std::vector<Snippet>& snippets, int behaviourId) {
        for (const auto& s : snippets)
            if (s.id == behaviourId && s.enabled) return true;
        return false;
    }

    // Behaviours an actor type must carry (the player's types follow the mouse).
    void checkTypeBehaviors() {
        if (!needs_.contains("typeBehaviors")) return;
        for (auto it = needs_["typeBehaviors"].begin(); it != needs_["typeBehaviors"].end(); ++it) {
            const int typeId = std::stoi(it.key());
            const ActorType* t = c_.actorType(typeId);
            if (!t) continue;  // reported with the actor types
            // Looks only at the behaviours attached to the type itself. A behaviour added to one
            // placed actor does not help here, whereas checkActor accepts either place.
            for (const auto& b : it.value()["behaviors"])
                if (!carries(t->snippets, b.get<int>()))
                    fail("actortypes.json: actor type " + std::to_string(typeId) + ".snippets: " +
                         it.value().value("role", std::string("a script")) + " needs behaviour " +
                         std::to_string(b.get<int>()) + " attached and enabled");
        }
    }

    // Integers and floats are kept apart, so 1 is "an integer" and 1.0 is "a float". The result is
    // both compared and printed, so two values are of the same kind exactly when their texts are
    // equal.
    static std::string kindOf(const Json& v) {
        if (v.is_boolean()) return "a boolean";
        if (v.is_number_integer()) return "an integer";
        if (v.is_number_float()) return "a float";
        if (v.is_string()) return "a text";
        return "a " + std::string(v.type_name());
    }

    // The game attributes the scripts read from the start: each present, of
    // its kind, with its starting value.
    void checkGameAttributes() {
        if (!needs_.contains("gameAttributes")) return;
        const Json& have = c_.game.gameAttributes;
        for (auto it = needs_["gameAttributes"].begin(); it != needs_["gameAttributes"].end(); ++it) {
            const std::string field = "game.json: gameAttributes." + it.key() + ": ";
            if (!have.contains(it.key())) {
                fail(field + "the scripts need the game attribute \"" + it.key() + "\"");
                continue;
            }
            const Json& value = have[it.key()];
            // The kind has to be tested before the value, because the JSON library's comparison
            // treats 1 and 1.0 as equal. If the table wants 1 and the game gives 1.0, this branch
            // reports it; the value test alone would let it pass.
            if (kindOf(value) != kindOf(it.value()))
                fail(field + "must be " + kindOf(it.value()) + ", not " + kindOf(value));
            else if (value != it.value())
                fail(field + "the scripts start from " + it.value().dump() + ", not " + value.dump());
        }
    }

    // The controls the scripts name, each bound to a key by the configuration.
    void checkControls() {
        // A configuration that is not an object is treated as having no keys, so every control in
        // the table is reported instead of value throwing.
        const Json keys = config_.is_object() ? config_.value("keys", Json::object()) : Json::object();
        for (const std::string& control : needs_.value("controls", std::vector<std::string>())) {
            // The tests depend on their order: the key must exist before it is read from the const
            // object. A control with an empty array is as unbound as one that is absent.
            const bool bound = keys.contains(control) && keys[control].is_array() && !keys[control].empty();
            if (!bound) fail("game-config.json: keys: the scripts need the control \"" + control + "\" bound to a key");
        }
    }

    void checkSounds() {
        if (!needs_.contains("soundKinds")) return;
        // stream and loop are separate, optional demands: a kind that leaves one out accepts
        // either setting, and a sound wrong in both gives two messages.
        for (auto it = needs_["soundKinds"].begin(); it != needs_["soundKinds"].end(); ++it) {
            const Sound* s = c_.sound(std::stoi(it.key()));
            if (!s) continue;  // reported with the sounds
            const std::string field = "sounds.json: sound " + it.key();
            const std::string role = it.value().value("role", std::string("the scripts"));
            // This is reached with the two flags different, so the sound's own flag also tells the
            // direction: a streamed sound that fails here is one that must not be streamed.
            if (it.value().contains("stream") && it.value()["stream"].get<bool>() != s->stream)
                fail(field + ".stream: " + role + (s->stream ? " must not be streamed" : " must be streamed"));
            if (it.value().contains("loop") && it.value()["loop"].get<bool>() != s->loop)
                fail(field + ".loop: " + role + (s->loop ? " must not loop" : " must loop"));
        }
    }

    // The scenes whose scripts create actors by layer order (0 front, 1
    // middle, 2 back) hold an interactive layer at each of those orders.
    void checkLayerOrders() {
        if (!needs_.contains("layerOrders")) return;
        const Json& need = needs_["layerOrders"];
        // Every listed scene is tested against every listed order, so two scenes and the orders 0,
        // 1 and 2 make six tests, each with its own message.
        for (const auto& sceneId : need["scenes"]) {
            auto sc = c_.scenes.find(sceneId.get<int>());
            if (sc == c_.scenes.end()) continue;  // reported with the scenes
            for (const auto& order : need["orders"]) {
                bool found = false;
                // Both conditions must hold for the same layer. A non-interactive layer at order 1
                // does not meet a need for order 1, even if the scene has interactive layers at
                // other orders.
                for (const auto& l : sc->second.layers) found = found || (l.isInteractive() && l.order == order.get<int>());
                if (!found)
                    fail(sc->second.file + ": layers: the scripts create actors on layer order " + order.dump() +
                         ", which needs an interactive layer there");
            }
        }
    }

    // The groups an actor type's collision shapes take (a shape of group
    // -1000 takes the type's own).
    std::set<int> shapeGroups(const ActorType& t) const {
        // Collects over all animations, and the set drops repeats. For a type of group 4, shapes
        // with groups -1000, 6 and 6 give {4, 6}. A type with no sprite or no shapes gives an
        // empty set, which collides with nothing.
        std::set<int> groups;
        if (const Sprite* s = c_.sprite(t.sprite))
            for (const auto& a : s->animations)
                for (const auto& shape : a.shapes) groups.insert(shape.groupID == -1000 ? t.groupID : shape.groupID);
        return groups;
    }
    // The groups one animation's shapes take.
    static std::set<int> animationGroups(const ActorType& t, const Animation& a) {
        // The same rule as shapeGroups, but for one animation, for needs that depend on which look
        // is showing.
        std::set<int> groups;
        for (const auto& shape : a.shapes) groups.insert(shape.groupID == -1000 ? t.groupID : shape.groupID);
        return groups;
    }
    // One colliding pair is enough, and an empty set on either side gives false.
    bool anyCollide(const std::set<int>& as, const std::set<int>& bs) const {
        for (int a : as)
            for (int b : bs)
                if (groupsCollide(a, b)) return true;
        return false;
    }
    // A pair counts in either order, so an entry of 2 and 5 answers for (5, 2) as well. A group
    // collides with itself only if an entry names it on both sides.
    bool groupsCollide(int a, int b) const {
        for (const auto& pair : c_.game.cgroups)
            if ((pair.group1 == a && pair.group2 == b) || (pair.group1 == b && pair.group2 == a)) return true;
        return false;
    }

    // The touches the scripts react to, the regions that must see a type,
    // and the types that must touch nothing.
    void checkCollisions() {
        for (const auto& need : needs_.value("collisions", Json::array())) {
            const int a = need["types"][0].get<int>(), b = need["types"][1].get<int>();
            const ActorType *ta = c_.actorType(a), *tb = c_.actorType(b);
            if (!ta || !tb) continue;  // reported with the actor types
            // The first test is broad: it is enough that some shape of one type, in whichever
            // animation, can touch some shape of the other.
            bool meet = false;
            for (int ga : shapeGroups(*ta))
                for (int gb : shapeGroups(*tb)) meet = meet || groupsCollide(ga, gb);
            if (!meet)
                fail("game.json: cgroups: " + need.value("role", std::string("the scripts")) + " need actor types " +
                     std::to_string(a) + " and " + std::to_string(b) + " to collide");
            // A touch that must come whatever look the second type wears
            // (the player's actor in each of its colours).
            const Sprite* sb = need.value("inEveryAnimation", false) ? c_.sprite(tb->sprite) : nullptr;
            // Waiting for meet avoids a message per animation when the types can't touch at all.
            // Only the second type is narrowed to one animation; the first still brings the groups
            // of all its animations. If it has group 3, which collides with 5 but not 6, an
            // animation of the second type with shapes only in 6 is reported although the broad
            // test passed.
            if (meet && sb)
                for (const auto& anim : sb->animations) {
                    bool touches = false;
                    for (int ga : shapeGroups(*ta))
                        for (int gb : animationGroups(*tb, anim)) touches = touches || groupsCollide(ga, gb);
                    if (!touches)
                        fail("game.json: cgroups: " + need.value("role", std::string("the scripts")) + " need actor types " +
                             std::to_string(a) + " and " + std::to_string(b) + " to collide in the animation \"" + anim.name +
                             "\" of actor type " + std::to_string(b));
                }
        }
        // Types that overlap what they touch on purpose: a solid shape would
        // shove it away.
        for (const auto& need : needs_.value("sensors", Json::array())) {
            const ActorType* t = c_.actorType(need["type"].get<int>());
            const Sprite* s = t ? c_.sprite(t->sprite) : nullptr;
            if (!s) continue;  // reported with the actor types
            for (const auto& anim : s->animations)
                for (const auto& shape : anim.shapes)
                    if (!shape.sensor) {
                        fail("sprites.json: sprite " + std::to_string(s->id) + ".animations." + anim.name + ".shapes." +
                             std::to_string(shape.id) + ".sensor: " + need.value("role", std::string("a script")) +
                             " needs every shape of actor type " + need["type"].dump() + " to be a sensor");
                        // Leaves only the loop over the shapes, so an animation with several solid
                        // shapes is reported once, by the first, and the next animation is still
                        // examined.
                        break;
                    }
        }
        for (const auto& need : needs_.value("regionsSee", Json::array())) {
            const int id = need["type"].get<int>();
            const ActorType* t = c_.actorType(id);
            if (!t) continue;
            // Regions sense every group but the terrain's (1) and none (-1).
            bool seen = false;
            // One group that regions sense is enough: {1, 3} passes because of 3, while {1}, {-1}
            // and an empty set fail.
            for (int g : shapeGroups(*t)) seen = seen || (g != 1 && g != -1);
            if (!seen)
                fail("actortypes.json: actor type " + std::to_string(id) + ": " + need.value("role", std::string("a region")) +
                     " needs its shapes in a group that regions sense");
        }
        for (const auto& id : needs_.value("touchNothing", Json::array())) {
            const ActorType* t = c_.actorType(id.get<int>());
            if (!t) continue;
            const CollisionPair* touching = nullptr;
            int group = 0;
            // The loops run on after a match, so the test of touching keeps the first pair and the
            // group that goes with it. The two must be set together, because the message works out
            // the other group from them: for group 5 and the pair 2 and 5 it names 2.
            for (int g : shapeGroups(*t))
                for (const auto& pair : c_.game.cgroups)
                    if (!touching && (pair.group1 == g || pair.group2 == g)) touching = &pair, group = g;
            if (touching)
                fail("actortypes.json: actor type " + id.dump() + ".groupID: it must collide with nothing, but group " +
                     std::to_string(group) + " collides with group " +
                     std::to_string(touching->group1 == group ? touching->group2 : touching->group1));
        }
    }

    void checkScenes() {
        if (!needs_.contains("scenes-detail")) return;
        for (auto it = needs_["scenes-detail"].begin(); it != needs_["scenes-detail"].end(); ++it) {
            auto sc = c_.scenes.find(std::stoi(it.key()));
            // The path is built from the key because a scene that is not defined has no file name
            // of its own to show.
            const std::string file = "scenes/scene-" + it.key() + ".json";
            if (sc == c_.scenes.end()) {
                fail(file + ": (root): the scripts need scene " + it.key());
                continue;
            }
            const Scene& s = sc->second;
            const Json& d = it.value();
            for (const auto& r : d.value("regions", Json::array())) {
                bool found = false;
                // An empty region list leaves found false, so each wanted region is reported on
                // its own.
                for (const auto& g : s.regions) found = found || g.id == r.get<int>();
                if (!found) fail(file + ": regions: the scene script needs region " + std::to_string(r.get<int>()));
            }
            for (const auto& b : d.value("behaviors", Json::array()))
                if (!carries(s.snippets, b.get<int>()))
                    fail(file + ": snippets: the scene needs behaviour " + std::to_string(b.get<int>()) + " attached");
            for (const auto& need : d.value("places", Json::array())) {
                bool found = false;
                // The id of a placed actor is its actor type, not its own number; checkActor looks
                // actors up by number through s.actor. One actor of the type anywhere in the scene
                // is enough.
                for (const auto& a : s.actorInstances) found = found || a.id == need["type"].get<int>();
                if (!found)
                    fail(file + ": actorInstances: " + need.value("role", std::string("the scene script")) +
                         " needs an actor of type " + need["type"].dump());
            }
            for (const auto& need : d.value("actors", Json::array())) checkActor(file, it.key(), s, need);
            // The types its scripts create while it runs must be loaded too.
            for (const auto& type : d.value("creates", Json::array())) {
                // An empty text means the type is loaded; otherwise the text is the reason and
                // becomes the end of the message.
                const std::string why = typeNotLoadedIn(c_, s, type.get<int>());
                if (!why.empty()) fail(file + ": atlasMembers: made by its scripts: " + why);
            }
        }
    }

    // Checks one placed actor. Only a missing actor ends the work early, as everything after it
    // reads the actor; the other demands are optional and independent, so one actor can give
    // several problems.
    void checkActor(const std::string& file, const std::string& sceneKey, const Scene& s, const Json& need) {
        const int aid = need["aid"].get<int>();
        const std::string role = need.value("role", "the scene script");
        const ActorInstance* a = s.actor(aid);
        if (!a) {
            fail(file + ": actorInstances: " + role + " needs actor " + std::to_string(aid));
            return;
        }
        if (need.contains("types")) {
            // The listed types are alternatives, and matching one of them is enough.
            bool ok = false;
            for (const auto& t : need["types"]) ok = ok || t.get<int>() == a->id;
            if (!ok) fail(file + ": actorInstances: actor " + std::to_string(aid) + " (" + role + ") must be of actor type " + need["types"].dump());
        }
        if (need.contains("animations")) checkAnimations(a->id, need["animations"], role + " of scene " + sceneKey);
        if (need.contains("startsIn")) {
            const ActorType* t = c_.actorType(a->id);
            const Sprite* sprite = t ? c_.sprite(t->sprite) : nullptr;
            // Stays null if no animation has the sprite's default id, and that counts as starting
            // in the wrong animation. Without a sprite nothing is reported here.
            const Animation* start = nullptr;
            if (sprite)
                for (const auto& anim : sprite->animations)
                    if (anim.id == sprite->defaultAnimation) start = &anim;
            const std::string wanted = need["startsIn"].get<std::string>();
            if (sprite && (!start || start->name != wanted))
                fail("sprites.json: sprite " + std::to_string(sprite->id) + ".defaultAnimation: " + role + " of scene " +
                     sceneKey + " must start in the animation \"" + wanted + "\"");
        }
        if (need.contains("startsUnder")) {
            const int under = need["startsUnder"].get<int>();
            const ActorInstance* other = s.actor(under);
            // Only x is compared, and it must match exactly; y is left free. If the other actor is
            // not in the scene there is no position to compare, so this step says nothing.
            if (other && other->x != a->x)
                fail(file + ": actorInstances: actor " + std::to_string(aid) + " (" + role + ") must start at x " +
                     std::to_string(other->x) + ", under actor " + std::to_string(under));
        }
        for (const auto& b : need.value("carries", Json::array())) {
            const ActorType* t = c_.actorType(a->id);
            // The behaviour may come from the placed actor or from its type. The null test on t
            // matters because the type may be undefined while the actor exists.
            if (!carries(a->snippets, b.get<int>()) && !(t && carries(t->snippets, b.get<int>())))
                fail(file + ": actorInstances: actor " + std::to_string(aid) + " (" + role + ") needs behaviour " + b.dump() +
                     " attached");
        }
    }

    // Whether a genome frame of w by h set down with its top-left corner at
    // (x, y) gets all four corners within the region radius of the screen
    // centre: it drifts 2 pixels per axis per step towards the centre (1
    // pixel down or up on the middle column) until its centre is within the
    // approach radius, and is tested at each step on the way and where it
    // stops. A genome that never gets in never wanders nor builds parts.
    static bool entersRegion(int w, int h, int x, int y, int cx, int cy, int approach, int region) {
        // Compares squares, which avoids a square root and stays in integers. The limit itself is
        // outside: an offset of (3, 4) gives 25, which is not within radius 5.
        const auto within = [](int px, int py, int qx, int qy, int radius) {
            return (px - qx) * (px - qx) + (py - qy) * (py - qy) < radius * radius;
        };
        // The step limit guarantees an end. With an approach radius of 0, the default in
        // checkGenomeEntry, no distance is within it, so the walk would otherwise never stop for a
        // frame that stays outside the region.
        for (int step = 0; step < 10000; ++step) {
            // Tested before the stopping test below, so the place where the frame comes to rest is
            // also tried against the region.
            if (within(x, y, cx, cy, region) && within(x, y + h, cx, cy, region) && within(x + w, y, cx, cy, region) &&
                within(x + w, y + h, cx, cy, region))
                return true;
            const int centreX = x + w / 2, centreY = y + h / 2;
            // Example with centre (512, 260), approach 100 and a 40 by 40 frame at (100, 100): its
            // centre starts at (120, 120) and stops at (414, 262) after 147 steps. The farthest
            // corner is then (394, 282), with 118 squared plus 22 squared = 14408. A region radius
            // of 120 (14400) fails, and 121 (14641) succeeds.
            if (within(centreX, centreY, cx, cy, approach)) return false;
            const int towardsY = centreY > cy ? -1 : 1;
            // Steps of 2 keep an odd distance odd, so a frame whose centre is at 513 with cx 512
            // goes to 511 and back and does not take this branch. Only an even distance can reach
            // the middle column.
            if (centreX == cx) {
                y += towardsY;
            } else {
                x += centreX > cx ? -2 : 2;
                y += 2 * towardsY;
            }
        }
        return false;
    }

    void checkGenomeEntry() {
        if (!needs_.contains("genomeEntry")) return;
        const Json& need = needs_["genomeEntry"];
        // Half the stage size is the screen centre. Where the configuration is not an object or
        // leaves the sizes out, 1024 by 520 gives (512, 260).
        const int cx = (config_.is_object() ? config_.value("stageWidth", 1024) : 1024) / 2;
        const int cy = (config_.is_object() ? config_.value("stageHeight", 520) : 520) / 2;
        const int approach = need.value("approachRadius", 0), region = need.value("regionRadius", 0);
        const std::string role = need.value("role", std::string("a genome"));
        for (const auto& typeId : need.value("types", Json::array())) {
            const ActorType* t = c_.actorType(typeId.get<int>());
            const Sprite* s = t ? c_.sprite(t->sprite) : nullptr;
            if (!s) continue;  // reported with the actor types
            for (const auto& a : s->animations)
                for (const auto& spot : need.value("spots", Json::array())) {
                    // A spot is an [x, y] pair for the frame's top-left corner, as entersRegion
                    // expects, not for its centre.
                    const int x = spot[0].get<int>(), y = spot[1].get<int>();
                    if (entersRegion(a.frameWidth, a.frameHeight, x, y, cx, cy, approach, region)) continue;
                    fail("sprites.json: sprite " + std::to_string(s->id) + ".animations." + a.name + ".frameWidth: " + role +
                         " needs a frame that gets within " + std::to_string(region) + " pixels of the centre from (" +
                         std::to_string(x) + ", " + std::to_string(y) + "), which " + std::to_string(a.frameWidth) + " by " +
                         std::to_string(a.frameHeight) + " does not (actor type " + typeId.dump() + ")");
                    // One failing spot is enough for an animation; leaving the loop over the spots
                    // keeps it to a single message, and the next animation is still tried.
                    break;
                }
        }
    }

    // The colour table: a player's actor in one colour and a genome in
    // another must not touch, the same colours must, and a genome that takes
    // a colour has that colour's cut.
    void checkColours() {
        if (!needs_.contains("colours")) return;
        const Json& need = needs_["colours"];
        const std::string role = need.value("role", std::string("the colour selection"));
        // Maps each colour to its cut. Its keys also decide, in the loops below, which animations
        // count as colours at all.
        std::map<std::string, std::string> cutOf;
        for (const auto& row : need.value("table", Json::array()))
            cutOf[row["colour"].get<std::string>()] = row["cut"].get<std::string>();
        // Turns type ids into type and sprite pairs, leaving out those without both, so the loops
        // below can use the two pointers without testing them.
        const auto coloured = [&](const Json& typeIds) {
            std::vector<std::pair<const ActorType*, const Sprite*>> out;
            for (const auto& id : typeIds) {
                const ActorType* t = c_.actorType(id.get<int>());
                const Sprite* s = t ? c_.sprite(t->sprite) : nullptr;
                if (s) out.emplace_back(t, s);  // a missing one is reported with the actor types
            }
            return out;
        };
        const auto players = coloured(need.value("players", Json::array()));
        const auto genomes = coloured(need.value("genomes", Json::array()));
        // The count test must come before cutOf[look.name]: operator[] would add an empty entry
        // for an unknown name, and the later loops would then take that animation for a colour.
        for (const auto& [genomeType, genomeSprite] : genomes)
            for (const auto& look : genomeSprite->animations)
                if (cutOf.count(look.name) && !genomeSprite->animation(cutOf[look.name]))
                    fail("sprites.json: sprite " + std::to_string(genomeSprite->id) + ".animations: " + role + " needs the cut \"" +
                         cutOf[look.name] + "\" beside the colour \"" + look.name + "\" (actor type " +
                         std::to_string(genomeType->id) + ")");
        for (const auto& [playerType, playerSprite] : players)
            for (const auto& guide : playerSprite->animations) {
                // Animations whose names are not colours in the table, on either side, carry no
                // rule about touching and are passed over.
                if (!cutOf.count(guide.name)) continue;
                const std::set<int> guideGroups = animationGroups(*playerType, guide);
                for (const auto& [genomeType, genomeSprite] : genomes)
                    for (const auto& look : genomeSprite->animations) {
                        if (!cutOf.count(look.name)) continue;
                        const bool same = guide.name == look.name;
                        // Touching and having the same colour must agree. Red against red that
                        // touches passes, as does red against blue that does not; red against red
                        // that misses, or red against blue that touches, is reported, with the
                        // wording chosen by same.
                        if (anyCollide(guideGroups, animationGroups(*genomeType, look)) == same) continue;
                        fail("sprites.json: sprite " + std::to_string(playerSprite->id) + ".animations." + guide.name +
                             ".shapes: " + role + (same ? " needs" : " must not let") + " the player's actor (type " +
                             std::to_string(playerType->id) + ") in \"" + guide.name + "\" " +
                             (same ? "to touch" : "touch") + " a genome (type " + std::to_string(genomeType->id) +
                             ") in \"" + look.name + "\"; see game.json cgroups");
                    }
            }
    }

    const Content& c_;
    const Json& needs_;
    const Json& config_;
    std::vector<std::string> problems_;
};

}  // namespace

// The checker lives only for this call, so its references need the arguments no longer than that,
// and the list is returned as a copy. An empty list means that no check found a mismatch; a table
// entry of the wrong JSON type can throw instead.
std::vector<std::string> checkScriptNeeds(const Content& c, const Json& needs, const Json& config) {
    return NeedsChecker(c, needs, config).run();
}

}  // namespace content
