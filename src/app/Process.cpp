#include "app/Process.h"

#include <exception>
#include <new>

#include "app/ApplicationMain.h"
#include "app/ManifestResources.h"
#include "com/quorvel/engine/EngineStartup.h"
#include "com/quorvel/settings/Config.h"
#include "kit/KitStartup.h"
#include "kit/app/Application.h"
#include "kit/system/ErrorBox.h"
#include "kit/system/ProcessGuard.h"
#include "runtime/Class.h"
#include "runtime/Error.h"
#include "runtime/Restart.h"
#include "scripts/ScriptsStartup.h"
#include "vrk/Startup.h"

namespace app {

void startup() {
  kit::startup();
  vrk::startup();
  quorvel::engine::startup();
  scripts::startup();
  runtime::registerClasses<ApplicationMain, Universal, ManifestResources>();
  quorvel::settings::Config::addChangeListener(&Universal::onConfigChanged);
  runtime::registerRestart("ApplicationMain", &ApplicationMain::afterRestart);
}

namespace {

// Shows the error being handled in the "Error" box.
void showHandledError() {
  try {
    throw;
  } catch (const runtime::Error& e) {
    kit::showErrorBox("Error", e.value().toString());
  } catch (const std::bad_alloc&) {
    kit::showErrorBox("Error", "The game ran out of memory.");
  } catch (const std::exception& e) {
    kit::showErrorBox("Error", e.what());
  } catch (...) {
    kit::showErrorBox("Error", "Unknown error");
  }
}

}  // namespace

int runGuarded(const std::function<void()>& body) {
  try {
    body();
    return 0;
  } catch (...) {
    // A termination signal while the box is up ends with this status.
    kit::process::setExitStatus(-1);
    showHandledError();
  }
  // The game's objects go now, before static destruction would free them
  // in an order of its own.
  kit::Application::closeWindow();
  return -1;
}

}  // namespace app
