// Where the game keeps what the user saves: our own resolver of the user's
// data folder ($XDG_DATA_HOME when set, non-empty and absolute, else
// $HOME/.local/share), because some platform resolvers misbehave when the
// variable is set but empty.
#pragma once

#include <filesystem>

namespace kit {

std::filesystem::path userDataFolder();

}  // namespace kit
