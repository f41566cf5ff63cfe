// The game's record schema, declared once: the 46 record types in typecode
// order (9 to 54) with their packages, parents and sizes, and for each its
// own fields in declaration order with their kinds. The record classes, their
// type objects and offsets, their views and members by name, the registry's
// order and what the writer writes all come from this table.
//
// Columns of a record: class, type-object static, package, parent view class
// (VrkObject for none), size in bytes (checked against the fields at compile
// time). Columns of a field: kind, name, name with a capital (for the
// accessors), element or embedded record class (or _).
//
// Depends on: nothing (a table of macros). Does not: generate anything by
// itself (Records.h declares the classes; each family's source defines them).
#pragma once

// The tables below are laid out by hand: a record or a few fields a line.
// clang-format off
// The record families, one per package, each compiled in a source file of
// its own (Records<Family>.cpp). Concatenated in this order they give the
// typecode order.
#define QUORVEL_VRK_RESOURCE_RECORDS(R) \
  R(VrkResource, VRK_RESOURCE, "com.quorvel.io.vrk", VrkObject, 16)           \
  R(VrkBackground, VRK_BACKGROUND, "com.quorvel.io.vrk", VrkResource, 51)     \
  R(VrkCustomBlock, VRK_CUSTOM_BLOCK, "com.quorvel.io.vrk", VrkResource, 49)  \
  R(VrkBlank, VRK_BLANK, "com.quorvel.io.vrk", VrkObject, 8)                  \
  R(VrkFont, VRK_FONT, "com.quorvel.io.vrk", VrkResource, 34)                 \
  R(VrkMusic, VRK_MUSIC, "com.quorvel.io.vrk", VrkResource, 30)

// Typecodes 15 to 18. Codes follow from the row order, so a row added at the end of this family
// would move VrkGame from 19 to 20 and shift every later record with it. A parent also has to
// stand before its children, since the view classes are defined in this order and a C++ base must
// be complete first; VrkResource comes from the family above.
#define QUORVEL_VRK_ACTORTYPE_RECORDS(R) \
  R(VrkActorType, VRK_ACTOR_TYPE, "com.quorvel.io.vrk.actortype", VrkResource, 70)  \
  R(VrkSprite, VRK_SPRITE, "com.quorvel.io.vrk.actortype", VrkResource, 33)         \
  R(VrkAnimation, VRK_ANIMATION, "com.quorvel.io.vrk.actortype", VrkObject, 50)     \
  R(VrkAnimShape, VRK_ANIM_SHAPE, "com.quorvel.io.vrk.actortype", VrkObject, 33)

// Typecodes 19 to 23. None of these derives from VrkResource, so each that needs an identifier or
// a name declares it among its own fields.
#define QUORVEL_VRK_GAME_RECORDS(R) \
  R(VrkGame, VRK_GAME, "com.quorvel.io.vrk.game", VrkObject, 24)                      \
  R(VrkAtlas, VRK_ATLAS, "com.quorvel.io.vrk.game", VrkObject, 13)                    \
  R(VrkCollisionShape, VRK_COLLISION_SHAPE, "com.quorvel.io.vrk.game", VrkObject, 8)  \
  R(VrkCollisionGroup, VRK_COLLISION_GROUP, "com.quorvel.io.vrk.game", VrkObject, 8)  \
  R(VrkCollisionPair, VRK_COLLISION_PAIR, "com.quorvel.io.vrk.game", VrkObject, 8)

// Typecodes 24 to 28. Only VrkTileset is a resource here: its 37 bytes include the 16 of
// VrkResource, while the other sizes count own fields alone.
#define QUORVEL_VRK_SCENE_RECORDS(R) \
  R(VrkSceneHeader, VRK_SCENE_HEADER, "com.quorvel.io.vrk.scene", VrkObject, 16)      \
  R(VrkTileset, VRK_TILESET, "com.quorvel.io.vrk.scene", VrkResource, 37)             \
  R(VrkTile, VRK_TILE, "com.quorvel.io.vrk.scene", VrkObject, 32)                     \
  R(VrkScene, VRK_SCENE, "com.quorvel.io.vrk.scene", VrkObject, 113)                  \
  R(VrkActorInstance, VRK_ACTOR_INSTANCE, "com.quorvel.io.vrk.scene", VrkObject, 45)

