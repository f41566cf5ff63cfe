// The process entry: starts the runtime's class-wide state, layer by layer,
// then hands over to the application entry. An error that escapes either
// shows the "Error" box and ends the process with -1.
#include "app/ApplicationMain.h"
#include "app/Process.h"
#include "runtime/Runtime.h"

int main() {
  return app::runGuarded([] {
    runtime::initialize({app::startup});
    app::ApplicationMain::main();
  });
}
