/*
 * Moves game data between runtime values and the kit's shared objects. Single values pass through
 * the cloner in both directions, while saveMap, loadMap and copyMap assign entries one by one
 * without it. saveMap opens and fills a shared object, then hands it to flushSharedObject, which
 * writes it and tells the completion. saveToSharedObject does not flush, so writing to disk takes
 * a separate call.
 */
#include "com/quorvel/utils/SavedData.h"

#include <exception>

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::utils::saved {

namespace {

void report(const runtime::Dynamic& onComplete, bool success) {
  if (!onComplete.isNull()) onComplete(success);
}

void traceFlushFailure(const std::string& reason) { runtime::trace("Error: Failed to flush save file: " + reason); }

}  // namespace

const kit::Cloner& cloner() {
  static const kit::Cloner instance;
  return instance;
}

HELIX_DEFINE_CLASS(ClonerObject, "com.quorvel.utils.Cloner", runtime::Object) {
  c.method("clone", &ClonerObject::clone);
}

std::shared_ptr<ClonerObject> clonerObject() {
  static const auto instance = std::make_shared<ClonerObject>();
  return instance;
}

// The value is cloned before it is stored, so later changes to the caller's containers do not
// alter what will be saved.
void saveToSharedObject(const std::shared_ptr<kit::SharedObject>& so, const std::string& key,
                        const runtime::Dynamic& value) {
  runtime::checked(so);
  so->data.set(key, cloner().clone(value));
}

runtime::Dynamic loadFromSharedObject(const std::shared_ptr<kit::SharedObject>& so, const std::string& key) {
  runtime::checked(so);
  return cloner().clone(so->data.get(key));
}

void flushSharedObject(const std::shared_ptr<kit::SharedObject>& so, const runtime::Dynamic& onComplete) {
  runtime::checked(so);
  int status;
  // Only the flush is guarded. With the completion inside, an error of its own would be traced as
  // a flush failure and it would be called again with false.
  try {
    status = so->flush();
  } catch (const std::exception& e) {
    traceFlushFailure(e.what());
    report(onComplete, false);
    return;
  }
  // Writes finish before flush returns, so a flush is never left pending.
  report(onComplete, status == kit::SharedObject::FLUSHED);
}

void saveMap(const runtime::Dynamic& map, const std::string& name, const runtime::Dynamic& onComplete) {
  std::shared_ptr<kit::SharedObject> so;
  try {
    // Nothing is cleared first, so fields stored earlier under keys the map lacks stay in the
    // file.
    so = kit::SharedObject::getLocal(name);
    for (const auto& [key, value] : map.asStringMap().items) so->data.set(key, value);
  } catch (const std::exception& e) {
    traceFlushFailure(e.what());
    report(onComplete, false);
    return;
  }
  flushSharedObject(so, onComplete);
}

void loadMap(const runtime::Dynamic& map, const std::string& name, const runtime::Dynamic& onComplete) {
  // The completion is called outside the guard: what it throws is its own.
  bool loaded = false;
  try {
    std::shared_ptr<kit::SharedObject> so = kit::SharedObject::getLocal(name);
    // The reason was traced when the object was read.
    if (!so->loadFailed()) {
      auto& target = map.asStringMap().items;
      // Loading merges: a map {a:1, b:2} given stored fields {b:3} ends as {a:1, b:3}.
      for (const auto& [key, value] : so->data.asStringMap().items) target[key] = value;
      loaded = true;
    }
  } catch (const std::exception& e) {
    runtime::trace(std::string("Error: Failed to load save file: ") + e.what());
  }
  report(onComplete, loaded);
}

// Only the top level is new; use clone for a copy whose nested containers are separate too.
runtime::Dynamic copyMap(const runtime::Dynamic& map) {
  auto copy = runtime::Dynamic::stringMap();
  for (const auto& [key, value] : map.asStringMap().items) copy.asStringMap().items[key] = value;
  return copy;
}

runtime::Dynamic clone(const runtime::Dynamic& value) { return cloner().clone(value); }

void convertLegacySharedObject(const std::string&, int) {}

}  // namespace quorvel::utils::saved