// Typecodes 29 to 33. The two plain backgrounds do not derive from VrkLayer, so code that casts to
// VrkLayer does not catch them; the interactive layer and the image background do pass such a
// cast.
#define QUORVEL_VRK_SCENE_LAYERS_RECORDS(R) \
  R(VrkColorBackground, VRK_COLOR_BACKGROUND, "com.quorvel.io.vrk.scene.layers", VrkObject, 4)        \
  R(VrkGradientBackground, VRK_GRADIENT_BACKGROUND, "com.quorvel.io.vrk.scene.layers", VrkObject, 8)  \
  R(VrkLayer, VRK_LAYER, "com.quorvel.io.vrk.scene.layers", VrkObject, 30)                            \
  R(VrkInteractiveLayer, VRK_INTERACTIVE_LAYER, "com.quorvel.io.vrk.scene.layers", VrkLayer, 34)      \
  R(VrkImageBackground, VRK_IMAGE_BACKGROUND, "com.quorvel.io.vrk.scene.layers", VrkLayer, 35)

// Typecodes 34 to 39, in two small trees: three joints under VrkJoint and the terrain region under
// VrkRegion. A change to the size of either parent has to be carried into the sizes of its
// children, as each size includes the inherited bytes.
#define QUORVEL_VRK_SCENE_PHYSICS_RECORDS(R) \
  R(VrkJoint, VRK_JOINT, "com.quorvel.io.vrk.scene.physics", VrkObject, 17)                   \
  R(VrkStickJoint, VRK_STICK_JOINT, "com.quorvel.io.vrk.scene.physics", VrkJoint, 25)         \
  R(VrkHingeJoint, VRK_HINGE_JOINT, "com.quorvel.io.vrk.scene.physics", VrkJoint, 35)         \
  R(VrkSlidingJoint, VRK_SLIDING_JOINT, "com.quorvel.io.vrk.scene.physics", VrkJoint, 43)     \
  R(VrkRegion, VRK_REGION, "com.quorvel.io.vrk.scene.physics", VrkObject, 28)                 \
  R(VrkTerrainRegion, VRK_TERRAIN_REGION, "com.quorvel.io.vrk.scene.physics", VrkRegion, 32)

// Typecodes 40 to 45. VrkPolyRegion and VrkWireframe are polygons as well, so a cast to VrkPolygon
// accepts all three; code that must treat them differently has to look at the exact type.
#define QUORVEL_VRK_SHAPE_RECORDS(R) \
  R(VrkPoint, VRK_POINT, "com.quorvel.io.vrk.shape", VrkObject, 8)               \
  R(VrkShape, VRK_SHAPE, "com.quorvel.io.vrk.shape", VrkObject, 0)               \
  R(VrkCircle, VRK_CIRCLE, "com.quorvel.io.vrk.shape", VrkShape, 12)             \
  R(VrkPolygon, VRK_POLYGON, "com.quorvel.io.vrk.shape", VrkShape, 4)            \
  R(VrkPolyRegion, VRK_POLY_REGION, "com.quorvel.io.vrk.shape", VrkPolygon, 12)  \
  R(VrkWireframe, VRK_WIREFRAME, "com.quorvel.io.vrk.shape", VrkPolygon, 12)

// Typecodes 46 to 52. No record here has a parent with fields, so each size is the plain sum of
// the record's own fields.
#define QUORVEL_VRK_SNIPPET_RECORDS(R) \
  R(VrkSnippetDef, VRK_SNIPPET_DEF, "com.quorvel.io.vrk.snippet", VrkObject, 50)      \
  R(VrkAttributeDef, VRK_ATTRIBUTE_DEF, "com.quorvel.io.vrk.snippet", VrkObject, 37)  \
  R(VrkBlock, VRK_BLOCK, "com.quorvel.io.vrk.snippet", VrkObject, 12)                 \
  R(VrkEvent, VRK_EVENT, "com.quorvel.io.vrk.snippet", VrkObject, 18)                 \
  R(VrkSnippet, VRK_SNIPPET, "com.quorvel.io.vrk.snippet", VrkObject, 9)              \
  R(VrkAttribute, VRK_ATTRIBUTE, "com.quorvel.io.vrk.snippet", VrkObject, 16)         \
  R(VrkMapElement, VRK_MAP_ELEMENT, "com.quorvel.io.vrk.snippet", VrkObject, 12)

