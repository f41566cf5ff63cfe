#include "scripts/ScriptsStartup.h"

#include "runtime/ClassBuilder.h"
#include "scripts/QuorvelPreloader.h"
#include "scripts/levels/PhaseTwoLevels.h"

namespace scripts {

// One line per class or family of classes.
void startup() {
  runtime::registerClasses<QuorvelPreloader, SplashBox, MyScripts>();
  runtime::registerClasses<SceneEvents_9, SceneEvents_10, SceneEvents_11, SceneEvents_51>();
}

}  // namespace scripts
