// Every class the registry holds (Class.h), for a check of what a start-up
// list registers: the registry itself is only looked up by name.
//
// Depends on: the registry of classes. Does not: change it.
#pragma once

#include <vector>

namespace runtime {

class Class;

// Every registered class, in no particular order.
std::vector<Class*> registeredClasses();

}  // namespace runtime
