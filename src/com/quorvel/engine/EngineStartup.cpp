#include "com/quorvel/engine/EngineStartup.h"

#include "com/quorvel/settings/Config.h"
#include "com/quorvel/io/Data.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/input/Input.h"
#include "com/quorvel/input/JoystickButton.h"
#include "com/quorvel/input/Key.h"
#include "com/quorvel/engine/EngineRoot.h"
#include "com/quorvel/models/behaviors/Attribute.h"
#include "com/quorvel/models/behaviors/Behavior.h"
#include "com/quorvel/models/behaviors/BehaviorInstance.h"
#include "com/quorvel/event/QuorvelEvent.h"
#include "com/quorvel/io/ActorTypeReader.h"
#include "com/quorvel/io/BehaviorReader.h"
#include "com/quorvel/io/ResourceReaders.h"
#include "com/quorvel/io/SoundReader.h"
#include "com/quorvel/io/SpriteReader.h"
#include "com/quorvel/io/TilesetReader.h"
#include "com/quorvel/io/vrk/Records.h"
#include "com/quorvel/io/vrk/Typedefs.h"
#include "com/quorvel/models/Actor.h"
#include "com/quorvel/models/Region.h"
#include "com/quorvel/models/Terrain.h"
#include "com/quorvel/behavior/BehaviorManager.h"
#include "com/quorvel/models/Atlas.h"
#include "com/quorvel/models/Font.h"
#include "com/quorvel/input/Joystick.h"
#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/models/Resource.h"
#include "com/quorvel/models/SceneClasses.h"
#include "com/quorvel/models/Sound.h"
#include "com/quorvel/models/SoundChannel.h"
#include "com/quorvel/models/actor/ActorType.h"
#include "com/quorvel/models/actor/Animation.h"
#include "com/quorvel/models/actor/Collision.h"
#include "com/quorvel/models/actor/CollisionPoint.h"
#include "com/quorvel/models/actor/Group.h"
#include "com/quorvel/models/actor/Sprite.h"
#include "com/quorvel/physics/collision/Hitbox.h"
#include "com/quorvel/physics/collision/Mask.h"
#include "com/quorvel/models/scene/AutotileFormat.h"
#include "com/quorvel/models/scene/Corners.h"
#include "com/quorvel/models/background/ColorBackground.h"
#include "com/quorvel/models/background/GradientBackground.h"
#include "com/quorvel/models/background/ScrollingBackground.h"
#include "com/quorvel/models/scene/Layer.h"
#include "com/quorvel/models/scene/ScrollingBitmap.h"
#include "com/quorvel/models/scene/layers/BackgroundLayer.h"
#include "com/quorvel/models/scene/Autotile.h"
#include "com/quorvel/models/scene/Tile.h"
#include "com/quorvel/models/scene/TileLayer.h"
#include "com/quorvel/models/scene/Tileset.h"
#include "com/quorvel/physics/B2BodyDef.h"
#include "com/quorvel/physics/B2ContactListener.h"
#include "com/quorvel/physics/B2FixtureDef.h"
#include "com/quorvel/physics/PhysicsStartup.h"
#include "com/quorvel/utils/ARGB.h"
#include "com/quorvel/graphics/BitmapAnimation.h"
#include "com/quorvel/graphics/BitmapWrapper.h"
#include "com/quorvel/graphics/BlendModes.h"
#include "com/quorvel/graphics/G.h"
#include "com/quorvel/graphics/GLUtil.h"
#include "com/quorvel/settings/ScaleMode.h"
#include "com/quorvel/graphics/fonts/BitmapFont.h"
#include "com/quorvel/graphics/fonts/DefaultFontGenerator.h"
#include "com/quorvel/graphics/fonts/Label.h"
#include "com/quorvel/graphics/shaders/ShadersStartup.h"
#include "com/quorvel/graphics/transitions/TransitionsStartup.h"
#include "com/quorvel/utils/ColorDeficiencyTypes.h"
#include "com/quorvel/utils/ColorMatrix.h"
#include "com/quorvel/utils/Mathematics.h"
#include "com/quorvel/utils/PolyDecompBayazit.h"
#include "com/quorvel/utils/RGB.h"
#include "com/quorvel/utils/Utils.h"
#include "com/quorvel/behavior/ActorScript.h"
#include "com/quorvel/behavior/SceneScript.h"
#include "com/quorvel/behavior/TimedTask.h"
#include "runtime/Class.h"
#include "runtime/Restart.h"

