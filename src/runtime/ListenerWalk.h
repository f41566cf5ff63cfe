// The walk every listener list of the engine follows: by index, with the
// length read again before each call, stepping back when the function just
// called removed itself, so that a removal never makes the walk skip the
// next listener and listeners added during the walk run in the same walk.
#pragma once

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/Dynamic.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace runtime {

// `invoke(listener)` calls one listener and returns whether it finished;
// one that failed (and was traced by the caller) is not checked for removal.
// `items` is the list's array, which the caller keeps alive for the walk.
template <class Invoke>
void walkListenerItems(const DynArray& items, Invoke&& invoke) {
  for (int i = 0; i < static_cast<int>(items.items.size()); ++i) {
    const Dynamic f = items.items[i];
    if (invoke(f) && indexOf(items.items, f) < 0) --i;
  }
}

template <class Invoke>
void walkListeners(const Dynamic& list, Invoke&& invoke) {
  if (!list.isArray()) return;
  // Held: a listener may replace the list it was found in.
  const auto items = list.arrayPtr();
  walkListenerItems(*items, invoke);
}

namespace detail {

// Calls every listener of `list` with `args`, whose last value is the list
// itself (and so keeps it alive), tracing a text error of one of them under
// `walker` and going on with the next.
inline void callEachListener(const Dynamic& list, Args args, const char* walker) {
  if (!list.isArray()) return;
  walkListenerItems(list.asArray(), [&](const Dynamic& f) {
    try {
      f.call(args);
    } catch (const Error& e) {
      if (!e.isText()) throw;
      trace(Dynamic(std::string(walker) + ": " + e.value().toString()));
    }
    // Checked however the call ended: a listener that removed itself and
    // then threw text must not make the walk skip the next one.
    return true;
  });
}

}  // namespace detail

// Calls every listener with `args` followed by the list itself. A text
// error of one listener is traced (under `walker`, the name the trace gives
// the walk) and the walk goes on with the next, so that one failing script
// does not silence the others; any other error passes to the caller.
inline void callListeners(const Dynamic& list, std::vector<Dynamic> args, const char* walker = "listeners") {
  args.push_back(list);
  detail::callEachListener(args.back(), args, walker);
}

// The same for the few values a call site names: they are kept on the
// stack, and a list that is null or empty costs one test. The lists run on
// every step for every actor, most of them empty.
inline void callListeners(const Dynamic& list, std::initializer_list<Dynamic> values,
                          const char* walker = "listeners") {
  if (!list.isArray() || list.asArray().items.empty()) return;
  constexpr size_t MAX_VALUES = 5;
  if (values.size() > MAX_VALUES) return callListeners(list, std::vector<Dynamic>(values), walker);
  std::array<Dynamic, MAX_VALUES + 1> args;
  std::copy(values.begin(), values.end(), args.begin());
  args[values.size()] = list;
  detail::callEachListener(args[values.size()], Args(args.data(), values.size() + 1), walker);
}

}  // namespace runtime
