// The process entry: starts the runtime's class-wide state, layer by layer,
// then hands over to the application.
#include "runtime/Runtime.h"

int main() {
  runtime::initialize({});
  return 0;
}
