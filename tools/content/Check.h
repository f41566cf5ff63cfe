// Consistency checks across the content files: every identifier used is
// defined, every record keeps the rules the engine's loaders rely on, and
// everything the game's scripts ask for (actors, animations, fonts, sounds,
// regions, behaviours, game attributes, controls, layers, collisions) is there.
// Depends on Content.h; changes nothing.
#pragma once

#include "Content.h"

#include <string>
#include <vector>

namespace content {

// Returns every problem found, each naming the file and the field; empty when
// the content is consistent.
std::vector<std::string> checkContent(const Content& c);

// Checks the content and the game's configuration (its control keys)
// against what the game's scripts need, as listed in a needs file (see
// tools/script-needs.json); problems name the file at fault.
std::vector<std::string> checkScriptNeeds(const Content& c, const Json& needs, const Json& config);

}  // namespace content
