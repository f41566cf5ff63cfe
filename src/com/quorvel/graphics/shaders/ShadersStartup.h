// Start-up of the post-processing shaders: registers the shader program,
// the pass, the effect shaders and the kit's render target by name.
//
// Depends on: the shader classes. Does not: touch GL.
#pragma once

namespace quorvel::graphics::shaders {

void startup();

}  // namespace quorvel::graphics::shaders
