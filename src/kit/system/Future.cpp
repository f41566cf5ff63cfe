/*
 * Implements values that arrive later and the queue of work that produces them. later puts work in
 * a shared queue, pump runs it and settles its future, and settling tells the listeners waiting on
 * that side. then builds chains out of the same listeners, so a result travels down a chain within
 * the call that settles its first future. A future settles once, and the queue has no lock, so
 * everything belongs on one thread.
 */
#include "kit/system/Future.h"

#include <deque>
#include <utility>

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace kit {

using runtime::Dynamic;

namespace {

struct Queued {
  FuturePtr future;
  std::function<Dynamic()> work;
};

std::deque<Queued>& queue() {
  static std::deque<Queued> waiting;
  return waiting;
}

// Catching inside the loop keeps one failing listener from silencing those after it, and from
// throwing into whoever settled the future.
void tell(const std::vector<Dynamic>& listeners, const Dynamic& what) {
  for (const Dynamic& listener : listeners) {
    try {
      listener(what);
    } catch (const runtime::Error& e) {
      runtime::trace("Error in a future's listener: " + e.value().toString());
    }
  }
}

}  // namespace

HELIX_DEFINE_CLASS(Future, "kit.system.Future", runtime::Object) {
  c.constructor<>()
      .readOnly("isComplete", &Future::isComplete)
      .readOnly("isError", &Future::isError)
      .readOnly("value", &Future::value)
      .readOnly("error", &Future::error)
      .method("onComplete", &Future::onComplete)
      .method("onError", &Future::onError)
      .method("then", &Future::then)
      .staticMethod("withValue", &Future::withValue)
      .staticMethod("withError", &Future::withError);
}

FuturePtr Future::withValue(const Dynamic& value) {
  auto f = std::make_shared<Future>();
  f->complete(value);
  return f;
}

FuturePtr Future::withError(const Dynamic& error) {
  auto f = std::make_shared<Future>();
  f->fail(error);
  return f;
}

FuturePtr Future::later(std::function<Dynamic()> work) {
  auto f = std::make_shared<Future>();
  queue().push_back({f, std::move(work)});
  return f;
}

void Future::pump() {
  // Only what waits now: work that queues more cannot keep the frame here.
  std::deque<Queued> now;
  // The shared queue is empty from here on, so hasQueuedWork reports only work added while this
  // batch runs.
  now.swap(queue());
  for (Queued& item : now) {
    Dynamic result;
    try {
      result = item.work();
    } catch (const runtime::Error& e) {
      // An error from the work settles its own future and the batch goes on with the next item.
      item.future->fail(e.value());
      continue;
    }
    item.future->complete(result);
  }
}

bool Future::hasQueuedWork() { return !queue().empty(); }

// On a future that has failed the listener is dropped, since it could never be called.
FuturePtr Future::onComplete(const Dynamic& listener) {
  if (isComplete)
    tell({listener}, value);
  else if (!isError)
    completeListeners_.push_back(listener);
  return self<Future>();
}

FuturePtr Future::onError(const Dynamic& listener) {
  if (isError)
    tell({listener}, error);
  else if (!isComplete)
    errorListeners_.push_back(listener);
  return self<Future>();
}

FuturePtr Future::then(const Dynamic& next) {
  // Held by this future's listeners: a chain nobody keeps still settles
  // and tells its own listeners.
  auto chained = std::make_shared<Future>();
  onComplete(Dynamic::function([target = chained, next](runtime::Args args) {
    Dynamic given;
    try {
      // An error thrown here has to be caught here: tell would only trace it, and the chained
      // future would stay pending for good.
      given = next(args.empty() ? Dynamic() : args[0]);
    } catch (const runtime::Error& e) {
      target->fail(e.value());
      return Dynamic();
    }
    // Only a Future is followed, and only one level deep: if next gives a future that completes
    // with 5, the chained one completes with 5. Any other result is the value itself.
    auto followed = given.isObject() ? std::dynamic_pointer_cast<Future>(given.asObject()) : nullptr;
    if (!followed) {
      target->complete(given);
      return Dynamic();
    }
    followed->onComplete(Dynamic::function([target](runtime::Args a) {
      target->complete(a.empty() ? Dynamic() : a[0]);
      return Dynamic();
    }));
    followed->onError(Dynamic::function([target](runtime::Args a) {
      target->fail(a.empty() ? Dynamic() : a[0]);
      return Dynamic();
    }));
    return Dynamic();
  }));
  // Only one of the two listeners on this future ever runs, as settling discards those of the
  // other side.
  onError(Dynamic::function([target = chained](runtime::Args args) {
    target->fail(args.empty() ? Dynamic() : args[0]);
    return Dynamic();
  }));
  return chained;
}

void Future::complete(const Dynamic& result) {
  if (isComplete || isError) return;
  // State is set before anyone is told, so a listener that calls onComplete again is answered at
  // once instead of joining a list that is no longer used.
  isComplete = true;
  value = result;
  errorListeners_.clear();
  // The list is moved out first, so calls back into this future cannot change it during the loop,
  // and whatever the listeners hold is released afterwards.
  tell(std::exchange(completeListeners_, {}), value);
}

void Future::fail(const Dynamic& reason) {
  if (isComplete || isError) return;
  isError = true;
  error = reason;
  completeListeners_.clear();
  tell(std::exchange(errorListeners_, {}), error);
}

}  // namespace kit
