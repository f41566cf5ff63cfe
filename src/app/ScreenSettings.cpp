/*
 * Ends the start with a text error unless the loaded configuration gives a window of at least one
 * whole pixel each way. The keys are checked one by one before their product is judged.
 */
#include "app/ScreenSettings.h"

#include <cmath>
#include <string>

#include "com/quorvel/settings/Config.h"
#include "runtime/Dynamic.h"
#include "runtime/Error.h"

namespace app {

using quorvel::settings::Config;

void requireUsableScreenSettings() {
  const std::string file = "config/game-config.json";
  for (const char* key : {"stageWidth", "stageHeight", "gameScale"}) {
    // Looks in the raw data, because the typed fields cannot tell a missing key from a written 0.
    if (!Config::s.data.isStringMap() || !Config::s.data.asStringMap().items.contains(key))
      runtime::throwText(file + " has no \"" + key + "\": the game's window cannot be sized without it");
    if (const std::string problem = Config::problemWith(key); !problem.empty())
      runtime::throwText(file + ": " + problem + "; the game's window cannot be sized without it");
  }
  const double scale = Config::s.gameScale;
  // Cut to whole pixels as initScreen does when it resizes: 640 by 320 at 0.002 gives 1 by 0,
  // which is refused.
  const double width = std::trunc(Config::s.stageWidth * scale), height = std::trunc(Config::s.stageHeight * scale);
  if (width < 1 || height < 1)
    runtime::throwText(file + ": \"gameScale\" " + runtime::Dynamic(scale).toString() + " makes a window of " +
                       runtime::Dynamic(width).toString() + " by " + runtime::Dynamic(height).toString() +
                       " pixels for a stage of " + std::to_string(Config::s.stageWidth) + " by " +
                       std::to_string(Config::s.stageHeight));
}

}  // namespace app
