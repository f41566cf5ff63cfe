// readOnlyProperty: a member read by name through a getter that cannot be
// written by name (a write is the text error "<name> is read-only"). For
// tables built once, which read as new dynamic containers.
//
// Depends on: the class builder. Does not: cache what the getter gives.
#pragma once

#include <string>

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::utils {

template <class Self, class Get>
void readOnlyProperty(runtime::ClassBuilder<Self>& c, const char* name, Get get) {
  c.property(name, get,
             [name](Self&, const runtime::Dynamic&) { runtime::throwText(std::string(name) + " is read-only"); });
}

}  // namespace quorvel::utils
