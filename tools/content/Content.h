// The game's content as the tools see it: every file under content/ read into
// plain structures whose fields carry the names of the resource records they
// become (VrkSprite, VrkAnimation, VrkActorType, VrkScene, ...), so that a
// record writer can copy them field by field.
// Depends on nlohmann/json only. It does not draw, encode or write anything.
#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace content {

using Json = nlohmann::ordered_json;

// Raised when content cannot be read; holds every problem found, one per line,
// each naming the file and the field ("sprites.json: [3].animations[0].across: ...").
class ContentError : public std::runtime_error {
public:
    explicit ContentError(std::vector<std::string> problems);
    const std::vector<std::string>& problems() const { return problems_; }

private:
    std::vector<std::string> problems_;
};

struct Point {
    double x = 0, y = 0;
};

// VrkCircle, VrkPolygon or VrkPolyRegion. A circle's position is the top-left
// corner of its bounding square; polygon points are relative to the frame's
// (or the region's) top-left corner.
struct Shape {
    enum class Kind { Circle,
                      Polygon,
                      PolyRegion };
    Kind kind = Kind::Circle;
    Point position;
    double radius = 0;
    std::vector<Point> points;
    int width = 0, height = 0;  // PolyRegion only
};

struct AnimShape {  // VrkAnimShape
    int id = 0;
    Shape shape;
    double density = 1, friction = 0, restitution = 0;
    int groupID = -1000;
    bool sensor = false;
};

struct Animation {  // VrkAnimation; the sheet is frameWidth*across by frameHeight*down
    int id = 0;
    std::string name;
    int frameWidth = 0, frameHeight = 0, numFrames = 1, across = 1;
    std::vector<int> durations;
    bool loop = true, sync = false;
    int originX = 0, originY = 0;
    std::vector<AnimShape> shapes;
    Json art;  // how the art tool draws it

    int down() const { return (numFrames + across - 1) / across; }
    int sheetWidth() const { return frameWidth * across; }
    int sheetHeight() const { return frameHeight * down(); }
};

struct Sprite {  // VrkSprite
    int id = 0, atlasID = 0;
    std::string name;
    int defaultAnimation = 0;
    bool readableImages = false;
    std::vector<Animation> animations;
    const Animation* animation(const std::string& animName) const;
};

struct Attribute {  // VrkAttribute: a value given to one attribute of a behaviour
    int id = 0;
    std::string type;
    Json value;
};

struct Snippet {  // VrkSnippet: a behaviour attached to an actor type, a scene or an actor
    int id = 0;
    std::string name;  // the definition's name, for readers of the content
    bool enabled = true;
    std::vector<Attribute> properties;
};

struct ActorType {  // VrkActorType
    int id = 0, atlasID = 0;
    std::string name;
    int sprite = -1, groupID = 3, bodyType = 2, physicsMode = 0;
    bool fixedRotation = false, ignoreGravity = true, continuous = false, pausable = true, autoScale = true;
    double friction = 0, restitution = 0, mass = 1, inertia = 0, linearDamping = 0, angularDamping = 0;
    int eventSnippetID = -1;
    std::vector<Snippet> snippets;
};

struct Background {  // VrkBackground; frame k is "background-<id>-<k>.png"
    int id = 0, atlasID = 0;
    std::string name;
    int numFrames = 1;
    std::vector<int> durations;
    bool repeats = false;
    double xParallaxFactor = 0, yParallaxFactor = 0, xVelocity = 0, yVelocity = 0;
    Json art;
};

struct Font {  // VrkFont, plus how the font tool renders it
    int id = 0, atlasID = 0;
    std::string name, face;
    int size = 16;
    std::uint32_t color = 0xFFFFFF, outlineColor = 0;
    int outline = 0, letterSpacing = 0;
};

struct Sound {  // VrkMusic; streamed sounds live under assets/music, the others under assets/sfx
    int id = 0, atlasID = 0;
    std::string name, type = "ogg";
    bool stream = false, loop = false;
    int pan = 0, volume = 100;
    Json synth;
};

struct AttributeDef {  // VrkAttributeDef
    int id = 0;
    std::string name, fullname, type;
    bool hidden = false;
    Json defaultValue;
};

