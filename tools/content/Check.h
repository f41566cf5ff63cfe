// Consistency checks across the content files: every identifier used is
// defined, every record keeps the rules the engine's loaders rely on, and
// everything the game's scripts ask for (actors, animations, fonts, sounds,
// regions, behaviours, game attributes, controls, layers, collisions) is there.
// Depends on Content.h; changes nothing.
#pragma once

#include "Content.h"

#include <set>
#include <string>
#include <vector>

namespace content {

// Returns every problem found, each naming the file and the field; empty when
// the content is consistent.
std::vector<std::string> checkContent(const Content& c);

// The atlases whose pictures are loaded while `s` runs: those marked for
// all scenes and those the scene lists. Empty for a scene that retains the
// atlases loaded before it, as those depend on the way it was reached.
std::set<int> atlasesLoadedIn(const Content& c, const Scene& s);
// Why the picture of actor type `typeId` (its sprite) is not loaded in `s`
// (empty when it is, when the scene retains its atlases, or when the type
// or its sprite is not defined, which other checks report).
std::string typeNotLoadedIn(const Content& c, const Scene& s, int typeId);

// Checks the content and the game's configuration (its control keys)
// against what the game's scripts need, as listed in a needs file (see
// tools/script-needs.json); problems name the file at fault.
std::vector<std::string> checkScriptNeeds(const Content& c, const Json& needs, const Json& config);

}  // namespace content
