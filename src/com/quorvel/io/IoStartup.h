// Start-up of the readers: registers the game data, the readers that build
// the models from it and the record classes by name, and the game data's
// class-wide values with the restart registry; installs the game data as
// the models reach it (DataSeam).
//
// Depends on: the io and io/vrk classes. Does not: read any file.
#pragma once

namespace quorvel::io {

void startup();

}  // namespace quorvel::io
