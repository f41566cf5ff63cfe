#include "com/quorvel/models/Font.h"

#include "runtime/ClassBuilder.h"

namespace quorvel::models {

HELIX_DEFINE_CLASS(Font, "com.quorvel.models.Font", Resource) { c.field("isDefault", &Font::isDefault); }

}  // namespace quorvel::models