// Typecodes 53 and 54, the end of the table. A new family appended after this one leaves all
// existing codes as they are.
#define QUORVEL_VRK_GAME_AUTOTILE_RECORDS(R) \
  R(VrkAutotileFormat, VRK_AUTOTILE_FORMAT, "com.quorvel.io.vrk.game.autotile", VrkObject, 24)  \
  R(VrkCorners, VRK_CORNERS, "com.quorvel.io.vrk.game.autotile", VrkObject, 32)

// Expands R once for each record, family after family. Records.h runs it twice, first to declare
// all classes and then to define them, which lets a field name a class from a later family:
// VrkGame lists VrkAutotileFormat, 34 codes further on. A family left out here would get neither a
// class nor a registration.
#define QUORVEL_VRK_RECORDS(R) \
  QUORVEL_VRK_RESOURCE_RECORDS(R) \
  QUORVEL_VRK_ACTORTYPE_RECORDS(R) \
  QUORVEL_VRK_GAME_RECORDS(R) \
  QUORVEL_VRK_SCENE_RECORDS(R) \
  QUORVEL_VRK_SCENE_LAYERS_RECORDS(R) \
  QUORVEL_VRK_SCENE_PHYSICS_RECORDS(R) \
  QUORVEL_VRK_SHAPE_RECORDS(R) \
  QUORVEL_VRK_SNIPPET_RECORDS(R) \
  QUORVEL_VRK_GAME_AUTOTILE_RECORDS(R)

// ---- resources ------------------------------------------------------------------
#define VRK_FIELDS_VrkResource(F) \
  F(Int, atlasID, AtlasID, _) F(String, description, Description, _) F(Int, id, Id, _) F(String, name, Name, _)
// The sizes show what each kind takes: Bool 1 byte, Int, Float, String and lists 4, Dynamic 8,
// with no padding. Here 16 inherited, 3 for the Bools and 32 for the other eight make 51. The size
// check catches a field added or dropped without a new size, but not two fields swapped or an Int
// turned into a Float, since the sum stays the same.
#define VRK_FIELDS_VrkBackground(F)                                                                \
  F(Bool, readableImages, ReadableImages, _) F(IntList, durations, Durations, _)                   \
  F(Int, height, Height, _) F(Int, numFrames, NumFrames, _) F(Bool, repeats, Repeats, _)           \
  F(Bool, resized, Resized, _) F(Int, width, Width, _) F(Float, xParallaxFactor, XParallaxFactor, _) \
  F(Float, xVelocity, XVelocity, _) F(Float, yParallaxFactor, YParallaxFactor, _)                  \
  F(Float, yVelocity, YVelocity, _)
// 16 inherited, 1 for the Bool and 32 for eight four-byte fields make 49. The blanks are records
// of their own, and the list field takes 4 bytes however many there are.
#define VRK_FIELDS_VrkCustomBlock(F)                                                          \
  F(String, blocktag, Blocktag, _) F(String, blocktype, Blocktype, _) F(String, code, Code, _) \
  F(Bool, global, Global, _) F(String, gui, Gui, _) F(String, message, Message, _)            \
  F(String, returnType, ReturnType, _) F(Int, snippetID, SnippetID, _)                       \
  F(RecordList, blanks, Blanks, VrkBlank)
// Not a resource, so it has no identifier: two strings, 8 bytes.
#define VRK_FIELDS_VrkBlank(F) F(String, name, Name, _) F(String, type, Type, _)
// 16 inherited, 2 for the Bools and 16 for the rest make 34. The offsets are one String, not an
// IntList.
#define VRK_FIELDS_VrkFont(F)                                                                     \
  F(String, alphabet, Alphabet, _) F(Bool, readableImages, ReadableImages, _) F(Int, height, Height, _) \
  F(String, offsets, Offsets, _) F(Bool, prerendered, Prerendered, _) F(Int, rowHeight, RowHeight, _)
