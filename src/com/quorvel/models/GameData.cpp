/*
 * Gives models a reference to the installed data, so callers need no null check.
 */
#include "com/quorvel/models/GameData.h"

#include "runtime/Error.h"

namespace quorvel::models {

GameData& GameData::current() {
  if (!current_) runtime::throwText("GameData - no reader of the game's data files is installed");
  return *current_;
}

}  // namespace quorvel::models
