/*
 * Fits the game's stage to the window or display and starts the engine on it. Being added to the
 * stage leads through onAdded to initScreen, which picks the artwork scale, then the sprite's
 * scale and offset, then the logical size, and leaves the results in statics shared with the
 * engine. preloaderComplete creates the engine and so has to come after that. Tracing and restart
 * requests are static; restarts reach the application entry by name through s.am.
 */
#include "app/Universal.h"

#include <algorithm>
#include <cmath>

#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/settings/Config.h"
#include "com/quorvel/settings/ScaleMode.h"
#include "kit/Lib.h"
#include "kit/system/Log.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace app {

using quorvel::settings::Config;
using quorvel::engine::Engine;
using quorvel::settings::Scale;
using quorvel::settings::ScaleMode;
using runtime::Dynamic;

Universal::Statics Universal::s;

HELIX_DEFINE_CLASS(Universal, "Universal", quorvel::engine::EngineRoot) {
  c.constructor<>()
      .method("onAdded", &Universal::onAdded)
      .method("initScreen", &Universal::initScreen)
      .method("preloaderComplete", &Universal::preloaderComplete)
      // Listed among the sprite's own operations; the same rule as the static.
      .rawMethod("getDesiredScale",
                 [](Universal&, runtime::Args a) {
                   return getDesiredScale(runtime::argAt<double>(a, 0), runtime::argAt<double>(a, 1),
                                          runtime::argAt<int>(a, 2), runtime::argAt<int>(a, 3));
                 })
      .staticMethod("getDesiredScale", &Universal::getDesiredScale)
      .staticMethod("reloadGame", &Universal::reloadGame)
      .staticMethod("addReloadListener", &Universal::addReloadListener)
      .staticField("windowWidth", &Universal::s.windowWidth)
      .staticField("windowHeight", &Universal::s.windowHeight)
      .staticField("logicalWidth", &EngineRoot::s.logicalWidth)
      .staticField("logicalHeight", &EngineRoot::s.logicalHeight)
      // The application entry class, by its dotted name; a name no class
      // has leaves none.
      .staticProperty(
          "am", [] { return s.am ? Dynamic(s.am->name()) : Dynamic(); },
          [](const Dynamic& v) { s.am = v.isNull() ? nullptr : runtime::findClass(v.toString()); })
      .staticField("window", &Universal::s.window)
      // The trace function kept by the first setupTracing, as a function of
      // the text; one written by name is called with the text to trace.
      .staticProperty(
          "oldTrace",
          []() -> Dynamic {
            if (!s.oldTrace) return {};
            // The function is captured by value, so what a caller got keeps working after oldTrace
            // is changed or cleared.
            return Dynamic::function([trace = s.oldTrace](runtime::Args args) {
              const std::string text = args.empty() ? std::string("null") : args[0].toString();
              trace(text, runtime::SourceLocation::current());
              return Dynamic();
            });
          },
          [](const Dynamic& v) {
            // Anything but a function clears the kept one, and the next setupTracing then takes
            // whatever trace function is set at that time.
            if (!v.isFunction()) return void(s.oldTrace = nullptr);
            s.oldTrace = [fn = v](std::string_view text, const runtime::SourceLocation&) { fn(std::string(text)); };
          })
      .staticMethod("setupTracing", &Universal::setupTracing)
      .staticMethod("initWindow", &Universal::initWindow);
}

Universal::Universal() {
  // The sprite outlives its own listener, so the plain pointer is safe.
  addedListener_ = kit::EventDispatcher::listener([this](kit::Event&) { onAdded(); });
  addEventListener(kit::Event::ADDED_TO_STAGE, addedListener_);
}

void Universal::onAdded() {
  // One automatic layout per sprite: adding it to the stage again later does not repeat this.
  removeEventListener(kit::Event::ADDED_TO_STAGE, addedListener_);
  // Made before initScreen, which draws the letterbox bars only when this shape exists.
  maskLayer = std::make_shared<kit::Shape>();
  initScreen(Config::s.startInFullScreen);
}

// The largest step at which the stage fits both ways, and 1 even when it does not fit. A 480 by
// 320 stage in 1024 by 768 gives 2: 3 would need a width of 1440, while 2 needs 960 by 640.
double Universal::getDesiredScale(double width, double height, int gameWidth, int gameHeight) {
  if (width >= gameWidth * 4.0 && height >= gameHeight * 4.0) return 4;
  if (width >= gameWidth * 3.0 && height >= gameHeight * 3.0) return 3;
  if (width >= gameWidth * 2.0 && height >= gameHeight * 2.0) return 2;
  if (width >= gameWidth * 3 * 0.5 && height >= gameHeight * 3 * 0.5) return 1.5;
  return 1;
}

