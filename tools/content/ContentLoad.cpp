// Reads the content files into the structures of Content.h, checking the form
// of every field (kind, range, unknown keys) and naming the file and the field
// of each problem. Cross-file references are checked in Check.cpp.
#include "Content.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

namespace content {
namespace {

namespace fs = std::filesystem;

// Turns JSON members into typed values for the read functions below, building the path of each
// problem as it descends. A bad member is recorded and replaced by a fallback, so one run can
// report every problem instead of stopping at the first. The fallback of a required field doesn't
// reach a caller: loadContent and loadScene throw ContentError as soon as the list of problems is
// not empty. Only the fallback of an absent optional field ends up in the returned content.
class Reader {
public:
    Reader(std::string file, std::vector<std::string>& problems) : file_(std::move(file)), problems_(problems) {}

    // Records a problem and returns normally, so the caller must go on with a usable value of its
    // own. An empty path means the top level of the file and is shown as "(root)".
    void fail(const std::string& path, const std::string& message) {
        problems_.push_back(file_ + ": " + (path.empty() ? "(root)" : path) + ": " + message);
    }

    // Reports keys of `object` that `known` does not list: a misspelt key
    // would otherwise be ignored silently.
    void onlyKeys(const Json& object, const std::string& path, std::initializer_list<const char*> known) {
        // A non-object is left to member(), which reports it when the first field is read;
        // reporting it here as well would only repeat the problem.
        if (!object.is_object()) return;
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool found = std::any_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; });
            if (!found) fail(join(path, it.key()), "unknown field");
        }
    }

    // Finds `key` in `object`, or returns null when it is absent. Absence is a problem only when
    // `required`, but a non-object is reported either way. A member written as null counts as
    // present: the typed readers then reject its kind, while fields kept as raw JSON, such as an
    // attribute's value, accept it. The pointer refers into `object` and lasts no longer than it.
    const Json* member(const Json& object, const std::string& path, const char* key, bool required) {
        if (!object.is_object()) {
            fail(path, "expected an object");
            return nullptr;
        }
        auto it = object.find(key);
        if (it == object.end()) {
            if (required) fail(join(path, key), "missing");
            return nullptr;
        }
        return &*it;
    }

    // Reads a whole number within `lo` to `hi`, both included. The range applies to the value in
    // the file, not to `fallback`, so callers can pass a fallback outside it. A number written 5.0
    // is a float in JSON terms and is rejected, even though its value is whole.
    int integer(const Json& o, const std::string& path, const char* key, int fallback, bool required = true,
                long long lo = -2147483647LL, long long hi = 2147483647LL) {
        const Json* v = member(o, path, key, required);
        if (!v) return fallback;
        if (!v->is_number_integer()) {
            fail(join(path, key), "expected a whole number");
            return fallback;
        }
        // Read at 64 bits so that a value such as 3000000000 is still intact when the range is
        // tested; converting to int first would change it before the test.
        long long n = v->get<long long>();
        if (n < lo || n > hi) {
            fail(join(path, key), "out of range (" + std::to_string(lo) + " to " + std::to_string(hi) + ")");
            return fallback;
        }
        return static_cast<int>(n);
    }

    // Accepts whole numbers as well as fractions, so 1 and 1.0 give the same result. No range is
    // checked; a caller with a limit, such as the circle's radius, tests it afterwards.
    double number(const Json& o, const std::string& path, const char* key, double fallback, bool required = true) {
        const Json* v = member(o, path, key, required);
        if (!v) return fallback;
        if (!v->is_number()) {
            fail(join(path, key), "expected a number");
            return fallback;
        }
        return v->get<double>();
    }

    // Takes only JSON true or false; 0, 1 and "true" are reported rather than converted.
    bool boolean(const Json& o, const std::string& path, const char* key, bool fallback, bool required = true) {
        const Json* v = member(o, path, key, required);
        if (!v) return fallback;
        if (!v->is_boolean()) {
            fail(join(path, key), "expected true or false");
            return fallback;
        }
        return v->get<bool>();
    }

    // Returns the text as written. Callers that allow only certain words, such as a behaviour's
    // type, compare the result themselves.
    std::string text(const Json& o, const std::string& path, const char* key, const std::string& fallback,
                     bool required = true) {
        const Json* v = member(o, path, key, required);
        if (!v) return fallback;
        if (!v->is_string()) {
            fail(join(path, key), "expected a text");
            return fallback;
        }
        return v->get<std::string>();
    }

    // Built on text(), which reports a missing required member or one of the wrong kind; this
    // method adds only the check of the colour's form.
    std::uint32_t colour(const Json& o, const std::string& path, const char* key, std::uint32_t fallback,
                         bool required = true) {
        std::string t = text(o, path, key, "", required);
        // An absent or mistyped member arrives here as empty text, already reported where it had
        // to be, so the fallback is returned without a second problem.
        if (t.empty()) return fallback;
        std::uint32_t c = 0;
        if (!parseColour(t, c)) {
            fail(join(path, key), "expected a colour written #RRGGBB");
            return fallback;
        }
        return c;
    }

    // Reads a list of whole numbers, giving an empty list when the member is absent or not a list.
    // A wrong element is reported with its index and left out, so the result can be shorter than
    // the list in the file.
    std::vector<int> integers(const Json& o, const std::string& path, const char* key, bool required = true) {
        std::vector<int> out;
        const Json* v = member(o, path, key, required);
        if (!v) return out;
        if (!v->is_array()) {
            fail(join(path, key), "expected a list of whole numbers");
            return out;
        }
        for (std::size_t i = 0; i < v->size(); ++i) {
            if (!(*v)[i].is_number_integer()) {
                fail(join(path, key) + "[" + std::to_string(i) + "]", "expected a whole number");
                continue;
            }
            out.push_back((*v)[i].get<int>());
        }
        return out;
    }

    // Calls `each` for every element of the list `key` (or of the root when key is null).
    void list(const Json& o, const std::string& path, const char* key, bool required,
              const std::function<void(const Json&, const std::string&)>& each) {
        // With a null key the value itself is the list, as in sprites.json, whose root is an
        // array. `required` has no effect then.
        const Json* v = key ? member(o, path, key, required) : &o;
        if (!v) return;
        std::string base = key ? join(path, key) : path;
        if (!v->is_array()) {
            fail(base, "expected a list");
            return;
        }
        // Each element's path is the list's path plus its index. From an empty root path, the
        // fourth sprite is "[3]", its first animation "[3].animations[0]", and a field of that
        // "[3].animations[0].across". Elements are visited in file order, which the vectors filled
        // by the callbacks keep.
        for (std::size_t i = 0; i < v->size(); ++i) each((*v)[i], base + "[" + std::to_string(i) + "]");
    }

    // Leaves out the dot when the path is empty, so a root field reads "width" and not ".width".
    // It is static so that the read functions can build paths for their own checks.
    static std::string join(const std::string& path, const std::string& key) {
        return path.empty() ? key : path + "." + key;
    }

