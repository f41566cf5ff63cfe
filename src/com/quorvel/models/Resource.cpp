/*
 * Keeps a resource's identity text, reloads it by releasing and loading again through the virtual
 * operations, and asks the game model whether its atlas is active.
 */
#include "com/quorvel/models/Resource.h"

#include "com/quorvel/models/GameModel.h"
#include "runtime/ClassBuilder.h"

namespace quorvel::models {

// The name parameter is moved from before sID is built, so sID reads the member, which is declared
// ahead of it; ID 7 named Hero gives 7,Hero.
Resource::Resource(int32_t ID, std::string name, int32_t atlasID)
    : ID(ID), atlasID(atlasID), name(std::move(name)), sID(std::to_string(ID) + "," + this->name) {}

void Resource::reloadGraphics(int32_t) {
  unloadGraphics();
  loadGraphics();
}

bool Resource::isAtlasActive() const {
  const auto& atlases = GameModel::get()->atlases;
  auto it = atlases.find(atlasID);
  return it != atlases.end() && it->second->active;
}

HELIX_DEFINE_CLASS(Resource, "com.quorvel.models.Resource", runtime::Object) {
  c.field("ID", &Resource::ID)
      .field("atlasID", &Resource::atlasID)
      .field("name", &Resource::name)
      .field("sID", &Resource::sID)
      .method("loadGraphics", &Resource::loadGraphics)
      .method("unloadGraphics", &Resource::unloadGraphics)
      .method("reloadGraphics", &Resource::reloadGraphics)
      .method("isAtlasActive", &Resource::isAtlasActive);
}

}  // namespace quorvel::models