struct SnippetDef {  // VrkSnippetDef
    int id = 0;
    std::string name, classname, type;
    bool attachedEvent = false;
    std::vector<AttributeDef> attributes;
    const AttributeDef* attribute(int attributeId) const;
};

struct Layer {  // VrkColorBackground, VrkGradientBackground, VrkInteractiveLayer or VrkImageBackground
    std::string record;
    int id = 0, order = 0, opacity = 100;
    std::string name, blendmode = "normal";
    double scrollFactorX = 1, scrollFactorY = 1;
    std::uint32_t color = 0, color1 = 0, color2 = 0;
    int resourceID = -1;
    bool customScroll = false;
    bool isInteractive() const { return record == "VrkInteractiveLayer"; }
    bool isImage() const { return record == "VrkImageBackground"; }
    bool isLayer() const { return isInteractive() || isImage(); }
};

struct Region {  // VrkRegion; (x, y) is the top-left corner of its bounding box
    int id = 0, x = 0, y = 0;
    std::string name;
    std::uint32_t color = 0;
    Shape shape;
};

struct ActorInstance {  // VrkActorInstance; id is the actor type, z the layer id
    int aid = 0, id = 0, x = 0, y = 0, z = 0;
    double angle = 0, scaleX = 1, scaleY = 1;
    bool customized = false;
    std::vector<Snippet> snippets;
};

struct Scene {  // VrkScene (its depth is the number of interactive layers)
    std::string file;
    int id = 0;
    std::string name;
    int width = 1024, height = 520, tileWidth = 32, tileHeight = 32;
    double gravityX = 0, gravityY = 0;
    bool retainAtlases = false;
    std::vector<int> atlasMembers;
    int eventSnippetID = -1;
    std::vector<Layer> layers;
    std::vector<Region> regions;
    std::vector<ActorInstance> actorInstances;
    std::vector<Snippet> snippets;

    int depth() const;
    const ActorInstance* actor(int aid) const;
    const Layer* layer(int layerId) const;
};

struct SceneHeader {  // VrkSceneHeader
    int id = 0;
    std::string name;
};

struct Group {  // VrkCollisionGroup
    int id = 0;
    std::string name;
};
struct CollisionPair {  // VrkCollisionPair
    int group1 = 0, group2 = 0;
};
struct CollisionShape {  // VrkCollisionShape
    int id = 0;
    std::vector<Point> points;
};
struct Atlas {  // VrkAtlas
    int id = 0;
    std::string name;
    bool allScenes = false;
    std::vector<int> members;
};

struct Game {  // VrkGame; game attributes keep their JSON kinds (5 is an integer, 5.0 a float)
    std::vector<Group> groups;
    std::vector<CollisionPair> cgroups;
    std::vector<CollisionShape> shapes;
    std::vector<Atlas> atlases;
    Json gameAttributes = Json::object();
};

struct Content {
    std::string root;
    Game game;
    std::vector<SceneHeader> sceneList;
    std::vector<Sprite> sprites;
    std::vector<ActorType> actorTypes;
    std::vector<Background> backgrounds;
    Font defaultFont;
    std::vector<Font> fonts;
    std::vector<Sound> sounds;
    std::vector<SnippetDef> behaviors;
    std::map<int, Scene> scenes;

    const Sprite* sprite(int id) const;
    const ActorType* actorType(int id) const;
    const Font* font(int id) const;
    const Sound* sound(int id) const;
    const Background* background(int id) const;
    const SnippetDef* behavior(int id) const;
};

// Which content files loadContent reads; a tool reads only what it uses, so
// that its build step depends on those files alone.
enum Part : unsigned {
    GameFile = 1,
    SceneList = 2,
    Sprites = 4,
    ActorTypes = 8,
    Backgrounds = 16,
    Fonts = 32,
    Sounds = 64,
    Behaviors = 128,
    Scenes = 256,
    All = 511
};

// Reads the content files under `root` named by `parts`. Throws ContentError
// listing every malformed file and field; it checks the form of each file,
// not how the files refer to one another (see Check.h).
Content loadContent(const std::string& root, unsigned parts = All);

// Reads one scene file (its form only).
Scene loadScene(const std::string& path);

// Parses a colour written "#RRGGBB"; returns false for anything else.
bool parseColour(const std::string& text, std::uint32_t& colour);

}  // namespace content
