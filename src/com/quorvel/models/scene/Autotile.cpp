/*
 * Registers the neighbour flags by name as static properties with a getter and no setter, so
 * scripts can read them but not change them.
 */
#include "com/quorvel/models/scene/Autotile.h"

#include "runtime/ClassBuilder.h"

namespace quorvel::models::scene {

HELIX_DEFINE_CLASS(Autotile, "com.quorvel.models.scene.Autotile", runtime::Object) {
  // The flags are distinct powers of two, so a sum stays readable: 33 is CORNER_TL (1) with SIDE_T
  // (32).
  c.staticProperty("NO_AUTOTILE_DATA", [] { return Autotile::NO_AUTOTILE_DATA; })
      .staticProperty("CORNER_TL", [] { return Autotile::CORNER_TL; })
      .staticProperty("CORNER_TR", [] { return Autotile::CORNER_TR; })
      .staticProperty("CORNER_BR", [] { return Autotile::CORNER_BR; })
      .staticProperty("CORNER_BL", [] { return Autotile::CORNER_BL; })
      .staticProperty("SIDE_L", [] { return Autotile::SIDE_L; })
      .staticProperty("SIDE_T", [] { return Autotile::SIDE_T; })
      .staticProperty("SIDE_R", [] { return Autotile::SIDE_R; })
      .staticProperty("SIDE_B", [] { return Autotile::SIDE_B; });
}

}  // namespace quorvel::models::scene
