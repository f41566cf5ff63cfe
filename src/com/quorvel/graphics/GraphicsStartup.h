// Start-up of the drawing: registers the drawing context, blend modes, image
// wrappers, animations, bitmap fonts and labels by name, then the scene
// transitions and the post-processing shaders (each folder's own start-up),
// and the drawn-text cache with the restart registry.
//
// Depends on: the graphics classes. Does not: touch GL.
#pragma once

namespace quorvel::graphics {

void startup();

}  // namespace quorvel::graphics
