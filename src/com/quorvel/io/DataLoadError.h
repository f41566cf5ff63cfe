// The game's data files cannot be read at start-up: the game cannot start.
// Not a script-level error on purpose: no listener guard and no frame guard
// catches it, so it leaves the event loop and the application shows it in
// the error box and exits with -1, as a scene whose files are damaged does,
// instead of leaving a window without a game.
//
// Depends on: nothing. Does not: name the file itself (its text does).
#pragma once

#include <stdexcept>

namespace quorvel::io {

class DataLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace quorvel::io
