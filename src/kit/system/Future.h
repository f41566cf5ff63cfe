// Future: a value that arrives later, always on the main thread. A future is
// pending until it completes with a value or fails with an error; listeners
// added before hear it then, listeners added after hear it at once. `later`
// queues work that the application runs at its next frame (`pump`), so the
// caller gets its future back at once and its listeners never run inside
// the call that asked.
//
// Depends on: runtime. Does not: run anything on another thread.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace kit {

class Future;
using FuturePtr = std::shared_ptr<Future>;

class Future : public runtime::Object {
  HELIX_CLASS(Future)
 public:
  // Already complete, or already failed.
  static FuturePtr withValue(const runtime::Dynamic& value);
  static FuturePtr withError(const runtime::Dynamic& error);
  // Completes at the next `pump` with what `work` gives; a text or runtime
  // error it throws fails the future with that error's value.
  static FuturePtr later(std::function<runtime::Dynamic()> work);
  // Runs the work queued before this call, in order. The application calls
  // it once a frame; work queued meanwhile waits for the next call.
  static void pump();
  // Whether work waits for a pump.
  static bool hasQueuedWork();

  bool isComplete = false;
  bool isError = false;
  runtime::Dynamic value;
  runtime::Dynamic error;

  // Each returns this future. A listener that throws is traced; the others
  // still hear the future.
  FuturePtr onComplete(const runtime::Dynamic& listener);
  FuturePtr onError(const runtime::Dynamic& listener);
  // A future of what `next` gives for this one's value: a value, or a
  // future that is followed. An error passes on without calling `next`.
  FuturePtr then(const runtime::Dynamic& next);

  // Settle a pending future; a settled one ignores both.
  void complete(const runtime::Dynamic& result);
  void fail(const runtime::Dynamic& reason);

 private:
  std::vector<runtime::Dynamic> completeListeners_, errorListeners_;
};

}  // namespace kit