void Universal::initScreen(bool isFullScreen) {
  using runtime::trace;
  kit::Stage* stageNow = stage();
  if (!stageNow) runtime::throwNullReference();
  const int W = Config::s.stageWidth, H = Config::s.stageHeight;
  const double G = Config::s.gameScale;
  const int M = Config::s.scaleMode;

  trace("initScreen");
  stageNow->setDisplayState(isFullScreen ? kit::Stage::FULL_SCREEN_INTERACTIVE : kit::Stage::NORMAL);
  stageNow->setLogicalSize(0, 0);  // the stage follows the window
  if (!isFullScreen && stageNow->window())
    stageNow->window()->resize(runtime::truncToInt(W * G), runtime::truncToInt(H * G));
  const auto& rootSprite = kit::Lib::current();
  rootSprite->x = rootSprite->y = 0;
  rootSprite->scaleX = rootSprite->scaleY = 1;
  // Back to zero because the centring below adds to x and y; a second call would otherwise shift
  // the sprite further.
  x = y = 0;
  scaleX = scaleY = 1;
  Engine::s.stage = stageNow->self<kit::Stage>();

  const auto& enabled = Config::s.scales;
  // Compares addresses, so the enabled list has to point at the Scale constants themselves, not at
  // copies.
  auto isEnabled = [&](const Scale& s) { return std::find(enabled.begin(), enabled.end(), &s) != enabled.end(); };
  const double fullWidth = stageNow->fullScreenWidth(), fullHeight = stageNow->fullScreenHeight();
  // Worked out from the settings instead of read back from the window, so the layout does not
  // depend on when a resize takes effect.
  s.windowWidth = isFullScreen ? fullWidth : W * G;
  s.windowHeight = isFullScreen ? fullHeight : H * G;

  std::string scaleNames = "[";
  for (size_t i = 0; i < enabled.size(); ++i) scaleNames += (i ? "," : "") + enabled[i]->name;
  scaleNames += "]";
  trace("Game Width: " + std::to_string(W));
  trace("Game Height: " + std::to_string(H));
  trace("Game Scale: " + Dynamic(G).toString());
  trace("Window Width: " + Dynamic(s.windowWidth).toString());
  trace("Window Height: " + Dynamic(s.windowHeight).toString());
  trace("FullScreen Width: " + Dynamic(fullWidth).toString());
  trace("FullScreen Height: " + Dynamic(fullHeight).toString());
  trace("Enabled Scales: " + scaleNames);
  trace("Scale Mode: " + ScaleMode::toString(M));

  const double D = getDesiredScale(s.windowWidth, s.windowHeight, W, H);
  // D is the fit for the window, T the one that picks the artwork. With forceHiResAssets T comes
  // from the whole display, so a small window can get large artwork that is then scaled down.
  const double T = Config::s.forceHiResAssets ? getDesiredScale(fullWidth, fullHeight, W, H) : D;
  // Steps down from T to the first enabled scale: T = 3 with X3 off and X2 on takes X2. X1 is the
  // fallback even when it is not enabled.
  const Scale* asset = &Scale::X1;
  if (T == 4 && isEnabled(Scale::X4))
    asset = &Scale::X4;
  else if (T >= 3 && isEnabled(Scale::X3))
    asset = &Scale::X3;
  else if (T >= 2 && isEnabled(Scale::X2))
    asset = &Scale::X2;
  else if (T >= 1.5 && isEnabled(Scale::X1_5))
    asset = &Scale::X1_5;
  quorvel::settings::EngineSettings::s.SCALE = asset->value;
  quorvel::settings::EngineSettings::s.IMG_BASE = asset->name;
  trace("Theoretical Scale: " + Dynamic(T).toString());
  trace("Asset Scale: " + quorvel::settings::EngineSettings::s.IMG_BASE);

  const double S = quorvel::settings::EngineSettings::s.SCALE;
  const double SW = W * S, SH = H * S;
  // The stage at artwork size against the window: 500 by 300 with S = 2 is 1000 by 600, so a 1500
  // by 750 window gives 1.5 and 1.25. Letterbox takes 1.25 and shows everything; fill takes 1.5
  // and crops the height.
  const double sx = s.windowWidth / SW, sy = s.windowHeight / SH;
  // At exactly the stage's size the sprite keeps scale 1 and position 0 in any mode. Forced
  // artwork is excluded, as it may be larger than the window and need scaling.
  const bool ownSize = !Config::s.forceHiResAssets && s.windowWidth == W && s.windowHeight == H;
  if (!ownSize) {
    switch (M) {
      case ScaleMode::NO_SCALING:
      case ScaleMode::FULLSCREEN:
        // Makes up for artwork of another scale than the fit: D = 3 with S = 2 gives 1.5, and 2
        // times 1.5 is 3 again.
        if (S != D) scaleX = scaleY = D / S;
        break;
      case ScaleMode::STRETCH_TO_FIT:
        scaleX = sx;
        scaleY = sy;
        break;
      case ScaleMode::SCALE_TO_FIT_LETTERBOX:
      case ScaleMode::SCALE_TO_FIT_FULLSCREEN: scaleX = scaleY = std::isnan(sx) ? sx : std::min(sx, sy); break;
      case ScaleMode::SCALE_TO_FIT_FILL: scaleX = scaleY = std::isnan(sx) ? sx : std::max(sx, sy); break;
      default: break;
    }
    // The other two modes stay at the top left, since in full screen they enlarge the logical size
    // instead of centring. In the example above letterbox gets x = (1500 - 1250) / 2 = 125 and y =
    // 0; fill gets y = -75.
    if (M != ScaleMode::FULLSCREEN && M != ScaleMode::SCALE_TO_FIT_FULLSCREEN) {
      x += (s.windowWidth - scaleX * SW) * 0.5;
      y += (s.windowHeight - scaleY * SH) * 0.5;
    }
  }
  quorvel::engine::EngineScreen::screen.screenScaleX = scaleX;
  quorvel::engine::EngineScreen::screen.screenScaleY = scaleY;

  EngineRoot::s.logicalWidth = W;
  EngineRoot::s.logicalHeight = H;
  if (isFullScreen && (M == ScaleMode::SCALE_TO_FIT_FULLSCREEN || M == ScaleMode::FULLSCREEN)) {
    // Turns the spare room into stage units. In FULLSCREEN mode a 1500 by 750 display with S = 2
    // and sprite scale 1 gives (1500 - 1000) / 2 + 500 = 750 wide and 375 high.
    EngineRoot::s.logicalWidth = (s.windowWidth / scaleX - SW) / S + W;
    EngineRoot::s.logicalHeight = (s.windowHeight / scaleY - SH) / S + H;
  }

  if (maskLayer) {
    auto& bars = *maskLayer->graphics;
    // Cleared in every mode, so bars from an earlier letterbox layout do not stay.
    bars.clear();
    if (M == ScaleMode::SCALE_TO_FIT_LETTERBOX && isFullScreen) {
      // The offsets serve as bar thickness: with x = 125 and y = 0 the side bars are 125 wide and
      // the top and bottom ones have no height.
      const double X = x, Y = y;
      bars.beginFill(stageNow->color, 1);
      bars.drawRect(-X, -Y, s.windowWidth, Y);
      bars.drawRect(-X, 0, X, SH);
      bars.drawRect(SW, 0, X, SH);
      bars.drawRect(-X, SH, s.windowWidth, Y);
      bars.endFill();
    }
  }
  trace("Logical Width: " + Dynamic(EngineRoot::s.logicalWidth).toString());
  trace("Logical Height: " + Dynamic(EngineRoot::s.logicalHeight).toString());
  trace("Scale X: " + Dynamic(scaleX).toString());
  trace("Scale Y: " + Dynamic(scaleY).toString());
}

