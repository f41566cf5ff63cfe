/*
 * Keeps the display tree: placement of each object, conversion between coordinate spaces, event
 * dispatch along the parents, and the child lists of containers. The parent link is a raw pointer
 * set and cleared by the container, while the child list holds the shared pointers, so both must
 * change together. Coordinates and bubbling events climb the parent links; stage changes go the
 * other way, from a container to its children. Adding and removing run listeners in the middle of
 * the work, and those listeners may change the tree again.
 */
#include "kit/display/DisplayObject.h"

#include <algorithm>
#include <cmath>

#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace kit {

using runtime::Dynamic;

namespace {

constexpr double DEGREES = 57.29577951308402;

// Gives the upright box around the four mapped corners, so a rotated rectangle grows or swaps
// sides: 10 by 20 turned by 90 degrees becomes 20 by 10. An empty rectangle gives a zero-size one
// at the matrix's translation, whatever its own x and y.
Rectangle transformRect(const Rectangle& r, const Matrix& m) {
  if (r.isEmpty()) return Rectangle(m.tx, m.ty, 0, 0);
  double xs[4], ys[4];
  m.apply(r.x, r.y, xs[0], ys[0]);
  m.apply(r.right(), r.y, xs[1], ys[1]);
  m.apply(r.x, r.bottom(), xs[2], ys[2]);
  m.apply(r.right(), r.bottom(), xs[3], ys[3]);
  const auto [minX, maxX] = std::minmax_element(xs, xs + 4);
  const auto [minY, maxY] = std::minmax_element(ys, ys + 4);
  return Rectangle(*minX, *minY, *maxX - *minX, *maxY - *minY);
}

}  // namespace

HELIX_DEFINE_CLASS(DisplayObject, "kit.display.DisplayObject", EventDispatcher) {
  // The blend mode reaches scripts as its integer code, and an unknown code is stored as Normal.
  // Writing width or height changes the scale, as no size is stored.
  c.field("x", &DisplayObject::x)
      .field("y", &DisplayObject::y)
      .field("scaleX", &DisplayObject::scaleX)
      .field("scaleY", &DisplayObject::scaleY)
      .field("rotation", &DisplayObject::rotation)
      .field("alpha", &DisplayObject::alpha)
      .field("visible", &DisplayObject::visible)
      .field("name", &DisplayObject::name)
      .field("mouseEnabled", &DisplayObject::mouseEnabled)
      .field("cacheAsBitmap", &DisplayObject::cacheAsBitmap)
      .field("scrollRect", &DisplayObject::scrollRect)
      .property(
          "blendMode", [](DisplayObject& d) { return static_cast<int>(d.blendMode); },
          [](DisplayObject& d, const Dynamic& v) { d.blendMode = blendModeFromCode(v.toInt()); })
      .property(
          "width", [](DisplayObject& d) { return d.width(); },
          [](DisplayObject& d, const Dynamic& v) { d.setWidth(v.toFloat()); })
      .property(
          "height", [](DisplayObject& d) { return d.height(); },
          [](DisplayObject& d, const Dynamic& v) { d.setHeight(v.toFloat()); })
      .property(
          "parent", [](DisplayObject& d) { return d.parent() ? Dynamic(d.parentPtr()) : Dynamic(); },
          [](DisplayObject&, const Dynamic&) { runtime::throwText("Field parent of DisplayObject is read-only"); });
}

DisplayObject::DisplayObject() = default;

std::shared_ptr<DisplayObjectContainer> DisplayObject::parentPtr() const {
  return parent_ ? parent_->self<DisplayObjectContainer>() : nullptr;
}

Matrix DisplayObject::matrix() const {
  Matrix m;
  if (rotation == 0) {
    m = Matrix(scaleX, 0, 0, scaleY, x, y);
  } else {
    // Scale applies before rotation. At 90 degrees with scales 2 and 3 the matrix is a = 0, b = 2,
    // c = -3, d = 0, apart from rounding.
    const double r = rotation / DEGREES;
    const double cs = std::cos(r), sn = std::sin(r);
    m = Matrix(cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y);
  }
  return m;
}

// Scales are the lengths of the two mapped axes and rotation is the angle of the first, so skew is
// not kept. A mirror image, seen by its negative determinant, goes into scaleY: a = -1, d = 1 is
// stored as rotation 180 with scaleY -1, which matrix() turns back into the same a and d.
void DisplayObject::setMatrix(const Matrix& m) {
  x = m.tx;
  y = m.ty;
  scaleX = std::sqrt(m.a * m.a + m.b * m.b);
  scaleY = std::sqrt(m.c * m.c + m.d * m.d);
  if (m.a * m.d - m.b * m.c < 0) scaleY = -scaleY;
  rotation = std::atan2(m.b, m.a) * DEGREES;
}

