// The start-up list of the screens: title, story cards, dialogues, result,
// game won and name entry.
//
// Depends on: the folder's script classes. Does not: register any other
// folder's (ScriptsStartup calls each folder's list in turn).
#pragma once

namespace scripts::screens {

void registerScreenScripts();

}  // namespace scripts::screens
