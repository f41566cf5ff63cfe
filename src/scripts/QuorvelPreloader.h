// The loading screen and the two empty script classes beside it.
//
// QuorvelPreloader draws nothing and shows no progress, so the window shows
// its background colour while the game loads; when loading completes it
// receives "complete" and makes one SplashBox, which nothing keeps.
//
// Depends on: kit (Sprite, events). Does not: stop or cancel the event.
#pragma once

#include <memory>

#include "kit/display/Bitmap.h"
#include "runtime/Object.h"

namespace scripts {

class QuorvelPreloader : public kit::Sprite {
  HELIX_CLASS(QuorvelPreloader)
 public:
  QuorvelPreloader();
  void onLoaded(const runtime::Dynamic& event);
  // SplashBoxes made so far (tests watch it; nothing else reads it).
  static int splashBoxesMade;
};

class SplashBox : public runtime::Object {
  HELIX_CLASS(SplashBox)
 public:
  SplashBox() { ++QuorvelPreloader::splashBoxesMade; }
};

class MyScripts : public runtime::Object {
  HELIX_CLASS(MyScripts)
};

}  // namespace scripts