// 16 inherited, 2 for the Bools and 12 for the rest make 30. Pan and volume are Int, which is why
// the sound reader converts them to double.
#define VRK_FIELDS_VrkMusic(F) \
  F(Bool, loop, Loop, _) F(Int, pan, Pan, _) F(Bool, stream, Stream, _) F(String, type, Type, _) F(Int, volume, Volume, _)

// ---- actor types and sprites ------------------------------------------------------
#define VRK_FIELDS_VrkActorType(F)                                                                   \
  F(Float, angularDamping, AngularDamping, _) F(Bool, autoScale, AutoScale, _)                       \
  F(Int, bodyType, BodyType, _) F(Bool, continuous, Continuous, _)                                   \
  F(Int, eventSnippetID, EventSnippetID, _) F(Bool, fixedRotation, FixedRotation, _)                 \
  F(Float, friction, Friction, _) F(Int, groupID, GroupID, _) F(Bool, ignoreGravity, IgnoreGravity, _) \
  F(Float, inertia, Inertia, _) F(Float, linearDamping, LinearDamping, _) F(Float, mass, Mass, _)    \
  F(Bool, pausable, Pausable, _) F(Int, physicsMode, PhysicsMode, _) F(Float, restitution, Restitution, _) \
  F(Int, sprite, Sprite, _) F(Bool, isStatic, IsStatic, _) F(RecordList, snippets, Snippets, VrkSnippet)
// The sprite reader also calls getId, getAtlasID and getName, which are not listed here because
// they come from VrkResource. 16 inherited and 17 own bytes make 33.
#define VRK_FIELDS_VrkSprite(F)                                                                       \
  F(Int, defaultAnimation, DefaultAnimation, _) F(Bool, readableImages, ReadableImages, _)            \
  F(Int, height, Height, _) F(Int, width, Width, _) F(RecordList, animations, Animations, VrkAnimation)
// Has no resource parent, so id and name are declared here. Twelve four-byte fields and two Bools
// make 50. Width and height cover all frames; the sprite reader gets the size of one frame from
// them with across and down.
#define VRK_FIELDS_VrkAnimation(F)                                                                 \
  F(Int, across, Across, _) F(Int, down, Down, _) F(IntList, durations, Durations, _)              \
  F(Int, height, Height, _) F(Int, id, Id, _) F(Bool, loop, Loop, _) F(String, name, Name, _)      \
  F(Int, numFrames, NumFrames, _) F(Int, originX, OriginX, _) F(Int, originY, OriginY, _)          \
  F(Bool, sync, Sync, _) F(Int, version, Version, _) F(Int, width, Width, _)                       \
  F(RecordList, shapes, Shapes, VrkAnimShape)
// The shape is Dynamic because it can be a circle or one of the polygon records, and its class is
// known only when it is read. It takes 8 bytes, six fields take 24 and the Bool 1, which makes 33.
#define VRK_FIELDS_VrkAnimShape(F)                                                                 \
  F(Dynamic, shape, Shape, _) F(Float, density, Density, _) F(Float, friction, Friction, _)        \
  F(Int, groupID, GroupID, _) F(Int, id, Id, _) F(String, name, Name, _)                           \
  F(Float, restitution, Restitution, _) F(Bool, sensor, Sensor, _)

// ---- the game file ---------------------------------------------------------------
#define VRK_FIELDS_VrkGame(F)                                                                   \
  F(RecordList, shapes, Shapes, VrkCollisionShape) F(RecordList, atlases, Atlases, VrkAtlas)    \
  F(RecordList, autotileFormats, AutotileFormats, VrkAutotileFormat)                            \
  F(RecordList, groups, Groups, VrkCollisionGroup) F(RecordList, cgroups, Cgroups, VrkCollisionPair) \
  F(RecordList, gameAttributes, GameAttributes, VrkMapElement)
// Three four-byte fields and one Bool make 13; the members are plain Ints, not records.
#define VRK_FIELDS_VrkAtlas(F) \
  F(Int, id, Id, _) F(String, name, Name, _) F(IntList, members, Members, _) F(Bool, allScenes, AllScenes, _)
