// Compiles the content into the engine's record files with the resource
// format's own writer and record classes: game.vrk (one VrkGame),
// scenes.vrk (VrkSceneHeader list), resources.vrk (a dynamic list of
// VrkSprite, VrkActorType, VrkBackground, VrkFont and VrkMusic records),
// behaviors.vrk (VrkSnippetDef list) and scene-<id>.vrk (one VrkScene).
// Depends on the content model and the engine's record classes; it writes
// bytes, not files.
#pragma once

#include "content/Content.h"

#include <cstdint>
#include <vector>

namespace records {

using Bytes = std::vector<std::uint8_t>;

Bytes compileGame(const content::Content& c);
Bytes compileSceneList(const content::Content& c);
Bytes compileResources(const content::Content& c);
Bytes compileBehaviors(const content::Content& c);
Bytes compileScene(const content::Content& c, const content::Scene& scene);

}  // namespace records