private:
    std::string file_;
    // Belongs to the caller and must outlive the reader. loadContent passes the same vector to the
    // reader of each file, which is how one exception can cover them all.
    std::vector<std::string>& problems_;
};

// Opens and parses one file. Both failures are recorded under `name`, the short name shown to the
// user, and give a null value, which the callers take as a sign to skip the file.
Json readJson(const fs::path& path, const std::string& name, std::vector<std::string>& problems) {
    std::ifstream in(path);
    if (!in) {
        problems.push_back(name + ": cannot be opened");
        return Json();
    }
    try {
        // parse throws on malformed text; catching it here turns a syntax error into one more
        // problem, so the remaining files are still read.
        return Json::parse(in);
    } catch (const std::exception& e) {
        problems.push_back(name + ": not valid JSON: " + e.what());
        return Json();
    }
}

// Accepts exactly two numbers; [1], [1, 2, 3] and {"x": 1, "y": 2} are all reported. A bad point
// comes back as (0, 0).
Point readPoint(Reader& r, const Json& j, const std::string& path) {
    Point p;
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
        r.fail(path, "expected a point written [x, y]");
        return p;
    }
    p.x = j[0].get<double>();
    p.y = j[1].get<double>();
    return p;
}

std::vector<Point> readPoints(Reader& r, const Json& o, const std::string& path, const char* key) {
    std::vector<Point> out;
    // A bad point is still added, as (0, 0), so the positions in the result match those in the
    // file. An empty list passes, as no minimum number of points is set here.
    r.list(o, path, key, true, [&](const Json& j, const std::string& p) { out.push_back(readPoint(r, j, p)); });
    return out;
}

// A shape is written {"circle": {"x", "y", "radius"}}, {"polygon": [[x, y], ...]}
// or {"polyRegion": {"points": [...], "width", "height"}}; the key names its kind.
Shape readShape(Reader& r, const Json& holder, const std::string& path) {
    Shape s;
    // The kinds are counted before any is read because indexing a const JSON object with a key it
    // lacks is not allowed; past this check exactly one key is known to exist. `contains` is false
    // for anything but an object, so a list or a number given as a shape ends in the same failure.
    // {"circle": ..., "polygon": ...} counts 2 and is rejected rather than one kind being chosen.
    int kinds = (holder.contains("circle") ? 1 : 0) + (holder.contains("polygon") ? 1 : 0) +
                (holder.contains("polyRegion") ? 1 : 0);
    if (kinds != 1) {
        r.fail(path, "needs exactly one of circle, polygon or polyRegion");
        return s;
    }
    if (holder.contains("circle")) {
        const Json& c = holder["circle"];
        std::string p = Reader::join(path, "circle");
        r.onlyKeys(c, p, {"x", "y", "radius"});
        s.kind = Shape::Kind::Circle;
        // The position may be left out and is then (0, 0), but the radius has no usable default
        // and must be given.
        s.position.x = r.number(c, p, "x", 0, false);
        s.position.y = r.number(c, p, "y", 0, false);
        s.radius = r.number(c, p, "radius", 0);
        if (s.radius <= 0) r.fail(Reader::join(p, "radius"), "must be above 0");
    } else if (holder.contains("polygon")) {
        s.kind = Shape::Kind::Polygon;
        s.points = readPoints(r, holder, path, "polygon");
    } else {
        const Json& c = holder["polyRegion"];
        std::string p = Reader::join(path, "polyRegion");
        r.onlyKeys(c, p, {"points", "width", "height"});
        s.kind = Shape::Kind::PolyRegion;
        s.points = readPoints(r, c, p, "points");
        // The size is stated in the file, not worked out from the points, and must be at least 1
        // each way. Whether the points fit inside it is not tested here.
        s.width = r.integer(c, p, "width", 0, true, 1);
        s.height = r.integer(c, p, "height", 0, true, 1);
    }
    return s;
}

