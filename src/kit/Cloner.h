// Deep copies of dynamic values for saved data: arrays and maps are copied
// all the way down (shared parts and cycles stay shared and cyclic in the
// copy); objects whose class can be made by name (empty where it can, else
// from no arguments) are copied field by field;
// functions and other objects stay the same reference.
#pragma once

#include "runtime/Dynamic.h"

namespace kit {

class Cloner {
 public:
  runtime::Dynamic clone(const runtime::Dynamic& value) const;
};

}  // namespace kit
