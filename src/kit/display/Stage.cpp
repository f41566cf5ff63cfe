/*
 * Keeps the stage's size and display state in step with an optional window, sends the per-frame
 * event through the display tree, and renders that tree to an image. The window pointer is
 * borrowed and may be null, so the code tests it before each use and otherwise falls back to the
 * stage's own values or to drawing on the CPU.
 */
#include "kit/display/Stage.h"

#include <functional>

#include "kit/app/Window.h"
#include "kit/gl/GLTexture.h"
#include "kit/gl/Renderer.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace kit {

HELIX_DEFINE_CLASS(Stage, "kit.display.Stage", DisplayObjectContainer) {
  c.field("stageWidth", &Stage::stageWidth)
      .field("stageHeight", &Stage::stageHeight)
      .field("color", &Stage::color)
      .field("align", &Stage::align)
      .field("scaleMode", &Stage::scaleMode)
      .field("logicalWidth", &Stage::logicalWidth)
      .field("logicalHeight", &Stage::logicalHeight)
      .property(
          "displayState", [](Stage& s) { return s.displayState(); },
          [](Stage& s, const runtime::Dynamic& v) { s.setDisplayState(v.toInt()); })
      .property(
          "fullScreenWidth", [](Stage& s) { return s.fullScreenWidth(); },
          [](Stage&, const runtime::Dynamic&) { runtime::throwText("Field fullScreenWidth is read-only"); })
      .property(
          "fullScreenHeight", [](Stage& s) { return s.fullScreenHeight(); },
          [](Stage&, const runtime::Dynamic&) { runtime::throwText("Field fullScreenHeight is read-only"); });
}

std::shared_ptr<Stage> Stage::create(int width, int height, Window* window) {
  auto stage = std::make_shared<Stage>();
  stage->stageWidth = width;
  stage->stageHeight = height;
  stage->window_ = window;
  // The stage counts as being on itself. The raw pointer is passed, so the stage doesn't hold a
  // reference that would keep itself alive.
  stage->setStage(stage.get());
  return stage;
}

void Stage::setDisplayState(int state) {
  displayState_ = state;
  // Both full-screen states, 0 and 1, turn full screen on; 2 turns it off. Without a window the
  // state is just stored.
  if (window_) window_->setFullscreen(state != NORMAL);
}

int Stage::fullScreenWidth() const { return window_ ? window_->displayWidth() : stageWidth; }
int Stage::fullScreenHeight() const { return window_ ? window_->displayHeight() : stageHeight; }

void Stage::resize(int width, int height) {
  stageWidth = width;
  stageHeight = height;
  // Dispatched after both fields are written, so "resize" listeners read the new size.
  dispatchEvent(std::make_shared<Event>(Event::RESIZE));
}

void Stage::broadcastEnterFrame() {
  // Collected first: listeners may change the tree while the event runs.
  std::vector<DisplayObjectPtr> targets;
  // A std::function, because the lambda has to call itself by name. A parent is collected before
  // its children.
  std::function<void(const DisplayObjectPtr&)> collect = [&](const DisplayObjectPtr& o) {
    if (o->hasEventListener(Event::ENTER_FRAME)) targets.push_back(o);
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(o.get()))
      for (const auto& child : container->children()) collect(child);
  };
  collect(self<Stage>());
  // Each target gets a fresh event, so stop flags set by one object's listener don't reach the
  // next. The shared pointers keep an object alive even if an earlier listener removes it from the
  // tree.
  for (const auto& o : targets) o->dispatchEvent(std::make_shared<Event>(Event::ENTER_FRAME));
}

BitmapDataPtr Stage::snapshot() {
  if (stageWidth <= 0 || stageHeight <= 0) return nullptr;
  // Forces the alpha byte to full: colour 0x336699 becomes 0xFF336699.
  const uint32_t background = 0xFF000000u | static_cast<uint32_t>(color);
  if (window_ && GLTexture::contextAlive() && GLTexture::fits(stageWidth, stageHeight))
    return window_->renderer().renderToImage(*this, stageWidth, stageHeight, background);
  auto image = std::make_shared<BitmapData>(stageWidth, stageHeight, false, background);
  image->draw(*this);
  return image;
}

}  // namespace kit