namespace quorvel::engine {

void startup() {
  runtime::registerClasses<Engine, EngineRoot, settings::Config, input::Input, input::Key, input::JoystickButton, input::Joystick, models::SoundChannel, utils::Utils, utils::ARGB, utils::RGB,
                           utils::ColorMatrix, utils::ColorDeficiencyTypes, utils::Mathematics, utils::BuildDefines>();
  // The convex decomposition of region and terrain outlines.
  runtime::registerClasses<utils::PolyDecompBayazit>();
  event::registerEventClasses();
  io::vrk::registerRecordClasses();
  runtime::registerClasses<io::vrk::Typedefs>();
  // The game data, its models and the readers that build them.
  runtime::registerClasses<io::Data, models::GameModel, models::Resource, models::Atlas, models::GroupDef,
                           models::CollisionGroupDef, models::Font, models::Sound,
                           models::background::ImageBackground, models::background::ScrollingBackground,
                           models::background::ColorBackground, models::background::GradientBackground,
                           models::scene::layers::RegularLayer, models::scene::Layer,
                           models::scene::layers::BackgroundLayer, models::scene::ScrollingBitmap, models::actor::Group,
                           models::actor::AngleHolder, models::behaviors::Behavior, models::behaviors::Attribute, models::behaviors::BehaviorInstance,
                           io::BehaviorReader, io::AbstractReader,
                           io::BackgroundReader, io::FontReader, io::SoundReader, io::TilesetReader,
                           models::scene::Tileset, models::scene::Tile, models::scene::AutotileFormat,
                           models::scene::Corners, io::ActorTypeReader, io::SpriteReader, models::actor::ActorType,
                           models::actor::Sprite, models::actor::Animation, physics::collision::Mask,
                           physics::collision::Hitbox, physics::B2BodyDef, physics::B2FixtureDef>();
  // Actors and their behaviour managers.
  runtime::registerClasses<models::Actor, behavior::BehaviorManager>();
  // The scripts' base classes; a game reload puts the script API's
  // class-wide values back.
  runtime::registerClasses<behavior::Script, behavior::SceneScript, behavior::ActorScript, behavior::TimedTask>();
  runtime::registerRestart("com.quorvel.behavior.Script", &behavior::Script::resetStatics);
  runtime::registerClasses<models::Region>();
  runtime::registerRestart("com.quorvel.models.Actor", &models::Actor::resetStatics);
  runtime::registerClasses<models::Terrain>();
  // Tile layers and the autotile flags.
  runtime::registerClasses<models::scene::TileLayer, models::scene::Autotile>();
  // Scenes and their definitions.
  models::registerSceneClasses();
  // The physics rules and the collision masks, with the masks' pool restart.
  physics::startup();
  // Collision records and the group responses; "sensor" responses disable
  // contacts before the solver runs.
  runtime::registerClasses<models::actor::Collision, models::actor::CollisionPoint>();
  physics::B2ContactListener::s.preSolve = &models::actor::Collision::preSolve;
  // Drawing: the drawing context, fonts, labels, animations and image wrappers.
  runtime::registerClasses<graphics::G, graphics::TemporaryImage, graphics::BlendModes, settings::ScaleMode,
                           settings::Scale, graphics::GLUtil, graphics::BitmapAnimation, graphics::BitmapWrapper,
                           graphics::fonts::BitmapFont, graphics::fonts::FontSymbol,
                           graphics::fonts::DefaultFontGenerator, graphics::fonts::Label, graphics::fonts::TextAlign>();
  // The scene transitions.
  graphics::transitions::startup();
  // The post-processing shaders and the effects.
  graphics::shaders::startup();

  // The engine reacts to a reloaded configuration.
  settings::Config::addChangeListener(&Engine::onConfigChanged);

  // What a restart puts back, in this order: the game data and its models
  // first, the engine last (its reset lets the old engine go). The
  // configuration and the main sprite's logical size stay: the restart runs
  // on them. Input forgets its controls and listeners; the application's
  // step reloads the key map and the new engine enables input again.
  runtime::registerRestart("com.quorvel.models.GameModel", &models::GameModel::resetStatics);
  runtime::registerRestart("com.quorvel.models.SoundChannel", &models::SoundChannel::resetStatics);
  runtime::registerRestart("com.quorvel.models.actor.Animation", &models::actor::Animation::resetStatics);
  runtime::registerRestart("com.quorvel.models.actor.Collision", &models::actor::Collision::resetStatics);
  runtime::registerRestart("com.quorvel.utils.Utils", &utils::Utils::resetStatics);
  runtime::registerRestart("com.quorvel.models.Font", &models::Font::resetStatics);
  runtime::registerRestart("com.quorvel.graphics.G", &graphics::G::resetStatics);
  runtime::registerRestart("com.quorvel.Data", &io::Data::resetStatics);
  runtime::registerRestart("com.quorvel.Input", &input::Input::resetStatics);
  runtime::registerRestart("com.quorvel.models.Joystick", &input::Joystick::resetStatics);
  runtime::registerRestart("com.quorvel.models.scene.TileLayer", &models::scene::TileLayer::resetStatics);
  runtime::registerRestart("com.quorvel.models.scene.layers.BackgroundLayer",
                           &models::scene::layers::BackgroundLayer::resetStatics);
  runtime::registerRestart("com.quorvel.Engine", &Engine::resetStatics);
}

}  // namespace quorvel::engine
