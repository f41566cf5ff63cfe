#include "scripts/screens/ScreensStartup.h"

#include "runtime/Class.h"
#include "scripts/screens/CardScreens.h"
#include "scripts/screens/DialogueScenes.h"
#include "scripts/screens/GameWonScenes.h"
#include "scripts/screens/NameEntryScene.h"
#include "scripts/screens/ResultScene.h"
#include "scripts/screens/TitleScenes.h"

namespace scripts::screens {

void registerScreenScripts() {
  // The start-up and title screens.
  runtime::registerClasses<SceneEvents_44, SceneEvents_57>();
  // The story cards and the dialogues.
  runtime::registerClasses<SceneEvents_41, SceneEvents_58, SceneEvents_59>();
  runtime::registerClasses<SceneEvents_60, SceneEvents_61, SceneEvents_62, SceneEvents_63, SceneEvents_64>();
  runtime::registerClasses<SceneEvents_65, SceneEvents_66, SceneEvents_67, SceneEvents_68>();
  runtime::registerClasses<SceneEvents_1>();
  // The end of the main game: the win-count scene and the game-won screen.
  runtime::registerClasses<SceneEvents_42, SceneEvents_43>();
  runtime::registerClasses<SceneEvents_69>();
}

}  // namespace scripts::screens
