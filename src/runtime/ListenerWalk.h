// The walk every listener list of the engine follows: by index, with the
// length read again before each call, stepping back when the function just
// called removed itself, so that a removal never makes the walk skip the
// next listener and listeners added during the walk run in the same walk.
#pragma once

#include <algorithm>
#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/Dynamic.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace runtime {

// Whether `f`, found at `place` before it ran, is still in the list. Nearly
// always it still sits where it was, which one comparison shows; else the
// whole list is searched.
inline bool stillListed(const std::vector<Dynamic>& items, size_t place, const Dynamic& f) {
  if (place < items.size() && items[place].isSameFunction(f)) return true;
  return indexOf(items, f) >= 0;
}

// `invoke(listener)` calls one listener and returns whether it finished;
// one that failed (and was traced by the caller) is not checked for removal.
// `items` is the list's array, which the caller keeps alive for the walk.
template <class Invoke>
void walkListenerItems(const DynArray& items, Invoke&& invoke) {
  for (int i = 0; i < static_cast<int>(items.items.size()); ++i) {
    const Dynamic f = items.items[i];
    if (invoke(f) && !stillListed(items.items, static_cast<size_t>(i), f)) --i;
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
template <class Call>
[[gnu::always_inline]] inline void callTracingText(Call&& call, const char* walker) {
  try {
    call();
  } catch (const Error& e) {
    if (!e.isText()) throw;
    trace(Dynamic(std::string(walker) + ": " + e.value().toString()));
  }
}

// The walk of walkListenerItems. A listener is nearly always a function,
// which is held by its own pointer for the call rather than in a copied
// value: some walks run once per collision on every step. The removal
// check runs however the call ended: a listener that removed itself and
// then threw text must not make the walk skip the next one.
inline void callEachListener(const Dynamic& list, Args args, const char* walker) {
  const DynArray* items = list.arrayOrNull();
  if (!items) return;
  for (int i = 0; i < static_cast<int>(items->items.size()); ++i) {
    const size_t place = static_cast<size_t>(i);
    const FunctionPtr* held = items->items[place].functionOrNull();
    if (!held) {
      const Dynamic f = items->items[place];
      callTracingText([&] { f.call(args); }, walker);
      if (!stillListed(items->items, place, f)) --i;
      continue;
    }
    const FunctionPtr f = *held;
    callTracingText([&] { f->call ? f->call(args) : Dynamic(f).call(args); }, walker);
    if (!(place < items->items.size() && items->items[place].holdsFunction(f.get())) &&
        indexOf(items->items, Dynamic(f)) < 0)
      --i;
  }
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
namespace detail {

// The values and the list, in an array of exactly their number.
template <size_t N>
void callWithValues(const Dynamic& list, std::initializer_list<Dynamic> values, const char* walker) {
  std::array<Dynamic, N + 1> args;
  std::copy(values.begin(), values.end(), args.begin());
  args[N] = list;
  callEachListener(args[N], Args(args.data(), N + 1), walker);
}

}  // namespace detail

// The same with values made for this call only, built in place: a walk per
// collision on every step should not copy its record twice.
template <class... Values>
void callListenersWith(const Dynamic& list, const char* walker, Values&&... values) {
  const DynArray* items = list.arrayOrNull();
  if (!items || items->items.empty()) return;
  const std::array<Dynamic, sizeof...(Values) + 1> args{Dynamic(std::forward<Values>(values))..., list};
  detail::callEachListener(args.back(), Args(args.data(), args.size()), walker);
}

// The walks of a batch of calls that each hand one object to the same list
// (one collision record after another, for each actor on every step). The
// list is copied into the arguments once for the batch, not once per call,
// while the owner still holds that same list; the object is lent to the
// call (moved into the arguments and back), not copied. A list the owner
// has let go of is let go of here right after the call, so everything
// lives exactly as long as with callListenersWith.
class ListenerBatch {
 public:
  explicit ListenerBatch(const char* walker) : walker_(walker) {}

  // As callListenersWith(list, walker, object); `object` is as it was
  // afterwards, however the call ended.
  template <class T>
  void lend(const Dynamic& list, std::shared_ptr<T>& object) {
    const DynArray* items = list.arrayOrNull();
    if (!items || items->items.empty()) return;
    if (args_[1].arrayOrNull() != items) args_[1] = list;
    // The object's slot is null between calls, so it is built in place.
    std::construct_at(&args_[0], std::move(object));
    struct GiveBack {
      ListenerBatch& batch;
      const Dynamic& list;
      std::shared_ptr<T>& object;
      ~GiveBack() {
        // The arguments are const to the listeners, so the slot still holds
        // what was lent (null if the object was null).
        Dynamic& slot = batch.args_[0];
        if (const ObjectPtr* held = slot.objectOrNull())
          object = std::static_pointer_cast<T>(std::move(const_cast<ObjectPtr&>(*held)));
        std::destroy_at(&slot);
        std::construct_at(&slot);
        if (list.arrayOrNull() != batch.args_[1].arrayOrNull()) batch.args_[1] = Dynamic();
      }
    } giveBack{*this, list, object};
    detail::callEachListener(args_[1], Args(args_.data(), args_.size()), walker_);
  }

 private:
  const char* walker_;
  std::array<Dynamic, 2> args_;
};

inline void callListeners(const Dynamic& list, std::initializer_list<Dynamic> values,
                          const char* walker = "listeners") {
  const DynArray* items = list.arrayOrNull();
  if (!items || items->items.empty()) return;
  switch (values.size()) {
    case 0: return detail::callWithValues<0>(list, values, walker);
    case 1: return detail::callWithValues<1>(list, values, walker);
    case 2: return detail::callWithValues<2>(list, values, walker);
    case 3: return detail::callWithValues<3>(list, values, walker);
    case 4: return detail::callWithValues<4>(list, values, walker);
    case 5: return detail::callWithValues<5>(list, values, walker);
    default: return callListeners(list, std::vector<Dynamic>(values), walker);
  }
}

}  // namespace runtime
