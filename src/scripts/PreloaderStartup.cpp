/*
 * Registers the preloader and its two companion classes in a single call.
 */
#include "scripts/PreloaderStartup.h"

#include "runtime/Class.h"
#include "scripts/QuorvelPreloader.h"

namespace scripts {

void registerPreloaderScripts() { runtime::registerClasses<QuorvelPreloader, SplashBox, MyScripts>(); }

}  // namespace scripts
