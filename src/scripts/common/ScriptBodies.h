// The function values a game script hands to listener lists and timed
// tasks. Each holds its script through a weak pointer and does nothing once
// the script is gone (its actor recycled and taken again, which makes a new
// script, or its scene cleaned up), so no delayed call reaches a freed
// script or actor.
//
// Depends on: runtime. Does not: test the behaviour's enabled flag (the
// script's listener adders and its runLater and runPeriodically do).
#pragma once

#include <memory>
#include <utility>

#include "runtime/Dynamic.h"

namespace scripts {

// A function value that calls body(script, arguments) while the script
// lives and returns null.
template <class Self, class Body>
runtime::Dynamic bound(Self& script, Body body) {
  std::weak_ptr<Self> weak = std::static_pointer_cast<Self>(script.weak_from_this().lock());
  return runtime::Dynamic::function([weak = std::move(weak), body = std::move(body)](runtime::Args args) {
    if (auto self = weak.lock()) body(*self, args);
    return runtime::Dynamic();
  });
}

}  // namespace scripts
