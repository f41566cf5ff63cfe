/*
 * Keeps the pooled record views tied to a single reader, and finds one for scripts by its record
 * type's name.
 */
#include "com/quorvel/io/DataReaderPool.h"

#include "runtime/ClassBuilder.h"
#include "vrk/core/VrkObject.h"
#include "vrk/core/VrkType.h"

namespace quorvel::io {

HELIX_DEFINE_CLASS(DataReaderPool, "com.quorvel.io.DataReaderPool", runtime::Object) {
  c.constructor<>().method("getView", &DataReaderPool::getView).method("size", &DataReaderPool::size);
}

::vrk::io::VrkDynamicHelper::Pool& DataReaderPool::viewsOn(const std::shared_ptr<::vrk::io::VrkReader>& reader) {
  if (reader != reader_) {
    // Dropped before the old reader is let go, since the pool may hold the last reference to it.
    views_.clear();
    reader_ = reader;
  }
  return views_;
}

runtime::Dynamic DataReaderPool::getView(const std::string& typeName) const {
  for (const auto& [type, view] : views_)
    if (type && type->getName() == typeName) return runtime::Dynamic(view);
  return {};
}

}  // namespace quorvel::io