// The points are VrkPoint records, as in VrkPolygon, but this record does not derive from
// VrkShape, so a cast to a shape class fails on it.
#define VRK_FIELDS_VrkCollisionShape(F) F(Int, id, Id, _) F(RecordList, points, Points, VrkPoint)
#define VRK_FIELDS_VrkCollisionGroup(F) F(Int, id, Id, _) F(String, name, Name, _)
// Two Ints, 8 bytes, and no identifier of its own.
#define VRK_FIELDS_VrkCollisionPair(F) F(Int, group1, Group1, _) F(Int, group2, Group2, _)

// ---- scenes and tilesets ---------------------------------------------------------
#define VRK_FIELDS_VrkSceneHeader(F) \
  F(Int, id, Id, _) F(String, name, Name, _) F(String, description, Description, _) F(String, format, Format, _)
// 16 inherited, 20 for five four-byte fields and 1 for the Bool make 37. Across and down count
// tiles, while the tile sizes are separate fields.
#define VRK_FIELDS_VrkTileset(F)                                                                 \
  F(Int, across, Across, _) F(Int, down, Down, _) F(Bool, readableImages, ReadableImages, _)     \
  F(Int, tileWidth, TileWidth, _) F(Int, tileHeight, TileHeight, _) F(RecordList, tiles, Tiles, VrkTile)
// Eight four-byte fields make 32. The tileset reader takes an autotile of -1 as none and an empty
// merge list as no merge set, so a writer has to store -1 and not 0 for a tile without a format.
// Identifiers outside 0 to 32767 are skipped there.
#define VRK_FIELDS_VrkTile(F)                                                                      \
  F(Int, collision, Collision, _) F(String, metadata, Metadata, _) F(IntList, durations, Durations, _) \
  F(Int, frames, Frames, _) F(Int, id, Id, _) F(Int, order, Order, _) F(Int, autotile, Autotile, _) \
  F(IntList, autotileMerge, AutotileMerge, _)
// One Bool and 28 four-byte fields make 113. Layers and joints are DynamicLists because their
// records come in several classes, whereas a RecordList names a single element class. That is also
// why terrain regions have a list apart from the plain regions, though their class derives from
// VrkRegion.
#define VRK_FIELDS_VrkScene(F)                                                                      \
  F(Bool, retainAtlases, RetainAtlases, _) F(Int, depth, Depth, _) F(String, description, Description, _) \
  F(Int, eventSnippetID, EventSnippetID, _) F(Int, extendedHeight, ExtendedHeight, _)               \
  F(Int, extendedWidth, ExtendedWidth, _) F(Int, extendedX, ExtendedX, _) F(Int, extendedY, ExtendedY, _) \
  F(String, format, Format, _) F(Float, gravityX, GravityX, _) F(Float, gravityY, GravityY, _)      \
  F(Int, height, Height, _) F(Int, id, Id, _) F(String, name, Name, _) F(String, revision, Revision, _) \
  F(Int, savecount, Savecount, _) F(Int, tileDepth, TileDepth, _) F(Int, tileHeight, TileHeight, _) \
  F(Int, tileWidth, TileWidth, _) F(String, type, Type, _) F(Int, width, Width, _)                  \
  F(RecordList, actorInstances, ActorInstances, VrkActorInstance) F(IntList, atlasMembers, AtlasMembers, _) \
  F(DynamicList, layers, Layers, _) F(DynamicList, joints, Joints, _)                               \
  F(RecordList, regions, Regions, VrkRegion) F(RecordList, snippets, Snippets, VrkSnippet)          \
  F(RecordList, terrain, Terrain, VrkWireframe) F(RecordList, terrainRegions, TerrainRegions, VrkTerrainRegion)
// Eleven four-byte fields and one Bool make 45. Position is stored in whole numbers, angle and
// scale as Floats.
#define VRK_FIELDS_VrkActorInstance(F)                                                             \
  F(Float, angle, Angle, _) F(Int, aid, Aid, _) F(Bool, customized, Customized, _)                 \
  F(Int, groupID, GroupID, _) F(Int, id, Id, _) F(String, name, Name, _) F(Float, scaleX, ScaleX, _) \
  F(Float, scaleY, ScaleY, _) F(Int, x, X, _) F(Int, y, Y, _) F(Int, z, Z, _)                      \
  F(RecordList, snippets, Snippets, VrkSnippet)