// Shared by actor types, scenes and actor instances, which attach behaviours in the same form. The
// ids are taken as they are: whether a behaviour or attribute with that id is defined can't be
// known here, since behaviors.json may not even be among the files read.
std::vector<Snippet> readSnippets(Reader& r, const Json& o, const std::string& path, const char* key, bool required) {
    std::vector<Snippet> out;
    r.list(o, path, key, required, [&](const Json& j, const std::string& p) {
        r.onlyKeys(j, p, {"id", "name", "enabled", "properties"});
        Snippet s;
        s.id = r.integer(j, p, "id", 0);
        s.name = r.text(j, p, "name", "", false);
        s.enabled = r.boolean(j, p, "enabled", true, false);
        r.list(j, p, "properties", false, [&](const Json& a, const std::string& ap) {
            r.onlyKeys(a, ap, {"id", "type", "value"});
            Attribute attr;
            attr.id = r.integer(a, ap, "id", 0);
            attr.type = r.text(a, ap, "type", "");
            // `value` must be present but may be of any JSON kind, null included. It is copied
            // because the parsed document is gone once the file has been read.
            if (const Json* v = r.member(a, ap, "value", true)) attr.value = *v;
            s.properties.push_back(attr);
        });
        out.push_back(std::move(s));
    });
    return out;
}

// Fills `g` from game.json. Only `atlases` and `gameAttributes` must be there; the other lists may
// be left out and then stay empty.
void readGame(Reader& r, const Json& j, Game& g) {
    r.onlyKeys(j, "", {"groups", "cgroups", "shapes", "atlases", "autotileFormats", "gameAttributes"});
    r.list(j, "", "groups", false, [&](const Json& e, const std::string& p) {
        r.onlyKeys(e, p, {"id", "name"});
        // The braces fill the record by position, so these reads must stay in the order in which
        // the struct declares its fields. Braces also fix the order of evaluation, so problems are
        // listed in that order too.
        g.groups.push_back({r.integer(e, p, "id", 0), r.text(e, p, "name", "")});
    });
    r.list(j, "", "cgroups", false, [&](const Json& e, const std::string& p) {
        r.onlyKeys(e, p, {"group1", "group2"});
        g.cgroups.push_back({r.integer(e, p, "group1", 0), r.integer(e, p, "group2", 0)});
    });
    r.list(j, "", "shapes", false, [&](const Json& e, const std::string& p) {
        r.onlyKeys(e, p, {"id", "points"});
        g.shapes.push_back({r.integer(e, p, "id", 0), readPoints(r, e, p, "points")});
    });
    r.list(j, "", "atlases", true, [&](const Json& e, const std::string& p) {
        r.onlyKeys(e, p, {"id", "name", "allScenes", "members"});
        Atlas a;
        a.id = r.integer(e, p, "id", 0);
        a.name = r.text(e, p, "name", "");
        a.allScenes = r.boolean(e, p, "allScenes", false);
        a.members = r.integers(e, p, "members");
        g.atlases.push_back(std::move(a));
    });
    // The key is known and an empty list passes, so a file may carry the field; each entry in it
    // is reported.
    r.list(j, "", "autotileFormats", false, [&](const Json&, const std::string& p) {
        r.fail(p, "autotile formats are not supported by the content tools yet");
    });
    if (const Json* attrs = r.member(j, "", "gameAttributes", true)) {
        if (!attrs->is_object()) {
            r.fail("gameAttributes", "expected an object of name: value");
        } else {
            // Lists, objects and null are refused as game attributes; only single values are
            // allowed.
            for (auto it = attrs->begin(); it != attrs->end(); ++it) {
                if (!(it->is_boolean() || it->is_number() || it->is_string()))
                    r.fail("gameAttributes." + it.key(), "expected a boolean, number or text");
            }
            // Copied as JSON rather than converted, which keeps the difference between 5 and 5.0
            // that the Game struct promises.
            g.gameAttributes = *attrs;
        }
    }
}

