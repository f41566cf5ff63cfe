// Saving and loading game data through the kit's shared objects: single
// values with deep copies, whole maps, and flushes whose outcome reaches a
// completion function (one boolean: true for success).
//
// These are the saved-data operations of the engine's static utilities;
// `Utils` exposes them under the same names.
//
// Depends on: kit::SharedObject, kit::Cloner.
#pragma once

#include <memory>
#include <string>

#include "kit/Cloner.h"
#include "kit/SharedObject.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace quorvel::utils::saved {

// The one cloner of the utilities; it lives for the whole run.
const kit::Cloner& cloner();

// The cloner as scripts reach it (Utils.cloner): its `clone` is the deep
// copy of `cloner()`.
class ClonerObject : public runtime::Object {
  HELIX_CLASS(ClonerObject)
 public:
  runtime::Dynamic clone(const runtime::Dynamic& value) const { return cloner().clone(value); }
};
// The one instance, made on first use.
std::shared_ptr<ClonerObject> clonerObject();

void saveToSharedObject(const std::shared_ptr<kit::SharedObject>& so, const std::string& key,
                        const runtime::Dynamic& value);
runtime::Dynamic loadFromSharedObject(const std::shared_ptr<kit::SharedObject>& so, const std::string& key);
// Writes the shared object. A write that fails traces "Error: Failed to flush
// save file: " with the reason and reports false; a written one reports true.
void flushSharedObject(const std::shared_ptr<kit::SharedObject>& so, const runtime::Dynamic& onComplete);
// Every failure, the flush's or the name's, is traced as a flush failure
// and reports false; none passes out as an error.
void saveMap(const runtime::Dynamic& map, const std::string& name, const runtime::Dynamic& onComplete);
// Copies every stored field into the map and reports true; a file that could
// not be read (or a refused name, or anything else that fails) reports false,
// with a trace, and copies nothing. No failure passes out as an error.
void loadMap(const runtime::Dynamic& map, const std::string& name, const runtime::Dynamic& onComplete);
runtime::Dynamic copyMap(const runtime::Dynamic& map);
runtime::Dynamic clone(const runtime::Dynamic& value);
// Kept for scripts that call it; there is no older save format to convert.
void convertLegacySharedObject(const std::string& name, int version);

}  // namespace quorvel::utils::saved
