// The process entry: starts the runtime's class-wide state, layer by layer,
// then hands over to the application entry. An error that escapes either
// shows the "Error" box and ends the process with -1; every way out tears
// the game down first (see ApplicationMain::tearDown).
#include "app/ApplicationMain.h"
#include "app/Process.h"
#include "kit/system/MachineLimits.h"
#include "kit/system/ProcessGuard.h"
#include "kit/system/ShaderCache.h"
#include "runtime/Runtime.h"

int main() {
  // Before any thread starts: termination signals and a lost display.
  kit::process::guard();
  // Before the window's GL context, and while no other thread reads the
  // environment.
  kit::shader_cache::turnOffWhereUnwritable();
  return app::runGuarded([] {
    // Too little memory, too few processes or files end the game here, with
    // a message, rather than inside a library later.
    kit::machine_limits::requireEnoughAtStart();
    runtime::initialize({app::startup});
    app::ApplicationMain::main();
  });
}
