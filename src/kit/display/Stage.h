// Stage: the root of a window's display tree. It holds the window's size
// and background colour, the alignment and scaling settings, the display
// state (normal or full screen), and broadcasts the per-frame "enterFrame"
// event to every display object on it.
//
// Depends on: DisplayObject, Event. Does not: own the window (the window owns
// its stage) or draw.
#pragma once

#include <cstdint>
#include <memory>

#include "kit/display/BitmapData.h"
#include "kit/display/DisplayObject.h"

namespace kit {

class Window;

class Stage : public DisplayObjectContainer {
  HELIX_CLASS(Stage)
 public:
  // Alignment and scaling values, as the display kit numbers them.
  static constexpr int ALIGN_TOP_LEFT = 6;
  static constexpr int SCALE_NO_SCALE = 2;
  // Display states.
  static constexpr int FULL_SCREEN = 0;
  static constexpr int FULL_SCREEN_INTERACTIVE = 1;
  static constexpr int NORMAL = 2;

  static std::shared_ptr<Stage> create(int width, int height, Window* window = nullptr);

  int stageWidth = 0, stageHeight = 0;
  int32_t color = 0;
  int align = 0;
  int scaleMode = 0;

  // A fixed logical size the stage is drawn at; 0 by 0 (the start) means the
  // stage takes the size of the window.
  int logicalWidth = 0, logicalHeight = 0;
  void setLogicalSize(int width, int height) {
    logicalWidth = width;
    logicalHeight = height;
  }

  int displayState() const { return displayState_; }
  // Switches the window to or from full screen.
  void setDisplayState(int state);
  // The display's size in device pixels (the stage size without a window).
  int fullScreenWidth() const;
  int fullScreenHeight() const;
  // The window showing this stage, or null once that window is gone (the
  // stage can outlive it: the engine keeps it until its own reset).
  Window* window() const { return window_; }
  // The window's destructor calls it.
  void windowDestroyed() { window_ = nullptr; }

  // The window changed size: stores it and dispatches "resize".
  void resize(int width, int height);
  // Dispatches "enterFrame" to the stage and to every object on it.
  void broadcastEnterFrame();

  // What the stage shows, stageWidth by stageHeight, opaque: drawn by the
  // window's renderer into an off-screen target and read back when there is
  // a GL context, else by the software compositor. Null for a 0-size stage.
  BitmapDataPtr snapshot();

 private:
  Window* window_ = nullptr;
  int displayState_ = NORMAL;
};
using StagePtr = std::shared_ptr<Stage>;

}  // namespace kit
