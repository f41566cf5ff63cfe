#include "com/quorvel/engine/EngineStartup.h"

#include "com/quorvel/behavior/BehaviorStartup.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/engine/EngineRoot.h"
#include "com/quorvel/event/EventStartup.h"
#include "com/quorvel/graphics/GraphicsStartup.h"
#include "com/quorvel/input/InputStartup.h"
#include "com/quorvel/io/IoStartup.h"
#include "com/quorvel/models/ModelsStartup.h"
#include "com/quorvel/physics/PhysicsStartup.h"
#include "com/quorvel/settings/Config.h"
#include "com/quorvel/settings/SettingsStartup.h"
#include "com/quorvel/utils/UtilsStartup.h"
#include "runtime/Class.h"
#include "runtime/Restart.h"

namespace quorvel::engine {

void startup() {
  // Classes find their parents through C++, not by name, so the order of the
  // folders only decides the order in which a restart runs their hooks: the
  // script API's values first (they hold the last actor, joint and region a
  // script made), then the models, the physics pools and the rest. The
  // configuration and the main sprite's logical size have no hook: the
  // restart runs on them.
  behavior::startup();
  models::startup();
  physics::startup();
  utils::startup();
  graphics::startup();
  io::startup();
  input::startup();
  settings::startup();
  event::startup();

  runtime::registerClasses<Engine, EngineRoot>();
  settings::Config::addChangeListener(&Engine::onConfigChanged);
  // Last of the layer: the engine's reset cleans up the running scene and
  // lets the old engine go, once every other value is back.
  runtime::registerRestart("com.quorvel.Engine", &Engine::resetStatics);
}

}  // namespace quorvel::engine