// Reads one animation of a sprite. The order matters in two places: the frame count is needed to
// check the durations, and the frame size to work out the default origin.
Animation readAnimation(Reader& r, const Json& j, const std::string& p) {
    r.onlyKeys(j, p, {"id", "name", "frameWidth", "frameHeight", "numFrames", "across", "durations", "loop", "sync", "originX", "originY", "shapes", "art"});
    Animation a;
    a.id = r.integer(j, p, "id", 0, true, 0);
    a.name = r.text(j, p, "name", "");
    a.frameWidth = r.integer(j, p, "frameWidth", 1, true, 1, 4096);
    a.frameHeight = r.integer(j, p, "frameHeight", 1, true, 1, 4096);
    a.numFrames = r.integer(j, p, "numFrames", 1, true, 1, 256);
    // The lower bound of 1 matters because Animation::down() divides by this value. With 10 frames
    // and 4 across it gives (10 + 4 - 1) / 4 = 3 rows. The upper bounds keep the sheet's size
    // within an int: at most 4096 * 256 = 1048576 pixels each way.
    a.across = r.integer(j, p, "across", 1, true, 1, 256);
    a.durations = r.integers(j, p, "durations");
    // Compares with the durations that were readable, so an entry that is not a whole number is
    // reported by integers() and then makes the count fall short here as well.
    if (static_cast<int>(a.durations.size()) != a.numFrames)
        r.fail(Reader::join(p, "durations"), "needs one duration per frame (" + std::to_string(a.numFrames) + ")");
    for (int d : a.durations)
        if (d <= 0) r.fail(Reader::join(p, "durations"), "every duration must be above 0 ms");
    a.loop = r.boolean(j, p, "loop", true);
    a.sync = r.boolean(j, p, "sync", false, false);
    // The origin defaults to the middle of the frame, rounded down: a frame 33 wide gets 16. No
    // range is given, so an origin may lie outside the frame.
    a.originX = r.integer(j, p, "originX", a.frameWidth / 2, false);
    a.originY = r.integer(j, p, "originY", a.frameHeight / 2, false);
    r.list(j, p, "shapes", false, [&](const Json& s, const std::string& sp) {
        r.onlyKeys(s, sp, {"id", "circle", "polygon", "polyRegion", "density", "friction", "restitution", "groupID", "sensor"});
        AnimShape shape;
        shape.id = r.integer(s, sp, "id", 0);
        shape.shape = readShape(r, s, sp);
        shape.density = r.number(s, sp, "density", 1, false);
        shape.friction = r.number(s, sp, "friction", 0, false);
        shape.restitution = r.number(s, sp, "restitution", 0, false);
        shape.groupID = r.integer(s, sp, "groupID", -1000, false);
        shape.sensor = r.boolean(s, sp, "sensor", false, false);
        a.shapes.push_back(std::move(shape));
    });
    // Kept as raw JSON: it must be present, but its contents are not examined here.
    if (const Json* art = r.member(j, p, "art", true)) a.art = *art;
    return a;
}

// The root of the file is the list itself, hence the null key and the empty path. That
// defaultAnimation names one of the sprite's animations is not tested here.
void readSprites(Reader& r, const Json& j, std::vector<Sprite>& out) {
    r.list(j, "", nullptr, true, [&](const Json& e, const std::string& p) {
        r.onlyKeys(e, p, {"id", "name", "atlasID", "defaultAnimation", "readableImages", "animations"});
        Sprite s;
        s.id = r.integer(e, p, "id", 0, true, 0);
        s.name = r.text(e, p, "name", "");
        s.atlasID = r.integer(e, p, "atlasID", 0);
        s.defaultAnimation = r.integer(e, p, "defaultAnimation", 0);
        s.readableImages = r.boolean(e, p, "readableImages", false, false);
        r.list(e, p, "animations", true,
               [&](const Json& a, const std::string& ap) { s.animations.push_back(readAnimation(r, a, ap)); });
        out.push_back(std::move(s));
    });
}

// Every field but `snippets` must be written out, even where its value equals the struct's
// default; the defaults given here only stand in after a problem.
void readActorTypes(Reader& r, const Json& j, std::vector<ActorType>& out) {
    r.list(j, "", nullptr, true, [&](const Json& e, const std::string& p) {
        r.onlyKeys(e, p, {"id", "name", "atlasID", "sprite", "groupID", "bodyType", "physicsMode", "fixedRotation", "ignoreGravity", "continuous", "pausable", "autoScale", "friction", "restitution", "mass", "inertia", "linearDamping", "angularDamping", "eventSnippetID", "snippets"});
        ActorType a;
        a.id = r.integer(e, p, "id", 0, true, 0);
        a.name = r.text(e, p, "name", "");
        a.atlasID = r.integer(e, p, "atlasID", 0);
        // References such as this one, atlasID and groupID are checked for kind only, as what they
        // refer to is in other files.
        a.sprite = r.integer(e, p, "sprite", -1);
        a.groupID = r.integer(e, p, "groupID", 3);
        a.bodyType = r.integer(e, p, "bodyType", 2, true, 0, 2);
        a.physicsMode = r.integer(e, p, "physicsMode", 0, true, 0, 2);
        a.fixedRotation = r.boolean(e, p, "fixedRotation", false);
        a.ignoreGravity = r.boolean(e, p, "ignoreGravity", true);
        a.continuous = r.boolean(e, p, "continuous", false);
        a.pausable = r.boolean(e, p, "pausable", true);
        a.autoScale = r.boolean(e, p, "autoScale", true);
        a.friction = r.number(e, p, "friction", 0);
        a.restitution = r.number(e, p, "restitution", 0);
        a.mass = r.number(e, p, "mass", 1);
        a.inertia = r.number(e, p, "inertia", 0);
        a.linearDamping = r.number(e, p, "linearDamping", 0);
        a.angularDamping = r.number(e, p, "angularDamping", 0);
        a.eventSnippetID = r.integer(e, p, "eventSnippetID", -1);
        a.snippets = readSnippets(r, e, p, "snippets", false);
        out.push_back(std::move(a));
    });
}

