// Transition: the base of the scene transitions, and the plain transition
// the engine uses when a switch names none. A transition is made for one
// scene switch; the engine starts it, asks it by name whether it is active
// or complete, lets it draw once per frame and finally deactivates it and
// cleans it up. A kind's `start` makes one shape on the transition layer
// and a completion tween whose end calls `stop`.
//
// What the kinds share lives here too: the screen size in device pixels,
// the display objects of the engine they draw over (TransitionStage, set by
// the engine when it builds its display tree, so that this package needs no
// engine header), the scene image and the completion tween.
//
// Depends on: kit (display list, bitmap data, tweens), the screen metrics.
// Does not: decide when it runs (the engine's scene switch does).
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "com/quorvel/settings/ScreenStatics.h"
#include "kit/display/Bitmap.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace quorvel::graphics::transitions {

// The engine's display objects that transitions draw over and into, and
// the screen they cover (the engine's own; null reads as a blank screen).
struct TransitionStage {
  std::weak_ptr<kit::Sprite> layer;      // the transition layer, above the scene and the HUD
  std::weak_ptr<kit::Shape> sceneColor;  // the scene's background colour
  std::weak_ptr<kit::Sprite> scene;      // the scene's layers
  const settings::ScreenStatics* screen = nullptr;
};

// The screen in device pixels, read when a kind needs it.
struct ScreenPixels {
  double width = 0, height = 0;     // W, H
  int intWidth = 0, intHeight = 0;  // iW, iH: truncated
  double centerX = 0, centerY = 0;
  // The stage's screen at the engine's scale.
  static ScreenPixels current();
};

class Transition : public runtime::Object {
  HELIX_CLASS(Transition)
 public:
  static inline const std::string IN = "in";
  static inline const std::string OUT = "out";
  static inline const std::string THROUGH = "through";

  static inline TransitionStage stage{};

  explicit Transition(double duration);

  double duration;
  runtime::Dynamic direction;  // the direction word as given; null when a kind has none
  bool active = false;
  bool complete = false;

  virtual void start() {}
  virtual void cleanup() {}
  virtual void draw(const runtime::Dynamic& graphics) { (void)graphics; }

  void stop() { complete = true; }
  void deactivate() { active = false; }
  void reset() { complete = false; }
  bool isActive() const { return active; }
  bool isComplete() const { return complete; }
  double getDuration() const { return duration; }

 protected:
  // Whether the direction word is exactly `word`.
  bool directionIs(const std::string& word) const { return direction.isString() && direction.asString() == word; }
  // Tweens `target`'s named properties to their end values over the
  // duration, linearly, and calls `stop` at the end.
  void tweenToEnd(const runtime::Dynamic& target,
                  std::initializer_list<std::pair<const char*, runtime::Dynamic>> properties);
  // Draws the scene's colour and then its layers into `image`, over what
  // it holds (on the GPU when the window's renderer can: the images of a
  // transition stay in their textures, where the screen draws them from).
  static void renderScene(kit::BitmapData& image);
  // Covers (0, 0, width, height) with the opaque colour.
  static void fillScreen(kit::Graphics& graphics, int32_t color, double width, double height);
  // Puts `shape` on top of the transition layer.
  static void addToLayer(const kit::ShapePtr& shape);
  // Takes `shape` off the transition layer (if it is still there) and
  // forgets it.
  static void removeFromLayer(kit::ShapePtr& shape);
  // A new image of the screen's size (iW x iH).
  static kit::BitmapDataPtr screenImage(const ScreenPixels& screen);
};

using TransitionPtr = std::shared_ptr<Transition>;

}  // namespace quorvel::graphics::transitions
