// Joystick: an on-screen joystick for touch screens — a round base image
// and a knob that follows the holding touch within a limit, reporting a
// distance (0 to 1) and a direction in degrees. The class-wide operations
// manage every joystick by an integer id and are reachable by name. It
// feeds nothing into the controls; scripts poll it. The game makes none.
//
// Two kinds: a fixed-centre joystick (`fixedCenter`) is grabbed by a press
// inside its base; a show-where-pressed one (`showWherePressed`) jumps to a
// press inside its touch region. Positions that scripts pass are game units
// (times the asset scale); touches arrive in stage pixels.
//
// Depends on: the kit's display list, events and assets, the settings, the
// screen metrics of the input's host (InputHost), and `host` (the stage and
// the engine's root, which Input sets when it is enabled). Does not:
// include the engine.
#pragma once

#include <memory>
#include <string>

#include "kit/display/Bitmap.h"
#include "kit/display/Stage.h"
#include "kit/geom/Point.h"
#include "runtime/Dynamic.h"

namespace kit {
class MouseEvent;
class TouchEvent;
}  // namespace kit

namespace quorvel::input {

// Where joysticks listen and draw; held weakly, the engine owns both.
struct JoystickHost {
  std::weak_ptr<kit::Stage> stage;
  std::weak_ptr<kit::DisplayObjectContainer> root;
};

struct JoystickStatics {
  runtime::Dynamic joystickMap;  // id -> Joystick; made by the first start
  int fixedCenter = 0;
  int showWherePressed = 1;
  int viewOffsetX = 0, viewOffsetY = 0;
  bool initialized = false;
};

class Joystick : public kit::Sprite {
  HELIX_CLASS(Joystick)
 public:
  using Host = JoystickHost;
  using Statics = JoystickStatics;
  static inline Host host{};
  static inline Statics s{};

  kit::PointPtr center = std::make_shared<kit::Point>();
  double outerRadius = 0, innerRadius = 0;
  runtime::Dynamic joystickBounds;  // a Rectangle, or null
  double boundsX = 0, boundsY = 0, boundsWidth = 0, boundsHeight = 0;
  int joystickTouchID = -1;
  int ID = 0;
  double joystickDistance = 0, joystickDirection = 0, joystickDefaultDirection = 0;
  int joystickType = 0;
  bool hideWhenReleased = false;
  kit::BitmapPtr outerImage, innerImage;
  double outerAlphaWhenReleased = 1, outerAlphaWhenPressed = 1, innerAlphaWhenReleased = 1, innerAlphaWhenPressed = 1;
  bool isPressed = false;

  void start();
  void stop();
  // Shows `image` as the base (outer) or the knob in the place of the one it
  // replaces, at the centre, with the alpha and visibility of the present
  // state; not shown while the replaced one was not.
  void replaceImage(bool outer, const kit::BitmapPtr& image);
  void onBegin(double x, double y, int id);
  void onMove(double x, double y, int id);
  void onEnd(double x, double y, int id);
  // The stage's handlers: a touch passes its stage position and touch
  // point, a mouse event its stage position and touch 0. Null does nothing.
  void onTouchBegin(const std::shared_ptr<kit::TouchEvent>& event);
  void onTouchMove(const std::shared_ptr<kit::TouchEvent>& event);
  void onTouchEnd(const std::shared_ptr<kit::TouchEvent>& event);
  void onMouseDown(const std::shared_ptr<kit::MouseEvent>& event);
  void onMouseMove(const std::shared_ptr<kit::MouseEvent>& event);
  void onMouseUp(const std::shared_ptr<kit::MouseEvent>& event);

  // ---- by id
  static void addJoystick(int id, double x, double y, int type = 0, double regionX = 0, double regionY = 0,
                          double regionWidth = 0, double regionHeight = 0, bool hideWhenReleased = false);
  static void removeJoystick(int id);
  static void setJoystickImage(int id, bool outer, const std::string& name);
  static void setJoystickAlpha(int id, bool outer = true, double alpha = 1, bool released = true);
  static void setJoystickCenter(int id, double x, double y);
  static double getJoystickCenter(int id, bool xAxis = true);
  static void setJoystickRadius(int id, bool outer, double radius);
  static double getJoystickRadius(int id, bool inner = true);
  static double getJoystickDisDir(int id, bool distance = true);
  static void setDefaultDirection(int id, double direction);
  static bool isJoystickPressed(int id);
  static void alwaysHideRJ(int id);
  static void setTouchRegionForRJ(int id, double x = 0, double y = 0, double width = 0, double height = 0);
  static double getTouchRegionPropertyForRJ(int id, int property);
  static std::shared_ptr<Joystick> get(int id);
  static void resetStatics();
  // The image file for an asset scale.
  static std::string imagePath(const std::string& name, double scale);

 private:
  void place(const kit::BitmapPtr& image, double cx, double cy);
  void setImagesVisible(bool visible);
  void setAlphas(bool pressed);
  void setRegion(double x, double y, double width, double height);
  runtime::Dynamic begin_, move_, end_;
  bool listensToTouch_ = false;
  std::weak_ptr<kit::Stage> listened_;
};
using JoystickPtr = std::shared_ptr<Joystick>;

}  // namespace quorvel::input
