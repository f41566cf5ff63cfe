/*
 * Registers this folder's and the fonts' classes with the runtime, then a restart hook for G, and
 * passes control to the transitions and shaders start-ups last.
 */
#include "com/quorvel/graphics/GraphicsStartup.h"

#include "com/quorvel/graphics/BitmapAnimation.h"
#include "com/quorvel/graphics/BitmapWrapper.h"
#include "com/quorvel/graphics/BlendModes.h"
#include "com/quorvel/graphics/G.h"
#include "com/quorvel/graphics/GLUtil.h"
#include "com/quorvel/graphics/fonts/BitmapFont.h"
#include "com/quorvel/graphics/fonts/DefaultFontGenerator.h"
#include "com/quorvel/graphics/fonts/Label.h"
#include "com/quorvel/graphics/shaders/ShadersStartup.h"
#include "com/quorvel/graphics/transitions/TransitionsStartup.h"
#include "runtime/Class.h"
#include "runtime/Restart.h"

namespace quorvel::graphics {

void startup() {
  runtime::registerClasses<G, TemporaryImage, BlendModes, GLUtil, BitmapAnimation, BitmapWrapper>();
  // FontSymbol needs its entry because BitmapFont hands such objects to scripts through _glyphs.
  runtime::registerClasses<fonts::BitmapFont, fonts::FontSymbol, fonts::DefaultFontGenerator, fonts::Label,
                           fonts::TextAlign>();
  // The images of drawn text are disposed of: a restart draws them anew.
  runtime::registerRestart("com.quorvel.graphics.G", &G::resetStatics);
  // These register their own classes, so none of theirs belong in the lists above.
  transitions::startup();
  shaders::startup();
}

}  // namespace quorvel::graphics
