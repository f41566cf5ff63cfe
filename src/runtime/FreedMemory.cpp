/*
 * Records trim requests in one flag, which a later call clears and acts on.
 */
#include "runtime/FreedMemory.h"

#include <malloc.h>

namespace runtime {

namespace {
bool due = false;
}  // namespace

void collectGarbage() { due = true; }

void collectDueGarbage() {
  if (!due) return;
  due = false;
#if defined(__GLIBC__)
  // Zero keeps no spare padding at the heap's top.
  malloc_trim(0);
#endif
}

void keepFewHeapArenas() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 2);
#endif
}

}  // namespace runtime
