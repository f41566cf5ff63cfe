// Process start-up of class-wide state, in an explicit order.
//
// Nothing relies on C++ static-initialisation order: class objects are built
// on first use, and each layer has one start-up function that registers its
// classes by name and sets up its class-wide state. The executable (and each
// test suite that needs it) runs the layers' start-up functions bottom to top
// through `initialize`.
//
// The resetStatics convention: a class whose class-wide state must not
// survive a restart of the game keeps that state in one struct and has
// `static void resetStatics()`, which puts the struct back to its starting
// values. Its layer's start-up registers it with the restart registry
// (Restart.h), so a restart resets the layers bottom to top.
#pragma once

#include <initializer_list>

namespace runtime {

using StartupStep = void (*)();

// Runs the steps in order, once per process: a second call does nothing.
void initialize(std::initializer_list<StartupStep> steps);
bool isInitialized();

}  // namespace runtime
