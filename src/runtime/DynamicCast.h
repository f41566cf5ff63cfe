// The typed object cast of Dynamic, kept apart because it needs Object.
#pragma once

#include "runtime/Object.h"

namespace runtime {

[[noreturn]] void throwBadCast();

template <class T>
std::shared_ptr<T> Dynamic::as() const {
  if (isNull()) return nullptr;
  if (!isObject()) throwBadCast();
  auto cast = std::dynamic_pointer_cast<T>(asObject());
  if (!cast) throwBadCast();
  return cast;
}

}  // namespace runtime