// ---- scene layers ------------------------------------------------------------------
#define VRK_FIELDS_VrkColorBackground(F) F(Int, color, Color, _)
#define VRK_FIELDS_VrkGradientBackground(F) F(Int, color1, Color1, _) F(Int, color2, Color2, _)
// Seven four-byte fields and two Bools make 30, the base that both derived layers add to. A field
// added here changes three sizes: 30, 34 and 35.
#define VRK_FIELDS_VrkLayer(F)                                                                   \
  F(Int, id, Id, _) F(String, name, Name, _) F(Int, order, Order, _) F(Int, opacity, Opacity, _) \
  F(String, blendmode, Blendmode, _) F(Float, scrollFactorX, ScrollFactorX, _)                   \
  F(Float, scrollFactorY, ScrollFactorY, _) F(Bool, visible, Visible, _) F(Bool, locked, Locked, _)
// 30 inherited and 4 own bytes make 34.
#define VRK_FIELDS_VrkInteractiveLayer(F) F(Int, color, Color, _)
// 30 inherited, 4 for the Int and 1 for the Bool make 35.
#define VRK_FIELDS_VrkImageBackground(F) F(Int, resourceID, ResourceID, _) F(Bool, customScroll, CustomScroll, _)

// ---- scene physics ---------------------------------------------------------------
#define VRK_FIELDS_VrkJoint(F) \
  F(Int, id, Id, _) F(String, name, Name, _) F(Int, actor1, Actor1, _) F(Int, actor2, Actor2, _) F(Bool, collide, Collide, _)
// 17 inherited and two Floats make 25.
#define VRK_FIELDS_VrkStickJoint(F) F(Float, damping, Damping, _) F(Float, frequency, Frequency, _)
// 17 inherited, 2 for the Bools and 16 for four Floats make 35. The limit, motor, lower, upper and
// speed fields are repeated in VrkSlidingJoint rather than shared, so a change to one joint does
// not reach the other.
#define VRK_FIELDS_VrkHingeJoint(F)                                                      \
  F(Bool, limit, Limit, _) F(Bool, motor, Motor, _) F(Float, lower, Lower, _)            \
  F(Float, upper, Upper, _) F(Float, torque, Torque, _) F(Float, speed, Speed, _)
// 17 inherited, 2 for the Bools and 24 for six Floats make 43. It has force where the hinge has
// torque, and x and y are its own, not inherited.
#define VRK_FIELDS_VrkSlidingJoint(F)                                                    \
  F(Bool, limit, Limit, _) F(Bool, motor, Motor, _) F(Float, lower, Lower, _)            \
  F(Float, upper, Upper, _) F(Float, force, Force, _) F(Float, speed, Speed, _)          \
  F(Float, x, X, _) F(Float, y, Y, _)
// Five four-byte fields and 8 for the Dynamic shape make 28. x and y are Ints here, unlike the
// Floats of a VrkPoint.
#define VRK_FIELDS_VrkRegion(F)                                                                  \
  F(Int, color, Color, _) F(Int, id, Id, _) F(String, name, Name, _) F(Dynamic, shape, Shape, _) \
  F(Int, x, X, _) F(Int, y, Y, _)
// 28 inherited and 4 own bytes make 32.
#define VRK_FIELDS_VrkTerrainRegion(F) F(Int, groupID, GroupID, _)

