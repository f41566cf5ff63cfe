/*
 * Takes the game from its configuration text to a running window and apart again. main passes
 * through configure, then create, which leaves the building to open and stays in the event loop
 * until the exit. open ends by starting the library load; when that completes, its callback starts
 * the loading screen's wrapper, whose own completion tells the main sprite to create the engine.
 * The steps share the static record s, in which reloadGame swaps just the main sprite, while
 * tearDown lets go of the sprite and the wrapper.
 */
#include "app/ApplicationMain.h"

#include <stdexcept>

#include "app/ManifestResources.h"
#include "app/ScreenSettings.h"
#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/input/Input.h"
#include "com/quorvel/settings/Config.h"
#include "com/quorvel/utils/Utils.h"
#include "kit/Lib.h"
#include "kit/media/AudioDevice.h"
#include "kit/system/FileSystem.h"
#include "kit/tween/Actuate.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/FreedMemory.h"
#include "runtime/Restart.h"
#include "scripts/QuorvelPreloader.h"

namespace app {

using runtime::Dynamic;

ApplicationMain::Statics ApplicationMain::s;

HELIX_DEFINE_CLASS(ApplicationMain, "ApplicationMain", runtime::Object) {
  // Universal reaches reloadGame and reloadListeners through these names, not through the C++
  // members, so a renamed entry breaks restarts at run time without a compile error.
  c.staticMethod("main", &ApplicationMain::main)
      .staticMethod("create", &ApplicationMain::create)
      .staticMethod("reloadGame", &ApplicationMain::reloadGame)
      .staticField("reloadListeners", &ApplicationMain::s.reloadListeners)
      .staticField("app", &ApplicationMain::s.app)
      .staticField("universal", &ApplicationMain::s.universal);
}

kit::WindowAttributesPtr ApplicationMain::windowAttributes() {
  auto context = std::make_shared<kit::ContextAttributes>();
  context->antialiasing = 0;
  context->background = 0;
  context->colorDepth = 32;
  context->depth = true;
  context->hardware = true;
  context->stencil = true;
  context->vsync = true;
  auto attributes = std::make_shared<kit::WindowAttributes>();
  attributes->allowHighDPI = false;
  attributes->alwaysOnTop = false;
  attributes->borderless = false;
  attributes->frameRate = 65;
  attributes->fullscreen = false;
  // This size holds until the main sprite is on the stage: unless the game starts in full screen,
  // Universal::initScreen resizes the window to the configured stage size times the game scale.
  attributes->height = 520;
  attributes->hidden = false;
  attributes->maximized = false;
  attributes->minimized = false;
  attributes->parameters = Dynamic::stringMap();
  attributes->resizable = false;
  attributes->title = PROJECT_NAME;
  attributes->width = 1024;
  attributes->context = context;
  return attributes;
}

void ApplicationMain::applyConfig(const kit::WindowAttributesPtr& attributes, const Dynamic& config) {
  auto copy = [&](const std::string& name, const Dynamic& value) {
    // The window is asked first, so a name both classes have reaches the window alone. A name
    // neither has is dropped without an error.
    if (attributes->getClass().findField(name))
      attributes->setField(name, value);
    else if (attributes->context && attributes->context->getClass().findField(name))
      attributes->context->setField(name, value);
  };
  if (config.isStringMap()) {
    for (const auto& [name, value] : config.asStringMap().items) copy(name, value);
  } else if (config.isObject()) {
    const auto& object = config.asObject();
    for (const auto& name : object->getClass().fieldNames()) copy(name, object->getField(name));
  }
}

void ApplicationMain::markPreloads(const std::string& text) {
  for (const auto& library : ManifestResources::preloadLibraries) {
    size_t start = 0;
    // The bound is <= so that the step past the last line ends the loop. "a\n\nb" (size 4) gives
    // "a" at 0, an empty line at 2 that is skipped and "b" at 3; then start is 5.
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      if (!line.empty()) {
        // The search goes on behind the inserted name, so an inserted text is not itself searched
        // and the loop ends whatever the name holds.
        for (size_t at = line.find("IMG_BASE"); at != std::string::npos; at = line.find("IMG_BASE", at))
          line.replace(at, 8, quorvel::settings::EngineSettings::s.IMG_BASE),
              at += quorvel::settings::EngineSettings::s.IMG_BASE.size();
        library->preload[line] = true;
      }
      start = end + 1;
    }
  }
}

void ApplicationMain::afterRestart() {
  useEngineClockForTweens();
  quorvel::input::Input::loadInputConfig();
}

void ApplicationMain::useEngineClockForTweens() {
  kit::SimpleActuator::getTime = &quorvel::engine::EngineLoop::engineSeconds;
}

void ApplicationMain::main() {
  configure(quorvel::settings::Config::readFile());
  create(Dynamic());
}