// Follows the same pattern as the sprites: a root list, one duration for each frame, and `art`
// kept as raw JSON.
void readBackgrounds(Reader& r, const Json& j, std::vector<Background>& out) {
    r.list(j, "", nullptr, true, [&](const Json& e, const std::string& p) {
        r.onlyKeys(e, p, {"id", "name", "atlasID", "numFrames", "durations", "repeats", "xParallaxFactor", "yParallaxFactor", "xVelocity", "yVelocity", "art"});
        Background b;
        b.id = r.integer(e, p, "id", 0, true, 0);
        b.name = r.text(e, p, "name", "");
        b.atlasID = r.integer(e, p, "atlasID", 0);
        b.numFrames = r.integer(e, p, "numFrames", 1, true, 1, 64);
        b.durations = r.integers(e, p, "durations");
        if (static_cast<int>(b.durations.size()) != b.numFrames)
            r.fail(Reader::join(p, "durations"), "needs one duration per frame");
        b.repeats = r.boolean(e, p, "repeats", false);
        b.xParallaxFactor = r.number(e, p, "xParallaxFactor", 0);
        b.yParallaxFactor = r.number(e, p, "yParallaxFactor", 0);
        b.xVelocity = r.number(e, p, "xVelocity", 0);
        b.yVelocity = r.number(e, p, "yVelocity", 0);
        if (const Json* art = r.member(e, p, "art", true)) b.art = *art;
        out.push_back(std::move(b));
    });
}

// Reads one font, for both the default font and the list. The id has no lower limit here because
// the default font is not held to one; readFonts adds that rule for the list.
Font readFont(Reader& r, const Json& e, const std::string& p) {
    r.onlyKeys(e, p, {"id", "name", "atlasID", "face", "size", "color", "outline", "outlineColor", "letterSpacing"});
    Font f;
    f.id = r.integer(e, p, "id", 0);
    f.name = r.text(e, p, "name", "");
    f.atlasID = r.integer(e, p, "atlasID", 0);
    f.face = r.text(e, p, "face", "");
    f.size = r.integer(e, p, "size", 16, true, 4, 200);
    f.color = r.colour(e, p, "color", 0xFFFFFF);
    f.outline = r.integer(e, p, "outline", 0, false, 0, 16);
    f.outlineColor = r.colour(e, p, "outlineColor", 0, false);
    f.letterSpacing = r.integer(e, p, "letterSpacing", 0, false, -16, 64);
    // The face is a bare file name, so one with a slash or ".." in it, such as "../Other.ttf", is
    // refused.
    if (f.face.find('/') != std::string::npos || f.face.find("..") != std::string::npos)
        r.fail(Reader::join(p, "face"), "must be a file name of the DejaVu folder, without a path");
    return f;
}

void readFonts(Reader& r, const Json& j, Font& defaultFont, std::vector<Font>& out) {
    r.onlyKeys(j, "", {"default", "fonts"});
    // The default font is stored apart from the list, so Content::font() does not find it by its
    // id.
    if (const Json* d = r.member(j, "", "default", true)) defaultFont = readFont(r, *d, "default");
    r.list(j, "", "fonts", true, [&](const Json& e, const std::string& p) {
        out.push_back(readFont(r, e, p));
        // Tested after the font is added, so back() is the one just read.
        if (out.back().id < 0) r.fail(Reader::join(p, "id"), "a font resource needs an id of 0 or more");
    });
}

// Pan and volume are the optional numbers here: an absent pan is 0, in the middle of -100 to 100,
// and an absent volume is 100, the top of its range.
void readSounds(Reader& r, const Json& j, std::vector<Sound>& out) {
    r.list(j, "", nullptr, true, [&](const Json& e, const std::string& p) {
        r.onlyKeys(e, p, {"id", "name", "atlasID", "stream", "loop", "pan", "volume", "type", "synth"});
        Sound s;
        s.id = r.integer(e, p, "id", 0, true, 0);
        s.name = r.text(e, p, "name", "");
        s.atlasID = r.integer(e, p, "atlasID", 0);
        s.stream = r.boolean(e, p, "stream", false);
        s.loop = r.boolean(e, p, "loop", false);
        s.pan = r.integer(e, p, "pan", 0, false, -100, 100);
        s.volume = r.integer(e, p, "volume", 100, false, 0, 100);
        s.type = r.text(e, p, "type", "ogg", false);
        // `type` may be left out, but if written it must be the one accepted value; the comparison
        // is exact, so "OGG" is refused.
        if (s.type != "ogg") r.fail(Reader::join(p, "type"), "every sound is an Ogg Vorbis file: \"ogg\"");
        if (const Json* synth = r.member(e, p, "synth", true)) s.synth = *synth;
        out.push_back(std::move(s));
    });
}

