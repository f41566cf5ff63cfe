// TextCardScene: a still screen of text between the title and the levels,
// with the values of its own row (ScreenValues.h). `init` places the
// scene's actors and registers a drawing listener that draws the lines
// every frame (then grows or shows actors where the row says), and one
// key-state listener per route: a press leaves for the route's scene.
//
// Each screen is a class of its own name (SceneEvents_<scene>) over this
// shape (CardScreens.h); its listeners hold it weakly.
//
// Depends on: the game script bases, the declaration form, the table of
// screens. Does not: know any one screen's values.
#pragma once

#include <cstdint>

#include "com/quorvel/api/GameScripts.h"
#include "com/quorvel/behavior/ScriptBuilder.h"
#include "scripts/screens/ScreenValues.h"

namespace scripts::screens {

class TextCardScene : public quorvel::api::GameSceneScript {
 public:
  void init() override;
  const CardValues& card() const { return card_; }

 protected:
  explicit TextCardScene(int32_t scene) : card_(cardValues(scene)) {}

 private:
  void draw(quorvel::graphics::G& g);

  const CardValues& card_;
};

}  // namespace scripts::screens
