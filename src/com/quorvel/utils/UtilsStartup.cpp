/*
 * Makes the utility classes known to the runtime by passing them as template arguments to its
 * class registry, then gives the restart registry a callback for Utils. Both happen in one call
 * that takes no input and returns nothing.
 */
#include "com/quorvel/utils/UtilsStartup.h"

#include "com/quorvel/utils/ARGB.h"
#include "com/quorvel/utils/ColorDeficiencyTypes.h"
#include "com/quorvel/utils/ColorMatrix.h"
#include "com/quorvel/utils/LazyMapObject.h"
#include "com/quorvel/utils/Mathematics.h"
#include "com/quorvel/utils/PolyDecompBayazit.h"
#include "com/quorvel/utils/RGB.h"
#include "com/quorvel/utils/SavedData.h"
#include "com/quorvel/utils/Utils.h"
#include "runtime/Class.h"
#include "runtime/Restart.h"

namespace quorvel::utils {

void startup() {
  runtime::registerClasses<Utils, ARGB, RGB, ColorMatrix, ColorDeficiencyTypes, Mathematics, BuildDefines,
                           LazyMapObject, saved::ClonerObject>();
  // The convex decomposition of region and terrain outlines.
  runtime::registerClasses<PolyDecompBayazit>();
  // Only the function's address is passed; nothing is reset here.
  runtime::registerRestart("com.quorvel.utils.Utils", &Utils::resetStatics);
}

}  // namespace quorvel::utils
