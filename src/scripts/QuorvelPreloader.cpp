/*
 * Waits for the preloader's COMPLETE event and answers it by making a SplashBox, whose constructor
 * raises the shared count splashBoxesMade. The listener and the method registered as "onLoaded"
 * lead to the same code.
 */
#include "scripts/QuorvelPreloader.h"

#include "runtime/ClassBuilder.h"

namespace scripts {

int QuorvelPreloader::splashBoxesMade = 0;

HELIX_DEFINE_CLASS(QuorvelPreloader, "scripts.QuorvelPreloader", kit::Sprite) {
  c.constructor<>().method("onLoaded", &QuorvelPreloader::onLoaded);
}

HELIX_DEFINE_CLASS(SplashBox, "scripts.SplashBox", runtime::Object) { c.constructor<>(); }

HELIX_DEFINE_CLASS(MyScripts, "scripts.MyScripts", runtime::Object) { c.constructor<>(); }

QuorvelPreloader::QuorvelPreloader() {
  addEventListener(kit::Event::COMPLETE, runtime::Dynamic::function([this](runtime::Args args) {
                     // An event sent without arguments reaches onLoaded as an empty Dynamic.
                     onLoaded(args.empty() ? runtime::Dynamic() : args[0]);
                     return runtime::Dynamic();
                   }));
}

void QuorvelPreloader::onLoaded(const runtime::Dynamic&) { std::make_shared<SplashBox>(); }

}  // namespace scripts