Matrix DisplayObject::concatenatedMatrix() const {
  Matrix m = matrix();
  // The object's own matrix comes first and each ancestor's after it; the other order would place
  // the child wrongly under a scaled or rotated parent.
  for (const DisplayObject* p = parent_; p; p = p->parent_) m = multiply(m, p->matrix());
  return m;
}

Rectangle DisplayObject::getBounds(const DisplayObject* target) const {
  Matrix m = matrix();
  if (target) {
    // Goes up to this object's root and back down through the inverse of the target's path, which
    // relates the two only when they share a root.
    Matrix toTarget = target->concatenatedMatrix();
    toTarget.invert();
    m = multiply(concatenatedMatrix(), toTarget);
  }
  return transformRect(localBounds(), m);
}

double DisplayObject::width() const { return getBounds(nullptr).width; }
double DisplayObject::height() const { return getBounds(nullptr).height; }

// Works from the unscaled content width: content 50 wide set to 100 gets scaleX 2. Without content
// there is nothing to divide by, and the scale stays as it was.
void DisplayObject::setWidth(double w) {
  const double local = localBounds().width;
  if (local != 0) scaleX = w / local;
}

void DisplayObject::setHeight(double h) {
  const double local = localBounds().height;
  if (local != 0) scaleY = h / local;
}

Point DisplayObject::localToGlobal(const Point& p) const { return concatenatedMatrix().transformPoint(p); }

Point DisplayObject::globalToLocal(const Point& p) const {
  Matrix m = concatenatedMatrix();
  m.invert();
  return m.transformPoint(p);
}

// Collects the path before the first listener runs, so a listener that moves an object does not
// change who hears this event. An event that does not bubble reaches this object alone. The result
// is false when a listener prevented the default action.
bool DisplayObject::dispatchEvent(const EventPtr& event) {
  if (!event) runtime::throwNullReference();
  event->target = this;
  // Keep every object on the path alive while listeners change the tree
  // (an object not held by a shared pointer is simply used as it is).
  std::vector<std::pair<DisplayObject*, std::shared_ptr<Object>>> path;
  for (DisplayObject* o = this; o; o = o->parent_) {
    path.emplace_back(o, o->weak_from_this().lock());
    if (!event->bubbles) break;
  }
  for (auto& [o, keepAlive] : path) {
    o->invokeListeners(event, false);
    if (event->propagationStopped()) break;
  }
  return !event->isDefaultPrevented();
}

// The removal event goes out while stage_ still names the old stage, and the added event once it
// names the new one, so listeners of either can read stage(). A direct change from one stage to
// another sends both.
void DisplayObject::setStage(Stage* stage) {
  if (stage_ == stage) return;
  if (stage_) dispatchEvent(std::make_shared<Event>(Event::REMOVED_FROM_STAGE));
  stage_ = stage;
  if (stage_) dispatchEvent(std::make_shared<Event>(Event::ADDED_TO_STAGE));
}

HELIX_DEFINE_CLASS(DisplayObjectContainer, "kit.display.DisplayObjectContainer", DisplayObject) {
  c.field("mouseChildren", &DisplayObjectContainer::mouseChildren)
      .method("addChild", &DisplayObjectContainer::addChild)
      .method("addChildAt", &DisplayObjectContainer::addChildAt)
      .method("removeChild", &DisplayObjectContainer::removeChild)
      .method("removeChildAt", &DisplayObjectContainer::removeChildAt)
      .method("removeChildren", &DisplayObjectContainer::removeChildren)
      .method("getChildAt", &DisplayObjectContainer::getChildAt)
      .method("getChildByName", &DisplayObjectContainer::getChildByName)
      .method("getChildIndex", &DisplayObjectContainer::getChildIndex)
      .method("setChildIndex", &DisplayObjectContainer::setChildIndex)
      .method("contains", &DisplayObjectContainer::contains)
      .property(
          "numChildren", [](DisplayObjectContainer& d) { return d.numChildren(); },
          [](DisplayObjectContainer&, const Dynamic&) { runtime::throwText("Field numChildren is read-only"); });
}

DisplayObjectPtr DisplayObjectContainer::addChild(const DisplayObjectPtr& child) {
  if (!child) runtime::throwNullReference();
  // A child already here is counted in numChildren(), so its last valid place is one lower: with
  // three children, index 2 for one of them and 3 for a newcomer.
  const int index = child->parent_ == this ? numChildren() - 1 : numChildren();
  return addChildAt(child, index);
}

