// Process start-up of class-wide state, in an explicit order.
//
// Nothing relies on C++ static-initialisation order: class objects are built
// on first use, and each layer has one start-up function that registers its
// classes by name and sets up its class-wide state. The executable (and each
// test suite that needs it) runs the layers' start-up functions bottom to top
// through `initialize`.
//
// The resetStatics convention: a class whose class-wide state must not
// survive a restart of the game has `static void resetStatics()`, which puts
// that state back to its starting values. Its layer's start-up calls it, and
// the game's restart calls the classes' resetStatics in its own fixed order.
#pragma once

#include <initializer_list>

namespace runtime {

using StartupStep = void (*)();

// Runs the steps in order, once per process: a second call does nothing.
void initialize(std::initializer_list<StartupStep> steps);
bool isInitialized();

}  // namespace runtime
