#include "com/quorvel/models/ModelsStartup.h"

#include "com/quorvel/models/Atlas.h"
#include "com/quorvel/models/Font.h"
#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/Region.h"
#include "com/quorvel/models/Resource.h"
#include "com/quorvel/models/Scene.h"
#include "com/quorvel/models/Sound.h"
#include "com/quorvel/models/SoundChannel.h"
#include "com/quorvel/models/Terrain.h"
#include "com/quorvel/models/actor/Actor.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/actor/Animation.h"
#include "com/quorvel/models/actor/Collision.h"
#include "com/quorvel/models/actor/CollisionPoint.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/models/actor/Sprite.h"
#include "com/quorvel/models/background/ColorBackground.h"
#include "com/quorvel/models/background/GradientBackground.h"
#include "com/quorvel/models/background/ImageBackground.h"
#include "com/quorvel/models/background/ScrollingBackground.h"
#include "com/quorvel/models/behaviors/Attribute.h"
#include "com/quorvel/models/behaviors/Behavior.h"
#include "com/quorvel/models/behaviors/BehaviorInstance.h"
#include "com/quorvel/models/scene/ActorInstance.h"
#include "com/quorvel/models/scene/AreaDef.h"
#include "com/quorvel/models/scene/Autotile.h"
#include "com/quorvel/models/scene/AutotileFormat.h"
#include "com/quorvel/models/scene/Corners.h"
#include "com/quorvel/models/scene/DeferredActor.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/models/scene/RegionDef.h"
#include "com/quorvel/models/scene/ScrollingBitmap.h"
#include "com/quorvel/models/scene/TerrainDef.h"
#include "com/quorvel/models/scene/Tile.h"
#include "com/quorvel/models/scene/TileLayer.h"
#include "com/quorvel/models/scene/Tileset.h"
#include "com/quorvel/models/scene/Wireframe.h"
#include "com/quorvel/models/scene/layers/BackgroundLayer.h"
#include "com/quorvel/models/scene/layers/RegularLayer.h"
#include "com/quorvel/physics/B2ContactListener.h"
#include "com/quorvel/utils/Utils.h"
#include "runtime/Class.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Restart.h"

namespace quorvel::models {

namespace {

// The game, its resources and what the readers build of them.
void registerGameData() {
  runtime::registerClasses<GameModel, Resource, Atlas, GroupDef, CollisionGroupDef, Font, Sound, SoundChannel,
                           actor::ActorType, actor::Sprite, actor::Animation, actor::Group, actor::AngleHolder>();
  runtime::registerClasses<background::ImageBackground, background::ScrollingBackground, background::ColorBackground,
                           background::GradientBackground>();
  runtime::registerClasses<behaviors::Behavior, behaviors::Attribute, behaviors::BehaviorInstance>();
  runtime::registerRestart("com.quorvel.models.GameModel", &GameModel::resetStatics);
  runtime::registerRestart("com.quorvel.models.SoundChannel", &SoundChannel::resetStatics);
  runtime::registerRestart("com.quorvel.models.actor.Animation", &actor::Animation::resetStatics);
  runtime::registerRestart("com.quorvel.models.Font", &Font::resetStatics);
}

// Scenes, their layers and tiles, and the definitions a scene is built from.
void registerScenes() {
  runtime::registerClasses<scene::layers::RegularLayer, scene::Layer, scene::layers::BackgroundLayer,
                           scene::ScrollingBitmap, scene::Tileset, scene::Tile, scene::AutotileFormat, scene::Corners,
                           scene::TileLayer, scene::Autotile>();
  runtime::registerClasses<Scene, scene::ActorInstance, scene::DeferredActor, scene::AreaDef, scene::RegionDef,
                           scene::TerrainDef, scene::Wireframe>();
  runtime::registerRestart("com.quorvel.models.scene.TileLayer", &scene::TileLayer::resetStatics);
  runtime::registerRestart("com.quorvel.models.scene.layers.BackgroundLayer",
                           &scene::layers::BackgroundLayer::resetStatics);
}

// What lives in a running scene: actors, regions, terrain and the records of
// their collisions.
void registerSceneContents() {
  runtime::registerClasses<Actor, Region, Terrain, actor::Collision, actor::CollisionPoint>();
  // "Sensor" group responses disable contacts before the solver runs.
  physics::B2ContactListener::s.preSolve = &actor::Collision::preSolve;
  runtime::registerRestart("com.quorvel.models.Actor", &Actor::resetStatics);
  runtime::registerRestart("com.quorvel.models.actor.Collision", &actor::Collision::resetStatics);
}

// The utilities' shared scratch collision record, read by name only. The
// utilities sit below the records, so the record is added to their class
// here, once both are known.
actor::CollisionPtr utilsCollision;

void resetUtilsCollision() { utilsCollision = std::make_shared<actor::Collision>(); }

void registerUtilsCollision() {
  if (!utilsCollision) resetUtilsCollision();
  runtime::ClassBuilder<utils::Utils>(utils::Utils::staticClass()).staticField("collision", &utilsCollision);
  runtime::registerRestart("com.quorvel.utils.Utils.collision", &resetUtilsCollision);
}

}  // namespace

// Each reset here stands alone (a pool, a cache or a class-wide value put
// back), so their order among themselves does not matter; the engine's own
// reset runs after all of them (its start-up registers it last), so the old
// scene is cleaned up on top of fresh pools and caches.
void startup() {
  registerGameData();
  registerScenes();
  registerSceneContents();
  registerUtilsCollision();
}

}  // namespace quorvel::models
