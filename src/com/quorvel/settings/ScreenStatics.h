// ScreenStatics: the screen a frame is laid out for, as one value — the
// camera, the logical screen and scene sizes, the root sprite's scale and
// offset, the scene's tile size and the off-screen tolerance. The engine
// keeps the live one and hands it to what it draws and moves; below the
// engine nothing reads the engine for it.
//
// A blank value (all zero) is a screen before any scene: what models see
// when no engine hands them one.
//
// Depends on: nothing. Does not: compute any of it (the engine does).
#pragma once

namespace quorvel::settings {

struct ScreenStatics {
  double cameraX = 0, cameraY = 0;  // screen pixels: scene pixels times SCALE
  double screenScaleX = 0, screenScaleY = 0;
  double unzoomedScaleX = 0, unzoomedScaleY = 0;
  int screenOffsetX = 0, screenOffsetY = 0;
  int screenWidth = 0, screenHeight = 0;  // the logical game size
  int screenWidthHalf = 0, screenHeightHalf = 0;
  int sceneWidth = 0, sceneHeight = 0;
  // The current scene's tile size in game pixels, read by the layers; C++
  // only, set by scene loading.
  int sceneTileWidth = 0, sceneTileHeight = 0;
  int paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;

  // The screen of a frame with no engine behind it.
  static const ScreenStatics& blank() {
    static const ScreenStatics none{};
    return none;
  }
};

// What a frame knows of the pointer, in screen pixels, and its button's
// state since the last fixed step. Blank: nowhere pressed, at the origin.
struct PointerState {
  double mouseX = 0, mouseY = 0;
  bool mouseDown = false, mouseUp = false, mousePressed = false, mouseReleased = false;
};

}  // namespace quorvel::settings