void Universal::preloaderComplete() {
  const auto engine = Engine::create(self<Universal>());
  // The game's start: data that leaves its first scene nothing to draw is
  // damaged, and ends the start in the error box.
  engine->scenes.requireSomethingToDraw();
  if (kit::Stage* s = stage()) {
    // The size and mode were set in initScreen, before the engine existed, so both are announced
    // again for listeners added since. The local s is the stage here and hides the static one.
    s->dispatchEvent(std::make_shared<kit::Event>(kit::Event::RESIZE));
    if (s->window() && s->window()->fullscreen())
      s->dispatchEvent(
          std::make_shared<kit::FullScreenEvent>(kit::FullScreenEvent::FULL_SCREEN, false, false, true, true));
  }
}

void Universal::initWindow(const kit::WindowPtr& w) {
  s.window = w;
  if (!w) return;
  // initScreen does the scaling and centring itself; a stage that also scaled or aligned would
  // apply them twice.
  w->stage()->align = kit::Stage::ALIGN_TOP_LEFT;
  w->stage()->scaleMode = kit::Stage::SCALE_NO_SCALE;
}

void Universal::setupTracing(bool on) {
  // Taken before the first silencing: later it would be the silent function, and tracing could not
  // be turned back on.
  if (!s.oldTrace) s.oldTrace = runtime::traceFunction();
  // False does not force silence: outside release mode tracing stays on.
  if (on || !Config::s.releaseMode) {
    runtime::setTraceFunction(s.oldTrace);
    kit::Log::setLevel(kit::Log::VERBOSE);
  } else {
    runtime::silenceTrace();
    kit::Log::setLevel(kit::Log::NONE);
  }
}

void Universal::reloadGame() {
  if (!s.am) runtime::throwNullReference();
  // Called by name because the entry class's header includes this class's own.
  s.am->callStatic("reloadGame", {});
}

void Universal::onConfigChanged(const quorvel::settings::ConfigChanges& changes) {
  // Tracing goes first, so a restart asked for by the same change already runs under the new
  // setting.
  if (changes.tracing) setupTracing(!Config::s.releaseMode);
  if (changes.restart) reloadGame();
}

void Universal::addReloadListener(const Dynamic& fn) {
  if (!s.am) runtime::throwNullReference();
  // Not checked for duplicates: a function added twice is called twice per restart.
  s.am->getStatic("reloadListeners").asArray().items.push_back(fn);
}

}  // namespace app
