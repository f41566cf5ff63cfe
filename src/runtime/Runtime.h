// The runtime in one include: dynamic values, objects and classes, errors,
// the listener guard, trace and start-up.
#pragma once

#include "runtime/Class.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Dynamic.h"
#include "runtime/Error.h"
#include "runtime/Guard.h"
#include "runtime/Object.h"
#include "runtime/Startup.h"
#include "runtime/Trace.h"