// Reads the definitions that snippets elsewhere refer to by id. Each has its own list of
// attributes, which must be written even when it is empty.
void readBehaviors(Reader& r, const Json& j, std::vector<SnippetDef>& out) {
    r.list(j, "", nullptr, true, [&](const Json& e, const std::string& p) {
        r.onlyKeys(e, p, {"id", "name", "classname", "type", "attachedEvent", "attributes"});
        SnippetDef d;
        d.id = r.integer(e, p, "id", 0, true, 0);
        d.name = r.text(e, p, "name", "");
        d.classname = r.text(e, p, "classname", "");
        d.type = r.text(e, p, "type", "");
        if (d.type != "actor" && d.type != "scene") r.fail(Reader::join(p, "type"), "must be \"actor\" or \"scene\"");
        d.attachedEvent = r.boolean(e, p, "attachedEvent", false);
        r.list(e, p, "attributes", true, [&](const Json& a, const std::string& ap) {
            r.onlyKeys(a, ap, {"id", "name", "fullname", "type", "hidden", "defaultValue"});
            AttributeDef def;
            def.id = r.integer(a, ap, "id", 0, true, 0);
            def.name = r.text(a, ap, "name", "");
            def.fullname = r.text(a, ap, "fullname", "");
            def.type = r.text(a, ap, "type", "");
            def.hidden = r.boolean(a, ap, "hidden", false, false);
            // The default may be of any JSON kind; whether it suits the attribute's `type` is not
            // tested here.
            if (const Json* v = r.member(a, ap, "defaultValue", true)) def.defaultValue = *v;
            d.attributes.push_back(std::move(def));
        });
        out.push_back(std::move(d));
    });
}

// Reads only ids and names. The scenes themselves come from the files under scenes/, and the two
// are not compared here.
void readSceneList(Reader& r, const Json& j, std::vector<SceneHeader>& out) {
    r.list(j, "", nullptr, true, [&](const Json& e, const std::string& p) {
        r.onlyKeys(e, p, {"id", "name"});
        out.push_back({r.integer(e, p, "id", 0, true, 0), r.text(e, p, "name", "")});
    });
}

// Reads one scene whose root is an object, so paths start at the field, as in "layers[2].order".
// `file` is kept in the scene so that later checks can name where it came from.
Scene readScene(Reader& r, const Json& j, const std::string& file) {
    r.onlyKeys(j, "", {"id", "name", "width", "height", "tileWidth", "tileHeight", "gravityX", "gravityY", "retainAtlases", "atlasMembers", "eventSnippetID", "layers", "regions", "actorInstances", "snippets", "joints", "terrain", "terrainRegions"});
    Scene s;
    s.file = file;
    s.id = r.integer(j, "", "id", 0, true, 0);
    s.name = r.text(j, "", "name", "");
    s.width = r.integer(j, "", "width", 1024, true, 1, 65536);
    s.height = r.integer(j, "", "height", 520, true, 1, 65536);
    s.tileWidth = r.integer(j, "", "tileWidth", 32, true, 1, 4096);
    s.tileHeight = r.integer(j, "", "tileHeight", 32, true, 1, 4096);
    s.gravityX = r.number(j, "", "gravityX", 0, false);
    s.gravityY = r.number(j, "", "gravityY", 0, false);
    s.retainAtlases = r.boolean(j, "", "retainAtlases", false, false);
    s.atlasMembers = r.integers(j, "", "atlasMembers", false);
    s.eventSnippetID = r.integer(j, "", "eventSnippetID", -1);
    r.list(j, "", "layers", true, [&](const Json& e, const std::string& p) {
        Layer l;
        // Read first because it decides which keys are allowed: "color" is right in a
        // VrkColorBackground and an unknown field in a VrkGradientBackground. isLayer() and
        // isImage() also depend on it being set.
        l.record = r.text(e, p, "record", "");
        if (l.record == "VrkColorBackground") {
            r.onlyKeys(e, p, {"record", "color"});
            l.color = r.colour(e, p, "color", 0);
        } else if (l.record == "VrkGradientBackground") {
            r.onlyKeys(e, p, {"record", "color1", "color2"});
            l.color1 = r.colour(e, p, "color1", 0);
            l.color2 = r.colour(e, p, "color2", 0);
        } else if (l.isLayer()) {
            r.onlyKeys(e, p, {"record", "id", "name", "order", "opacity", "blendmode", "scrollFactorX", "scrollFactorY", "resourceID", "customScroll"});
            l.id = r.integer(e, p, "id", 0);
            l.name = r.text(e, p, "name", "");
            l.order = r.integer(e, p, "order", 0, true, 0);
            l.opacity = r.integer(e, p, "opacity", 100, false, 0, 100);
            l.blendmode = r.text(e, p, "blendmode", "normal", false);
            l.scrollFactorX = r.number(e, p, "scrollFactorX", 1, false);
            l.scrollFactorY = r.number(e, p, "scrollFactorY", 1, false);
            if (l.isImage()) {
                l.resourceID = r.integer(e, p, "resourceID", -1);
                // Both layer records share one list of known keys, so onlyKeys lets these two
                // fields through for an interactive layer; the branch below is what rejects them
                // there.
                l.customScroll = r.boolean(e, p, "customScroll", false, false);
            } else if (e.contains("resourceID") || e.contains("customScroll")) {
                r.fail(p, "only a VrkImageBackground has resourceID and customScroll");
            }
        } else {
            r.fail(Reader::join(p, "record"),
                   "must be VrkColorBackground, VrkGradientBackground, VrkInteractiveLayer or VrkImageBackground");
        }
        s.layers.push_back(std::move(l));
    });
    r.list(j, "", "regions", false, [&](const Json& e, const std::string& p) {
        r.onlyKeys(e, p, {"id", "name", "x", "y", "color", "shape"});
        Region g;
        g.id = r.integer(e, p, "id", 0);
        g.name = r.text(e, p, "name", "");
        g.x = r.integer(e, p, "x", 0);
        g.y = r.integer(e, p, "y", 0);
        g.color = r.colour(e, p, "color", 0, false);
        if (const Json* shape = r.member(e, p, "shape", true)) {
            g.shape = readShape(r, *shape, Reader::join(p, "shape"));
            // A shape that readShape rejected comes back as the default circle, so it does not
            // cause a second problem here.
            if (g.shape.kind == Shape::Kind::Polygon)
                r.fail(Reader::join(p, "shape"), "a region is a circle or a polyRegion");
        }
        s.regions.push_back(std::move(g));
    });
    r.list(j, "", "actorInstances", true, [&](const Json& e, const std::string& p) {
        r.onlyKeys(e, p, {"aid", "id", "x", "y", "z", "angle", "scaleX", "scaleY", "customized", "snippets"});
        ActorInstance a;
        a.aid = r.integer(e, p, "aid", 0);
        a.id = r.integer(e, p, "id", 0);
        a.x = r.integer(e, p, "x", 0);
        a.y = r.integer(e, p, "y", 0);
        a.z = r.integer(e, p, "z", 0);
        a.angle = r.number(e, p, "angle", 0, false);
        a.scaleX = r.number(e, p, "scaleX", 1, false);
        a.scaleY = r.number(e, p, "scaleY", 1, false);
        a.customized = r.boolean(e, p, "customized", false, false);
        a.snippets = readSnippets(r, e, p, "snippets", false);
        // Snippets on an instance that is not customized would have no effect, so they are
        // reported instead of being ignored.
        if (!a.snippets.empty() && !a.customized)
            r.fail(Reader::join(p, "snippets"), "are read only when customized is true");
        s.actorInstances.push_back(std::move(a));
    });
    s.snippets = readSnippets(r, j, "", "snippets", false);
    // These keys are known, so the field may appear as an empty list; an empty object, null or a
    // list with entries is reported.
    for (const char* unsupported : {"joints", "terrain", "terrainRegions"}) {
        if (const Json* v = r.member(j, "", unsupported, false))
            if (!v->is_array() || !v->empty()) r.fail(unsupported, "are not supported by the content tools yet");
    }
    return s;
}

}  // namespace