void ApplicationMain::configure(const std::string& configText) {
  Universal::s.am = &staticClass();
  // Tracing is forced on until the configuration is read, as releaseMode is not known yet. The
  // second call, after loading, follows that setting.
  Universal::setupTracing(true);
  quorvel::settings::Config::loadFromString(configText);
  // Comes after loading, whose values it checks, and before any window is made from them.
  requireUsableScreenSettings();
  quorvel::input::Input::loadInputConfig();
  Universal::setupTracing();
  kit::Application::registerEntryPoint(PROJECT_NAME, &ApplicationMain::create);
  kit::Lib::current();
}

void ApplicationMain::create(const Dynamic& config) {
  // Set before open, so that an exit during the building also runs tearDown, which copes with
  // members that are still null.
  kit::Application::beforeExit = &ApplicationMain::tearDown;
  open(config);
  const int result = s.app->exec();
  kit::Application::exit(result);
}

void ApplicationMain::open(const Dynamic& config) {
  // Before the window starts the GL driver's threads.
  runtime::keepFewHeapArenas();
  // The sound device opens beside the start-up, on a thread of its own: a
  // sound server that does not answer holds up neither the window nor the
  // game, which plays silent until the device is there.
  kit::AudioDevice::beginOpening();
  s.app = std::make_shared<kit::Application>();
  // Fills the two preload lists that markPreloads and the end of this function read.
  ManifestResources::init(config);
  auto& meta = s.app->meta.asStringMap().items;
  meta["build"] = "1";
  meta["company"] = "Quorvel";
  meta["file"] = PROJECT_NAME;
  meta["name"] = PROJECT_NAME;
  meta["packageName"] = "com.quorvel.helixsentinel";
  meta["version"] = "1.0.0";

  auto attributes = windowAttributes();
  if (!s.app->window() && !config.isNull()) applyConfig(attributes, config);
  const auto& window = s.app->createWindow(attributes);
  Universal::initWindow(window);

  s.universal = std::make_shared<Universal>();
  // Needs the window, and has to come before markPreloads: once on the stage the sprite runs
  // initScreen, which chooses the IMG_BASE that goes into the marked paths.
  kit::Lib::current()->addChild(s.universal);

  markPreloads(quorvel::utils::Utils::getConfigText("config/preloadPaths.txt"));

  useEngineClockForTweens();

  auto display = std::make_shared<scripts::QuorvelPreloader>();
  s.preloader = std::make_shared<kit::Preloader>(display);
  // Weak, because s.preloader keeps this callback: a shared pointer in it would hold the first
  // sprite after a restart has replaced it. With the sprite gone the callback does nothing.
  std::weak_ptr<Universal> main = s.universal;
  s.preloader->onComplete.push_back([main] {
    if (auto sprite = main.lock()) sprite->preloaderComplete();
  });

  // Not s.preloader: this one belongs to the application and loads the asset libraries, and it
  // passes its progress on to the loading screen's wrapper.
  auto& libraries = s.app->preloader();
  libraries.onProgress.push_back([](int loaded, int total) {
    if (s.preloader) s.preloader->update(loaded, total);
  });
  libraries.onComplete.push_back([] {
    // Every file of the game is in its one library: without it the game
    // cannot start, so it ends with the reason (no frame guard holds this).
    if (s.app && !s.app->preloader().failures().empty())
      throw std::runtime_error(s.app->preloader().failures().front());
    if (s.preloader) s.preloader->start();
  });
  for (const auto& library : ManifestResources::preloadLibraries) libraries.addLibrary(library);
  for (const auto& name : ManifestResources::preloadLibraryNames) libraries.addLibraryName(name);
  // Last, so that the libraries are queued and the callbacks attached before any progress or
  // completion is reported.
  libraries.load();
}

void ApplicationMain::reloadGame() {
  auto& listeners = s.reloadListeners.asArray().items;
  // Goes by index and copies each function before the call, since a listener may add another and
  // so move the array's storage. One added during the loop is still called in this pass.
  for (size_t i = 0; i < listeners.size(); ++i) {
    const Dynamic fn = listeners[i];
    fn.call({});
  }
  // Class-wide state back to its start, layer by layer, as each layer's
  // start-up registered it (this layer's step last: it re-wires the tween
  // clock and the key map).
  runtime::restartAll();
  if (s.universal && s.universal->parent()) kit::Lib::current()->removeChild(s.universal);
  // A new sprite is needed because the old one dropped its added-to-stage listener after the first
  // layout; adding this one runs initScreen again.
  s.universal = std::make_shared<Universal>();
  kit::Lib::current()->addChild(s.universal);
  // Called directly, as the libraries are already loaded and no loading screen runs. It follows
  // addChild because the engine is created on a screen already laid out.
  s.universal->preloaderComplete();
}

void ApplicationMain::tearDown() {
  // The restart's reset drops the engine and its scene first, then every
  // class's state; its own last step only re-wires the tween clock.
  runtime::restartAll();
  const auto& root = kit::Lib::current();
  if (s.universal && s.universal->parent()) root->removeChild(s.universal);
  s.universal = nullptr;
  // The library callbacks test this pointer, so progress reported after this point is ignored.
  s.preloader = nullptr;
  while (root->numChildren() > 0) root->removeChildAt(0);
  kit::AudioDevice::shutdown();
}

}  // namespace app
