/*
 * Declares two attributes, tying the names used from outside to the fields that hold the lists.
 */
#include "scripts/behaviours/UrlLists.h"

namespace scripts::behaviours {

HELIX_DEFINE_SCRIPT(Design_176_176_OpenURLModified, quorvel::api::GameSceneScript) {
  c.attribute("Button Actor Type List", &Design_176_176_OpenURLModified::_ButtonActorTypeList)
      .attribute("URL List", &Design_176_176_OpenURLModified::_URLList);
}

}  // namespace scripts::behaviours