// The base class is initialised before `problems_`, so the text is joined from the parameter while
// it is still full, and only then is the parameter moved into the member. For that reason the
// lambda must read `problems` and not `problems_`. Each problem ends with a line break, the last
// one included.
ContentError::ContentError(std::vector<std::string> problems)
    : std::runtime_error([&] {
          std::string all;
          for (const auto& p : problems) all += p + "\n";
          return all;
      }()),
      problems_(std::move(problems)) {}

// Takes exactly seven characters, with digits in either case; "#FFF" and "FF8000" are refused.
// `colour` is written only on success, so a caller's value survives a failure.
bool parseColour(const std::string& text, std::uint32_t& colour) {
    if (text.size() != 7 || text[0] != '#') return false;
    std::uint32_t value = 0;
    for (std::size_t i = 1; i < 7; ++i) {
        char c = text[i];
        int digit = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                                                   : (c >= 'A' && c <= 'F')   ? c - 'A' + 10
                                                                              : -1;
        if (digit < 0) return false;
        // Each digit moves the earlier ones up by four bits. "#FF8000" goes through 15, 255, 4088,
        // 65408 and 1046528 to 16744448, which is 0xFF8000: red in the high byte and blue in the
        // low one.
        value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    colour = value;
    return true;
}

// Reads the chosen files one after another into one Content, collecting problems throughout, and
// throws at the end if there are any. A caller therefore gets either content whose form was
// accepted or an exception, not a partly read result.
Content loadContent(const std::string& root, unsigned parts) {
    std::vector<std::string> problems;
    Content c;
    c.root = root;
    fs::path base(root);
    // Does the steps common to the single files: skip, parse, then pass a Reader and the JSON to
    // `read`. A file that could not be parsed stops here, so its fields are not reported as
    // missing on top of the syntax error.
    auto load = [&](const char* name, auto&& read) {
        static const std::pair<const char*, unsigned> partOf[] = {
            {"game.json", GameFile}, {"scenes.json", SceneList}, {"sprites.json", Sprites}, {"actortypes.json", ActorTypes}, {"backgrounds.json", Backgrounds}, {"fonts.json", Fonts}, {"sounds.json", Sounds}, {"behaviors.json", Behaviors}};
        // Returns before the file is opened when its bit is not in `parts`, so a file that was not
        // asked for may be absent or malformed. A new single file needs an entry here, or it is
        // read whatever `parts` says.
        for (const auto& [file, part] : partOf)
            if (std::string(file) == name && !(parts & part)) return;
        Json j = readJson(base / name, name, problems);
        if (j.is_discarded() || j.is_null()) return;
        Reader r(name, problems);
        read(r, j);
    };
    load("game.json", [&](Reader& r, const Json& j) { readGame(r, j, c.game); });
    load("scenes.json", [&](Reader& r, const Json& j) { readSceneList(r, j, c.sceneList); });
    load("sprites.json", [&](Reader& r, const Json& j) { readSprites(r, j, c.sprites); });
    load("actortypes.json", [&](Reader& r, const Json& j) { readActorTypes(r, j, c.actorTypes); });
    load("backgrounds.json", [&](Reader& r, const Json& j) { readBackgrounds(r, j, c.backgrounds); });
    load("fonts.json", [&](Reader& r, const Json& j) { readFonts(r, j, c.defaultFont, c.fonts); });
    load("sounds.json", [&](Reader& r, const Json& j) { readSounds(r, j, c.sounds); });
    load("behaviors.json", [&](Reader& r, const Json& j) { readBehaviors(r, j, c.behaviors); });

    std::error_code ec;
    std::vector<fs::path> sceneFiles;
    if (!(parts & Scenes)) {
        // Without Scenes the folder is not listed at all, so the problems of the single files have
        // to be thrown here before the early return.
        if (!problems.empty()) throw ContentError(std::move(problems));
        return c;
    }
    // With `ec` given, a folder that cannot be opened yields an empty iteration rather than an
    // exception, and is reported after the loop. Files without the .json extension are passed
    // over, and subfolders are not entered.
    for (const auto& entry : fs::directory_iterator(base / "scenes", ec))
        if (entry.path().extension() == ".json") sceneFiles.push_back(entry.path());
    if (ec) problems.push_back("scenes/: cannot be listed: " + ec.message());
    // A directory is listed in no fixed order, so sorting makes the problems come out the same way
    // on each run. The order is that of text: scene-10.json comes before scene-2.json.
    std::sort(sceneFiles.begin(), sceneFiles.end());
    for (const auto& path : sceneFiles) {
        std::string name = "scenes/" + path.filename().string();
        Json j = readJson(path, name, problems);
        if (j.is_null()) continue;
        Reader r(name, problems);
        Scene s = readScene(r, j, name);
        // The name must match the id exactly, so scene 7 belongs in scene-7.json and scene-07.json
        // is refused. This lets a scene's file be found from its id alone.
        if (path.filename().string() != "scene-" + std::to_string(s.id) + ".json")
            r.fail("id", "the file of scene " + std::to_string(s.id) + " must be named scene-" +
                             std::to_string(s.id) + ".json");
        // emplace does not replace an existing entry, so the first file in sorted order keeps the
        // id and the later one is reported. `s` must not be used after this line, as it may have
        // been moved from.
        if (!c.scenes.emplace(s.id, std::move(s)).second) r.fail("id", "another scene file has the same id");
    }
    if (!problems.empty()) throw ContentError(std::move(problems));
    return c;
}

// Reads a scene on its own with the same field checks as loadContent, and throws in the same way.
// The rules that involve the file's name and the ids of other scenes are not applied, so any file
// name will do. Problems show the name under "scenes/" whatever folder `path` points to.
Scene loadScene(const std::string& path) {
    std::vector<std::string> problems;
    std::string name = "scenes/" + fs::path(path).filename().string();
    Json j = readJson(path, name, problems);
    Scene s;
    if (!j.is_null()) {
        Reader r(name, problems);
        s = readScene(r, j, name);
    }
    if (!problems.empty()) throw ContentError(std::move(problems));
    return s;
}

// Compares names exactly, including case, and returns the first match or null. The pointer refers
// into `animations` and is valid only while that vector is unchanged.
const Animation* Sprite::animation(const std::string& animName) const {
    for (const auto& a : animations)
        if (a.name == animName) return &a;
    return nullptr;
}

// Looks up by the attribute's id, not by its position in the list, and returns null when this
// behaviour has no such attribute.
const AttributeDef* SnippetDef::attribute(int attributeId) const {
    for (const auto& a : attributes)
        if (a.id == attributeId) return &a;
    return nullptr;
}

// Image layers and the colour and gradient backgrounds are not counted: a scene with one colour
// background, one image layer and two interactive layers has a depth of 2.
int Scene::depth() const {
    return static_cast<int>(std::count_if(layers.begin(), layers.end(), [](const Layer& l) { return l.isInteractive(); }));
}

// Searches by `aid`, which identifies the placed actor; `id` is its type and may be shared by many
// instances. Returns null when there is none.
const ActorInstance* Scene::actor(int aid) const {
    for (const auto& a : actorInstances)
        if (a.aid == aid) return &a;
    return nullptr;
}

const Layer* Scene::layer(int layerId) const {
    // The isLayer() test is needed because colour and gradient backgrounds have no id in the file
    // and keep the default 0; without it a search for layer 0 could return one of them.
    for (const auto& l : layers)
        if (l.isLayer() && l.id == layerId) return &l;
    return nullptr;
}

namespace {
// Backs the lookups below with a plain search from the front. It returns null when nothing matches
// and the first match when an id occurs twice, which the readers above do not rule out. The result
// points into the vector, so it must not be kept across a change to it.
template <class T>
const T* findById(const std::vector<T>& items, int id) {
    for (const auto& item : items)
        if (item.id == id) return &item;
    return nullptr;
}
}  // namespace

const Sprite* Content::sprite(int id) const { return findById(sprites, id); }
const ActorType* Content::actorType(int id) const { return findById(actorTypes, id); }
// Searches the listed fonts only; the default font has to be taken from `defaultFont`.
const Font* Content::font(int id) const { return findById(fonts, id); }
const Sound* Content::sound(int id) const { return findById(sounds, id); }
const Background* Content::background(int id) const { return findById(backgrounds, id); }
const SnippetDef* Content::behavior(int id) const { return findById(behaviors, id); }

}  // namespace content
