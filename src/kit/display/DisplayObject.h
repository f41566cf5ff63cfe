// DisplayObject and DisplayObjectContainer: the retained display tree.
//
// Each object has a position, scale, rotation (degrees), alpha, visibility,
// name, colour transform and parent; a container holds children in drawing
// order (index 0 at the back). Adding an object to a tree that reaches the
// stage dispatches "addedToStage" to it and to every descendant; removing it
// dispatches "removedFromStage". Bubbling events travel up the parents.
//
// Depends on: runtime, geometry, events. Does not: draw (the renderer does)
// and needs no GL context.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kit/display/BlendMode.h"
#include "kit/events/EventDispatcher.h"
#include "kit/geom/ColorTransform.h"
#include "kit/geom/Matrix.h"
#include "kit/geom/Point.h"

namespace kit {

class ColorMatrixFilter;
class DisplayObjectContainer;
class Stage;

class DisplayObject : public EventDispatcher {
  HELIX_CLASS(DisplayObject)
 public:
  DisplayObject();

  double x = 0, y = 0;
  double scaleX = 1, scaleY = 1;
  double rotation = 0;  // degrees, clockwise
  double alpha = 1;
  bool visible = true;
  std::string name;
  bool mouseEnabled = true;
  ColorTransform colorTransform;
  // How this object's pixels combine with what lies beneath; a Normal child
  // takes its container's mode. Layer makes the subtree one group first.
  BlendMode blendMode = BlendMode::Normal;
  // Colour-matrix filters applied, in order, to what this object draws.
  std::vector<std::shared_ptr<ColorMatrixFilter>> filters;
  // Kept for scripts that set it; drawing is the same either way (the
  // renderer redraws only what changed on its own).
  bool cacheAsBitmap = false;
  // The part of this object's own space that is shown, or null for all of
  // it: its content at (x, y) is drawn at the object's origin, and only
  // width by height of it is drawn.
  std::shared_ptr<Rectangle> scrollRect;

  DisplayObjectContainer* parent() const { return parent_; }
  std::shared_ptr<DisplayObjectContainer> parentPtr() const;
  // The stage this object is shown on, or null when it is not on one.
  Stage* stage() const { return stage_; }

  // The transform from this object's space to its parent's.
  Matrix matrix() const;
  // Sets position, scale and rotation from a matrix.
  void setMatrix(const Matrix& m);
  // The transform from this object's space to the stage's (or the root's).
  Matrix concatenatedMatrix() const;

  // Bounds of the content in this object's own space (empty when nothing).
  virtual Rectangle localBounds() const { return Rectangle(); }
  // Bounds in the space of `target` (null: the parent's space).
  Rectangle getBounds(const DisplayObject* target) const;
  double width() const;
  double height() const;
  void setWidth(double w);
  void setHeight(double h);

  Point localToGlobal(const Point& p) const;
  Point globalToLocal(const Point& p) const;

  bool dispatchEvent(const EventPtr& event) override;

 protected:
  friend class DisplayObjectContainer;
  // Joins or leaves a stage, with the stage events, for this subtree.
  virtual void setStage(Stage* stage);

 private:
  DisplayObjectContainer* parent_ = nullptr;
  Stage* stage_ = nullptr;
};
using DisplayObjectPtr = std::shared_ptr<DisplayObject>;

class DisplayObjectContainer : public DisplayObject {
  HELIX_CLASS(DisplayObjectContainer)
 public:
  bool mouseChildren = true;

  // Adding a child that already has a parent moves it here.
  DisplayObjectPtr addChild(const DisplayObjectPtr& child);
  // "Index Out Of Range" for an index outside 0..numChildren.
  DisplayObjectPtr addChildAt(const DisplayObjectPtr& child, int index);
  // A text error when `child` is not a child of this container.
  DisplayObjectPtr removeChild(const DisplayObjectPtr& child);
  DisplayObjectPtr removeChildAt(int index);
  void removeChildren();
  DisplayObjectPtr getChildAt(int index) const;
  DisplayObjectPtr getChildByName(const std::string& name) const;
  int getChildIndex(const DisplayObjectPtr& child) const;
  void setChildIndex(const DisplayObjectPtr& child, int index);
  bool contains(const DisplayObjectPtr& child) const;
  int numChildren() const { return static_cast<int>(children_.size()); }
  const std::vector<DisplayObjectPtr>& children() const { return children_; }

  Rectangle localBounds() const override;

 protected:
  void setStage(Stage* stage) override;
  // The bounds of this container's own drawing (a sprite's graphics).
  virtual Rectangle ownBounds() const { return Rectangle(); }

 private:
  std::vector<DisplayObjectPtr> children_;
};
using DisplayObjectContainerPtr = std::shared_ptr<DisplayObjectContainer>;

}  // namespace kit
