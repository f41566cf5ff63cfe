/*
 * Runs the first start-up list it is given, once per process.
 */
#include "runtime/Startup.h"

namespace runtime {

namespace {
bool initialized = false;
}

void initialize(std::initializer_list<StartupStep> steps) {
  if (initialized) return;
  // Set before the loop, so a step calling initialize() returns at once.
  initialized = true;
  for (StartupStep step : steps) step();
}

bool isInitialized() { return initialized; }

}  // namespace runtime
