/*
 * Hands the scene classes of all seventeen levels to the runtime, one call per phase and one for
 * the bonus round; nothing here reads the table of levels.
 */
#include "scripts/levels/LevelsStartup.h"

#include "runtime/Class.h"
#include "scripts/levels/BonusRound.h"
#include "scripts/levels/PhaseFourLevels.h"
#include "scripts/levels/PhaseOneLevels.h"
#include "scripts/levels/PhaseThreeLevels.h"
#include "scripts/levels/PhaseTwoLevels.h"

namespace scripts::levels {

// A new level needs its class in one of these lists as well as its row in Levels.cpp; neither
// brings the other.
void registerLevelScripts() {
  // Phases 2 and 1.
  runtime::registerClasses<SceneEvents_9, SceneEvents_10, SceneEvents_11, SceneEvents_51>();
  runtime::registerClasses<SceneEvents_0, SceneEvents_7, SceneEvents_8, SceneEvents_45>();
  // The colour levels: phases 3 and 4.
  runtime::registerClasses<SceneEvents_14, SceneEvents_13, SceneEvents_15, SceneEvents_50>();
  runtime::registerClasses<SceneEvents_52, SceneEvents_53, SceneEvents_54, SceneEvents_55>();
  // The bonus round.
  runtime::registerClasses<SceneEvents_56>();
}

}  // namespace scripts::levels
