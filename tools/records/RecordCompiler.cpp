// Content to records; see RecordCompiler.h. Field names follow the mapping
// in content/README.md.
#include "RecordCompiler.h"

#include "com/quorvel/io/vrk/Records.h"
#include "com/quorvel/io/vrk/Typedefs.h"
#include "vrk/io/VrkLists.h"
#include "vrk/io/VrkWriter.h"

#include <stdexcept>

namespace records {
namespace {

namespace r = quorvel::io::vrk;
using runtime::Dynamic;
using vrk::io::VrkWriter;

// Compiles content into record bytes, one function for each output file. Each creates its own
// VrkWriter over the shared type definitions, allocates records or lists inside it through views,
// fills them by setters, names one as the root and returns finish(). Lists are created with their
// full length and then filled in order, so counts must match the loops that follow. Values that
// allocate storage of their own, such as shapes and attribute values, are made first and kept as
// Dynamics until the list that holds them is written.
template <class T>
std::shared_ptr<T> newRecord(VrkWriter& out) {
    auto view = std::make_shared<T>(&out);
    view->allocateNew();
    return view;
}

// A JSON attribute value as a dynamic value: lists become dynamic lists and
// maps lists of VrkMapElement, stored in the file.
Dynamic value(VrkWriter& out, const content::Json& j) {
    // The order of these tests matters: is_number is also true for integers, so integers are taken
    // first. 3 is stored as a 32-bit integer and 3.5 as a double.
    if (j.is_null()) return Dynamic();
    if (j.is_boolean()) return Dynamic(j.get<bool>());
    if (j.is_number_integer()) return Dynamic(j.get<std::int32_t>());
    if (j.is_number()) return Dynamic(j.get<double>());
    if (j.is_string()) return Dynamic(j.get<std::string>());
    if (j.is_array()) {
        auto list = std::make_shared<vrk::io::VrkDynamicList>(&out);
        std::vector<Dynamic> items;
        // Each element is converted, recursively, before this list is allocated. For [1, [2]] the
        // inner list is complete in the writer before the outer list gets its two slots.
        for (const auto& e : j) items.push_back(value(out, e));
        list->allocateNew(static_cast<std::int32_t>(items.size()));
        for (const auto& d : items) {
            out.writeValue(list->getElementAddress(), d);  // lists inside lists too
            // The loop steps the list's write position itself, as writeValue takes an explicit
            // address. Dynamic slots lie 8 bytes apart, so item k lands at the first address plus
            // 8k.
            list->elementAddress += 8;
        }
        return Dynamic(list);
    }
    // Only a JSON object is left at this point, since null, booleans, numbers, strings and arrays
    // have returned above.
    auto map = std::make_shared<vrk::io::VrkRecordList<r::VrkMapElement>>(&out);
    std::vector<std::pair<std::string, Dynamic>> items;
    // Values are converted before the map list is allocated, for the same reason as array items.
    // Pairs keep the iteration order of the JSON object.
    for (auto it = j.begin(); it != j.end(); ++it) items.emplace_back(it.key(), value(out, it.value()));
    map->allocateNew(static_cast<std::int32_t>(items.size()));
    for (const auto& [k, v] : items) {
        auto& e = map->next();
        e.setKey(k);
        // The value field is set by name through the writer, which also stores values that are
        // themselves lists.
        out.setField(e, "value", v);
    }
    return Dynamic(map);
}

// Fills a point list that the caller has just created. It calls next() once per point, so the list
// must have been created with points.size() elements; the callers in this file pass the same
// vector for both. An empty vector writes nothing.
template <class List>
void writePoints(List& list, const std::vector<content::Point>& points) {
    for (const auto& p : points) {
        auto& v = list.next();
        v.setX(p.x);
        v.setY(p.y);
    }
}

// Writes one shape as a record of its own and returns it as a Dynamic, for a list entry to refer
// to later. Callers collect these results before creating the list that needs them. A kind other
// than Circle or PolyRegion falls through to a plain polygon.
Dynamic shape(VrkWriter& out, const content::Shape& s) {
    using K = content::Shape::Kind;
    if (s.kind == K::Circle) {
        auto c = newRecord<r::VrkCircle>(out);
        c->getPosition().setX(s.position.x);
        c->getPosition().setY(s.position.y);
        c->setRadius(s.radius);
        return Dynamic(c);
    }
    // This kind carries its width and height as well as its points; the plain polygon below stores
    // points only.
    if (s.kind == K::PolyRegion) {
        auto p = newRecord<r::VrkPolyRegion>(out);
        writePoints(p->createPoints(static_cast<std::int32_t>(s.points.size())), s.points);
        p->setWidth(s.width);
        p->setHeight(s.height);
        return Dynamic(p);
    }
    auto p = newRecord<r::VrkPolygon>(out);
    writePoints(p->createPoints(static_cast<std::int32_t>(s.points.size())), s.points);
    return Dynamic(p);
}

// Dynamic values (shapes, attribute values) are made before the list that
// holds them is pointed at, since making them moves the writer's views.
template <class List>
void writeSnippets(VrkWriter& out, List& list, const std::vector<content::Snippet>& snippets) {
    for (const auto& s : snippets) {
        auto& v = list.next();
        v.setEnabled(s.enabled);
        v.setId(s.id);
        // values[i] belongs to s.properties[i]. All of a snippet's values are complete before
        // createProperties makes the list they go into, so the loop below only copies finished
        // values into place.
        std::vector<Dynamic> values;
        for (const auto& a : s.properties) values.push_back(value(out, a.value));
        auto& props = v.createProperties(static_cast<std::int32_t>(s.properties.size()));
        for (std::size_t i = 0; i < s.properties.size(); ++i) {
            auto& p = props.next();
            p.setId(s.properties[i].id);
            p.setType(s.properties[i].type);
            out.setField(p, "value", values[i]);  // the writer also stores list values
        }
    }
}

// Sets the fields that sprites, actor types, backgrounds, fonts and sounds have in common. T needs
// these four setters; the caller then fills in what is special to its record. The description is
// written empty whatever the content holds.
template <class T>
void resourceFields(T& v, int id, const std::string& name, int atlas) {
    v.setId(id);
    v.setName(name);
    v.setAtlasID(atlas);
    v.setDescription("");
}

}  // namespace

// Builds the single VrkGame record. Its lists are created and filled one after another, each
// finished before the next is created, and the game attributes are converted just before their own
// list is made.
Bytes compileGame(const content::Content& c) {
    VrkWriter out(r::Typedefs::get());
    auto game = newRecord<r::VrkGame>(out);
    auto& shapes = game->createShapes(static_cast<std::int32_t>(c.game.shapes.size()));
    for (const auto& s : c.game.shapes) {
        auto& v = shapes.next();
        v.setId(s.id);
        // The nested point list is created and filled while v still stands on this shape, before
        // the next call of shapes.next().
        writePoints(v.createPoints(static_cast<std::int32_t>(s.points.size())), s.points);
    }
    auto& atlases = game->createAtlases(static_cast<std::int32_t>(c.game.atlases.size()));
    for (const auto& a : c.game.atlases) {
        auto& v = atlases.next();
        v.setId(a.id);
        v.setName(a.name);
        v.setAllScenes(a.allScenes);
        auto& m = v.createMembers(static_cast<std::int32_t>(a.members.size()));
        // Members are plain integers, so they are appended with writeInt and there is no element
        // view to advance.
        for (int id : a.members) m.writeInt(id);
    }
    // The field gets a list of length zero; nothing from the content goes into it.
    game->createAutotileFormats(0);
    auto& groups = game->createGroups(static_cast<std::int32_t>(c.game.groups.size()));
    for (const auto& g : c.game.groups) {
        auto& v = groups.next();
        v.setId(g.id);
        v.setName(g.name);
    }
    auto& pairs = game->createCgroups(static_cast<std::int32_t>(c.game.cgroups.size()));
    for (const auto& p : c.game.cgroups) {
        auto& v = pairs.next();
        v.setGroup1(p.group1);
        v.setGroup2(p.group2);
    }
    // Game attributes use the same key and value entries as a nested map in value(), but they fill
    // a list field of the game record instead of a list of their own. Conversion comes first
    // because nested lists and maps allocate storage.
    std::vector<std::pair<std::string, Dynamic>> attrs;
    for (auto it = c.game.gameAttributes.begin(); it != c.game.gameAttributes.end(); ++it)
        attrs.emplace_back(it.key(), value(out, it.value()));
    auto& ga = game->createGameAttributes(static_cast<std::int32_t>(attrs.size()));
    for (const auto& [k, v] : attrs) {
        auto& e = ga.next();
        e.setKey(k);
        out.setField(e, "value", v);
    }
    // The root must be set before finish(), which yields the bytes that are returned.
    out.setRoot(Dynamic(game));
    return out.finish();
}

// Here the root is the list itself, not a record around it. Each header takes its id and name from
// the content, and its description and format are written empty.
Bytes compileSceneList(const content::Content& c) {
    VrkWriter out(r::Typedefs::get());
    auto list = std::make_shared<vrk::io::VrkRecordList<r::VrkSceneHeader>>(&out);
    list->allocateNew(static_cast<std::int32_t>(c.sceneList.size()));
    for (const auto& h : c.sceneList) {
        auto& v = list->next();
        v.setId(h.id);
        v.setName(h.name);
        v.setDescription("");
        v.setFormat("");
    }
    out.setRoot(Dynamic(list));
    return out.finish();
}

// Gathers five kinds of record into one dynamic list, in the order sprites, actor types,
// backgrounds, fonts, sounds. Each record is written completely and kept in items; the list comes
// last, when the total count is known.
Bytes compileResources(const content::Content& c) {
    VrkWriter out(r::Typedefs::get());
    std::vector<Dynamic> items;
    for (const auto& s : c.sprites) {
        auto v = newRecord<r::VrkSprite>(out);
        resourceFields(*v, s.id, s.name, s.atlasID);
        v->setDefaultAnimation(s.defaultAnimation);
        v->setReadableImages(s.readableImages);
        // The sprite's own size is one frame of its default animation. If no animation has that
        // id, neither setter is called; if several have it, the last one wins.
        for (const auto& a : s.animations)
            if (a.id == s.defaultAnimation) v->setWidth(a.frameWidth), v->setHeight(a.frameHeight);
        // shapes first: their records are written apart from the lists
        std::vector<std::vector<Dynamic>> shapes;
        for (const auto& a : s.animations) {
            // An entry is added even for an animation without shapes, so that shapes[k] stays in
            // step with s.animations[k].
            shapes.emplace_back();
            for (const auto& sh : a.shapes) shapes.back().push_back(shape(out, sh.shape));
        }
        auto& anims = v->createAnimations(static_cast<std::int32_t>(s.animations.size()));
        for (std::size_t k = 0; k < s.animations.size(); ++k) {
            const auto& a = s.animations[k];
            auto& av = anims.next();
            av.setId(a.id);
            av.setName(a.name);
            av.setAcross(a.across);
            av.setDown(a.down());
            // Here width and height are those of the whole sheet, unlike the sprite's size above,
            // which is that of a single frame.
            av.setWidth(a.sheetWidth());
            av.setHeight(a.sheetHeight());
            av.setNumFrames(a.numFrames);
            av.setLoop(a.loop);
            av.setSync(a.sync);
            av.setOriginX(a.originX);
            av.setOriginY(a.originY);
            // The list length follows the durations given in the content, not numFrames, so the
            // two are independent here.
            auto& d = av.createDurations(static_cast<std::int32_t>(a.durations.size()));
            for (int ms : a.durations) d.writeInt(ms);
            auto& sl = av.createShapes(static_cast<std::int32_t>(a.shapes.size()));
            for (std::size_t n = 0; n < a.shapes.size(); ++n) {
                auto& sv = sl.next();
                // shapes[k][n] is the record made above for shape n of animation k; only the
                // reference to it and the physics fields are set here.
                sv.setShape(shapes[k][n]);
                sv.setId(a.shapes[n].id);
                sv.setName("");
                sv.setDensity(a.shapes[n].density);
                sv.setFriction(a.shapes[n].friction);
                sv.setRestitution(a.shapes[n].restitution);
                sv.setGroupID(a.shapes[n].groupID);
                sv.setSensor(a.shapes[n].sensor);
            }
        }
        items.push_back(Dynamic(v));
    }
    for (const auto& t : c.actorTypes) {
        auto v = newRecord<r::VrkActorType>(out);
        resourceFields(*v, t.id, t.name, t.atlasID);
        v->setSprite(t.sprite);
        v->setGroupID(t.groupID);
        v->setBodyType(t.bodyType);
        // The static flag is derived from the body type, so the two cannot disagree: type 0 gives
        // true, and types such as 1 or 2 give false.
        v->setIsStatic(t.bodyType == 0);
        v->setPhysicsMode(t.physicsMode);
        v->setFixedRotation(t.fixedRotation);
        v->setIgnoreGravity(t.ignoreGravity);
        v->setContinuous(t.continuous);
        v->setPausable(t.pausable);
        v->setAutoScale(t.autoScale);
        v->setFriction(t.friction);
        v->setRestitution(t.restitution);
        v->setMass(t.mass);
        v->setInertia(t.inertia);
        v->setLinearDamping(t.linearDamping);
        v->setAngularDamping(t.angularDamping);
        v->setEventSnippetID(t.eventSnippetID);
        writeSnippets(out, v->createSnippets(static_cast<std::int32_t>(t.snippets.size())), t.snippets);
        items.push_back(Dynamic(v));
    }
    for (const auto& b : c.backgrounds) {
        auto v = newRecord<r::VrkBackground>(out);
        resourceFields(*v, b.id, b.name, b.atlasID);
        // The size comes from the art description. A missing width falls back to 1024 and a
        // missing height to 520, each on its own.
        v->setWidth(b.art.value("width", 1024));
        v->setHeight(b.art.value("height", 520));
        v->setNumFrames(b.numFrames);
        auto& d = v->createDurations(static_cast<std::int32_t>(b.durations.size()));
        for (int ms : b.durations) d.writeInt(ms);
        v->setRepeats(b.repeats);
        v->setXParallaxFactor(b.xParallaxFactor);
        v->setYParallaxFactor(b.yParallaxFactor);
        v->setXVelocity(b.xVelocity);
        v->setYVelocity(b.yVelocity);
        items.push_back(Dynamic(v));
    }
    for (const auto& f : c.fonts) {
        auto v = newRecord<r::VrkFont>(out);
        resourceFields(*v, f.id, f.name, f.atlasID);
        v->setHeight(f.size);
        // The prerendered flag, alphabet and offsets are the same for each font; only the shared
        // fields and the height come from the content.
        v->setPrerendered(true);
        v->setAlphabet("");
        v->setOffsets("");
        items.push_back(Dynamic(v));
    }
    for (const auto& s : c.sounds) {
        // Sounds of every type share this one record class; the type, loop and stream fields tell
        // them apart.
        auto v = newRecord<r::VrkMusic>(out);
        resourceFields(*v, s.id, s.name, s.atlasID);
        v->setLoop(s.loop);
        v->setPan(s.pan);
        v->setStream(s.stream);
        v->setType(s.type);
        v->setVolume(s.volume);
        items.push_back(Dynamic(v));
    }
    // The list can be allocated only now, since its length is the sum of all five groups. The
    // records already exist in the writer, so this loop only fills the slots.
    auto list = std::make_shared<vrk::io::VrkDynamicList>(&out);
    list->allocateNew(static_cast<std::int32_t>(items.size()));
    for (const auto& d : items) list->writeObject(d);
    out.setRoot(Dynamic(list));
    return out.finish();
}

// Builds the list of snippet definitions in two passes: first the default values of every
// attribute of every behavior, then the records that use them. The definition list is therefore
// not allocated until all the values are in place.
Bytes compileBehaviors(const content::Content& c) {
    VrkWriter out(r::Typedefs::get());
    std::vector<std::vector<Dynamic>> defaults;
    for (const auto& d : c.behaviors) {
        // One inner vector per behavior, even when it has no attributes, keeps defaults[i][k]
        // matched to attribute k of behavior i.
        defaults.emplace_back();
        for (const auto& a : d.attributes) defaults.back().push_back(value(out, a.defaultValue));
    }
    auto list = std::make_shared<vrk::io::VrkRecordList<r::VrkSnippetDef>>(&out);
    list->allocateNew(static_cast<std::int32_t>(c.behaviors.size()));
    for (std::size_t i = 0; i < c.behaviors.size(); ++i) {
        const auto& d = c.behaviors[i];
        auto& v = list->next();
        v.setAttachedEvent(d.attachedEvent);
        // Actor id, scene id and package name are the same for each definition and do not come
        // from the content.
        v.setActorID(-1);
        v.setSceneID(-1);
        v.setClassname(d.classname);
        v.setDescription("");
        v.setId(d.id);
        v.setName(d.name);
        v.setPackageName("scripts");
        v.setType(d.type);
        auto& attrs = v.createAttributes(static_cast<std::int32_t>(d.attributes.size()));
        for (std::size_t k = 0; k < d.attributes.size(); ++k) {
            const auto& a = d.attributes[k];
            auto& av = attrs.next();
            av.setType(a.type);
            out.setField(av, "defaultValue", defaults[i][k]);
            av.setDescription("");
            av.setDropdown("");
            av.setFullname(a.fullname);
            av.setHidden(a.hidden);
            av.setId(a.id);
            av.setName(a.name);
            // The order is the attribute's position in the content, counted from 0, so rearranging
            // the content's attributes changes it.
            av.setOrder(static_cast<std::int32_t>(k));
        }
        v.createBlocks(0);
        v.createEvents(0);
    }
    out.setRoot(Dynamic(list));
    return out.finish();
}

// Builds one scene. Layers and region shapes are written first as separate records; then the scene
// record is allocated and its lists are filled from them. The whole content is needed besides the
// scene, because actor instances take their name and group from their actor type.
Bytes compileScene(const content::Content& c, const content::Scene& s) {
    VrkWriter out(r::Typedefs::get());
    // layer and region shape records first: they live apart from the scene
    std::vector<Dynamic> layers;
    for (const auto& l : s.layers) {
        // Color and gradient layers store nothing but their colors. The continue skips the id,
        // order, opacity and scroll settings that the other layers get below.
        if (l.record == "VrkColorBackground") {
            auto v = newRecord<r::VrkColorBackground>(out);
            v->setColor(static_cast<std::int32_t>(l.color));
            layers.push_back(Dynamic(v));
            continue;
        }
        if (l.record == "VrkGradientBackground") {
            auto v = newRecord<r::VrkGradientBackground>(out);
            v->setColor1(static_cast<std::int32_t>(l.color1));
            v->setColor2(static_cast<std::int32_t>(l.color2));
            layers.push_back(Dynamic(v));
            continue;
        }
        // Image and interactive layers share the VrkLayer setters, so each branch only creates its
        // record and sets its special fields, and the common fields are set once through the base
        // pointer.
        std::shared_ptr<r::VrkLayer> v;
        if (l.isImage()) {
            auto img = newRecord<r::VrkImageBackground>(out);
            img->setResourceID(l.resourceID);
            img->setCustomScroll(l.customScroll);
            v = img;
        } else {
            v = newRecord<r::VrkInteractiveLayer>(out);
        }
        v->setId(l.id);
        v->setName(l.name);
        v->setOrder(l.order);
        v->setOpacity(l.opacity);
        v->setBlendmode(l.blendmode);
        v->setScrollFactorX(l.scrollFactorX);
        v->setScrollFactorY(l.scrollFactorY);
        v->setVisible(true);
        v->setLocked(false);
        layers.push_back(Dynamic(v));
    }
    // regionShapes[i] belongs to s.regions[i]; the region loop below relies on the two having the
    // same order and length.
    std::vector<Dynamic> regionShapes;
    for (const auto& g : s.regions) regionShapes.push_back(shape(out, g.shape));

    auto scene = newRecord<r::VrkScene>(out);
    scene->setRetainAtlases(s.retainAtlases);
    scene->setDepth(s.depth());
    scene->setEventSnippetID(s.eventSnippetID);
    scene->setGravityX(s.gravityX);
    scene->setGravityY(s.gravityY);
    scene->setWidth(s.width);
    scene->setHeight(s.height);
    scene->setTileWidth(s.tileWidth);
    scene->setTileHeight(s.tileHeight);
    scene->setId(s.id);
    scene->setName(s.name);
    // Four text fields get the same empty string. The loop runs over member pointers, so a setter
    // added here must have the same signature as the others.
    for (auto set : {&r::VrkScene::setDescription, &r::VrkScene::setFormat, &r::VrkScene::setRevision, &r::VrkScene::setType})
        ((*scene).*set)("");
    auto& members = scene->createAtlasMembers(static_cast<std::int32_t>(s.atlasMembers.size()));
    for (int id : s.atlasMembers) members.writeInt(id);
    auto& ll = scene->createLayers(static_cast<std::int32_t>(layers.size()));
    for (const auto& d : layers) ll.writeObject(d);
    scene->createJoints(0);
    auto& regions = scene->createRegions(static_cast<std::int32_t>(s.regions.size()));
    for (std::size_t i = 0; i < s.regions.size(); ++i) {
        auto& v = regions.next();
        v.setColor(static_cast<std::int32_t>(s.regions[i].color));
        v.setId(s.regions[i].id);
        v.setName(s.regions[i].name);
        v.setShape(regionShapes[i]);
        v.setX(s.regions[i].x);
        v.setY(s.regions[i].y);
    }
    writeSnippets(out, scene->createSnippets(static_cast<std::int32_t>(s.snippets.size())), s.snippets);
    scene->createTerrain(0);
    scene->createTerrainRegions(0);
    auto& actors = scene->createActorInstances(static_cast<std::int32_t>(s.actorInstances.size()));
    for (const auto& a : s.actorInstances) {
        // a.id names the actor type, while a.aid is the number of the instance itself. The lookup
        // may give null, and the fields taken from the type then need a fallback.
        const content::ActorType* t = c.actorType(a.id);
        auto& v = actors.next();
        v.setAngle(a.angle);
        v.setAid(a.aid);
        v.setCustomized(a.customized);
        // An instance of a type in group 1 gets group 1; an instance whose type is not found gets
        // group 3 and an empty name.
        v.setGroupID(t ? t->groupID : 3);
        v.setId(a.id);
        v.setName(t ? t->name : "");
        v.setScaleX(a.scaleX);
        v.setScaleY(a.scaleY);
        v.setX(a.x);
        v.setY(a.y);
        v.setZ(a.z);
        // Snippets that belong to this instance are nested in its record, so they are written
        // before actors.next() moves on to the next one.
        writeSnippets(out, v.createSnippets(static_cast<std::int32_t>(a.snippets.size())), a.snippets);
    }
    out.setRoot(Dynamic(scene));
    return out.finish();
}

}  // namespace records
