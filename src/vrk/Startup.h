// The resource format's start-up step: registers its classes by name.
#pragma once

namespace vrk {
void startup();
}
