// The process entry's guard: runs start-up and the application, and turns
// any error that escapes into the "Error" box and the exit code -1.
//
// Depends on: kit (error box), runtime. Does not: start anything itself.
#pragma once

#include <functional>

namespace app {

// The layers' start-up, bottom to top.
void startup();
// 0 when `body` returns, -1 after showing the box for an escaped error.
int runGuarded(const std::function<void()>& body);

}  // namespace app