DisplayObjectPtr DisplayObjectContainer::addChildAt(const DisplayObjectPtr& child, int index) {
  if (!child) runtime::throwNullReference();
  if (child.get() == this) runtime::throwText("An object cannot be added as a child of itself");
  // A loop in the parent links would keep every walk up the tree from ending.
  for (const DisplayObject* p = parent_; p; p = p->parent_)
    if (p == child.get()) runtime::throwText("An object cannot be added as a child of one of its descendants");
  // Within the same parent this is a reorder only, with no added, removed or stage events.
  if (child->parent_ == this) {
    setChildIndex(child, index);
    return child;
  }
  // Checked before the child leaves its old parent, so a bad index leaves it where it was.
  if (index < 0 || index > numChildren()) runtime::throwOutOfRange();
  if (child->parent_) child->parent_->removeChild(child);
  children_.insert(children_.begin() + index, child);
  // The link must be set before the event goes out, since bubbling follows it to this container
  // and its ancestors. Stage events come after that.
  child->parent_ = this;
  child->dispatchEvent(std::make_shared<Event>(Event::ADDED, true));
  child->setStage(stage());
  return child;
}

DisplayObjectPtr DisplayObjectContainer::removeChild(const DisplayObjectPtr& child) {
  const int index = getChildIndex(child);
  if (index < 0) runtime::throwText("The supplied DisplayObject must be a child of the caller");
  return removeChildAt(index);
}

DisplayObjectPtr DisplayObjectContainer::removeChildAt(int index) {
  if (index < 0 || index >= numChildren()) runtime::throwOutOfRange();
  // This copy keeps the child alive once the list lets go of it. The parent link stays until the
  // events are out, so the bubbling removal event still reaches the ancestors.
  DisplayObjectPtr child = children_[index];
  child->dispatchEvent(std::make_shared<Event>(Event::REMOVED, true));
  child->setStage(nullptr);
  // Listeners may have moved the child already; remove it where it is now.
  auto at = std::find(children_.begin(), children_.end(), child);
  if (at != children_.end()) children_.erase(at);
  // A listener may have given the child a new parent, whose link must stay.
  if (child->parent_ == this) child->parent_ = nullptr;
  return child;
}

// Takes the last child each time, so no erase shifts the others, and each child gets its own
// removal events.
void DisplayObjectContainer::removeChildren() {
  while (!children_.empty()) removeChildAt(numChildren() - 1);
}

DisplayObjectPtr DisplayObjectContainer::getChildAt(int index) const {
  if (index < 0 || index >= numChildren()) runtime::throwOutOfRange();
  return children_[index];
}

// Searches direct children only, from the back; the first match wins when names repeat, and null
// means none.
DisplayObjectPtr DisplayObjectContainer::getChildByName(const std::string& name) const {
  for (const auto& c : children_)
    if (c->name == name) return c;
  return nullptr;
}

int DisplayObjectContainer::getChildIndex(const DisplayObjectPtr& child) const {
  auto at = std::find(children_.begin(), children_.end(), child);
  return at == children_.end() ? -1 : static_cast<int>(at - children_.begin());
}

// The index is the place after the move: in A, B, C, moving A to 2 first leaves B, C and then
// gives B, C, A.
void DisplayObjectContainer::setChildIndex(const DisplayObjectPtr& child, int index) {
  const int current = getChildIndex(child);
  if (current < 0) runtime::throwText("The supplied DisplayObject must be a child of the caller");
  if (index < 0 || index >= numChildren()) runtime::throwOutOfRange();
  children_.erase(children_.begin() + current);
  children_.insert(children_.begin() + index, child);
}

// An object counts as containing itself, and a null child gives false.
bool DisplayObjectContainer::contains(const DisplayObjectPtr& child) const {
  for (const DisplayObject* o = child.get(); o; o = o->parent_)
    if (o == this) return true;
  return false;
}

Rectangle DisplayObjectContainer::localBounds() const {
  Rectangle r = ownBounds();
  for (const auto& c : children_) {
    const Rectangle b = c->getBounds(nullptr);
    // Emptiness is judged by the child's own bounds, because getBounds() gives even an empty child
    // a position. Each call walks the whole subtree again.
    if (!c->localBounds().isEmpty()) r = r.unionWith(b);
  }
  return r;
}

void DisplayObjectContainer::setStage(Stage* stage) {
  if (DisplayObject::stage() == stage) return;
  // This container hears its stage event before its children do.
  DisplayObject::setStage(stage);
  // A snapshot: listeners of the stage events may change the children.
  const auto snapshot = children_;
  // A child that a listener moved elsewhere is skipped, as its stage is now its new parent's
  // concern.
  for (const auto& c : snapshot)
    if (c->parent_ == this) c->setStage(stage);
}

}  // namespace kit