// ---- shapes ------------------------------------------------------------------------
#define VRK_FIELDS_VrkPoint(F) F(Float, x, X, _) F(Float, y, Y, _)
// Empty but needed: each record in the table has a field macro under its own name, even with a
// size of 0. The class serves as the common parent of circles and polygons.
#define VRK_FIELDS_VrkShape(F)
// An Embed lies inside the record itself, so the position takes the full 8 bytes of a VrkPoint and
// the radius 4, which makes 12.
#define VRK_FIELDS_VrkCircle(F) F(Embed, position, Position, VrkPoint) F(Float, radius, Radius, _)
// 4 bytes whatever the number of points, because the record holds only the list field.
#define VRK_FIELDS_VrkPolygon(F) F(RecordList, points, Points, VrkPoint)
// 4 inherited and two Ints make 12.
#define VRK_FIELDS_VrkPolyRegion(F) F(Int, width, Width, _) F(Int, height, Height, _)
// Also 12 bytes, 4 inherited and an embedded point of 8. The size alone does not tell it from
// VrkPolyRegion.
#define VRK_FIELDS_VrkWireframe(F) F(Embed, position, Position, VrkPoint)

// ---- behaviours and snippets -------------------------------------------------------
#define VRK_FIELDS_VrkSnippetDef(F)                                                                \
  F(Bool, attachedEvent, AttachedEvent, _) F(Int, actorID, ActorID, _) F(String, classname, Classname, _) \
  F(String, description, Description, _) F(Bool, design, Design, _) F(Int, drawOrder, DrawOrder, _) \
  F(Int, id, Id, _) F(String, name, Name, _) F(String, packageName, PackageName, _)                \
  F(Int, sceneID, SceneID, _) F(String, type, Type, _)                                             \
  F(RecordList, attributes, Attributes, VrkAttributeDef) F(RecordList, blocks, Blocks, VrkBlock)   \
  F(RecordList, events, Events, VrkEvent)
// 8 for the Dynamic default, 28 for seven four-byte fields and 1 for the Bool make 37. The default
// is Dynamic because attributes differ in type.
#define VRK_FIELDS_VrkAttributeDef(F)                                                              \
  F(String, type, Type, _) F(Dynamic, defaultValue, DefaultValue, _) F(String, description, Description, _) \
  F(String, dropdown, Dropdown, _) F(String, fullname, Fullname, _) F(Bool, hidden, Hidden, _)     \
  F(Int, id, Id, _) F(String, name, Name, _) F(Int, order, Order, _)
#define VRK_FIELDS_VrkBlock(F) F(String, type, Type, _) F(Int, id, Id, _) F(Int, blockID, BlockID, _)
// Four four-byte fields and two Bools make 18.
#define VRK_FIELDS_VrkEvent(F)                                                                   \
  F(String, displayName, DisplayName, _) F(Bool, enabled, Enabled, _) F(Int, id, Id, _)          \
  F(String, name, Name, _) F(Int, order, Order, _) F(Bool, repeats, Repeats, _)
// Shared by actor types, scenes and actor instances, which each hold a list of these. 1 for the
// Bool, 4 for the Int and 4 for the list make 9.
#define VRK_FIELDS_VrkSnippet(F) \
  F(Bool, enabled, Enabled, _) F(Int, id, Id, _) F(RecordList, properties, Properties, VrkAttribute)
// Two four-byte fields and 8 for the Dynamic value make 16.
#define VRK_FIELDS_VrkAttribute(F) F(Int, id, Id, _) F(String, type, Type, _) F(Dynamic, value, Value, _)
// A String key of 4 bytes and a Dynamic of 8 make 12. The game's attributes are a list of these,
// so nothing in the table itself keeps a key from appearing twice.
#define VRK_FIELDS_VrkMapElement(F) F(String, key, Key, _) F(Dynamic, value, Value, _)

// ---- autotile formats --------------------------------------------------------------
#define VRK_FIELDS_VrkAutotileFormat(F)                                                          \
  F(Int, id, Id, _) F(String, name, Name, _) F(Int, across, Across, _) F(Int, down, Down, _)     \
  F(RecordList, corners, Corners, VrkCorners) F(IntList, flags, Flags, _)
// Four points embedded in place, 8 bytes each, make 32. With Embed there is no absent corner: each
// one has its bytes in the record.
#define VRK_FIELDS_VrkCorners(F)                                                                 \
  F(Embed, topLeft, TopLeft, VrkPoint) F(Embed, topRight, TopRight, VrkPoint)                    \
  F(Embed, bottomLeft, BottomLeft, VrkPoint) F(Embed, bottomRight, BottomRight, VrkPoint)
// clang-format on
