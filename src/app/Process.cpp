#include "app/Process.h"

#include <exception>

#include "app/ApplicationMain.h"
#include "com/quorvel/EngineStartup.h"
#include "kit/KitStartup.h"
#include "kit/app/Application.h"
#include "kit/system/ErrorBox.h"
#include "runtime/Class.h"
#include "runtime/Error.h"
#include "scripts/QuorvelPreloader.h"

namespace app {

void startup() {
  kit::startup();
  quorvel::startup();
  scripts::startup();
  runtime::registerClasses<ApplicationMain, Universal>();
}

int runGuarded(const std::function<void()>& body) {
  try {
    body();
    return 0;
  } catch (const runtime::Error& e) {
    kit::showErrorBox("Error", e.value().toString());
  } catch (const std::exception& e) {
    kit::showErrorBox("Error", e.what());
  } catch (...) {
    kit::showErrorBox("Error", "Unknown error");
  }
  kit::Application::closeWindow();
  return -1;
}

}  // namespace app
