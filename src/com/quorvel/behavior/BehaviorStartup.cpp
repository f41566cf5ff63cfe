#include "com/quorvel/behavior/BehaviorStartup.h"

#include "com/quorvel/behavior/ActorScript.h"
#include "com/quorvel/behavior/BehaviorManager.h"
#include "com/quorvel/behavior/SceneScript.h"
#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/behavior/TimedTask.h"
#include "runtime/Class.h"
#include "runtime/Restart.h"

namespace quorvel::behavior {

void startup() {
  runtime::registerClasses<BehaviorManager, Script, SceneScript, ActorScript, TimedTask>();
  // A game reload puts the script API's class-wide values back: the engine
  // it works on and the last actor, joint and region it created.
  runtime::registerRestart("com.quorvel.behavior.Script", &Script::resetStatics);
}

}  // namespace quorvel::behavior
