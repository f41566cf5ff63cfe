// The base of the simple collision masks that actors use when they do not
// simulate with the physics library. A plain Mask stands for its parent
// actor's own collision box.
//
// Which test runs for a pair of masks is found by the other mask's class:
// each class answers, for another mask's class, which of its own tests it
// runs against it (a class adds to its base's answers and may replace
// them). `collide` asks this mask first and the other mask second, and a
// pair that neither knows does not collide. The tests are virtual, so a
// subclass's override is what runs.
//
// By name the answers are the mask's `_check` table: the other mask's class
// name to a function running the test on this mask. The table is made when
// a script first reads or writes it, and from then on `collide` consults it
// for this mask, so that an entry a script changes is what runs.
//
// Depends on: runtime, the kit's rectangle and point, MaskParent. Does not:
// own its parent (the actor owns its masks) or allocate in a test.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "com/quorvel/physics/collision/MaskParent.h"
#include "kit/geom/Point.h"
#include "runtime/Object.h"

namespace quorvel::physics::collision {

class Hitbox;
class Masklist;
class Pixelmask;
class CollisionInfo;

// The tests a mask can run against another.
enum class MaskTest : uint8_t { None, Mask, Masklist, Hitbox, Pixelmask };

class Mask : public runtime::Object {
  HELIX_CLASS(Mask)
 public:
  Mask();
  ~Mask() override;

  static constexpr const char* UNATTACHED = "Mask must be attached to a parent Entity";

  // The double dispatch; a text error when this mask has no parent.
  virtual bool collide(Mask& other);
  // The other mask's parent box against this parent's box; strict, so
  // boxes that only touch do not overlap.
  virtual bool collideMask(Mask& other);
  // Hands the test to the list: `list.collide(this)`.
  virtual bool collideMasklist(Masklist& list);
  // Sets the parent; then `update` when it is not null.
  virtual void assignTo(MaskParent* parent);
  virtual void update() {}
  // The test this mask runs against a mask of that class.
  virtual MaskTest checkFor(const runtime::Class& other) const;
  // The `_check` table, made from checkFor's answers on first use.
  const runtime::Dynamic& checkTable();
  // A string map of functions taking the other mask; null goes back to the
  // class's own answers.
  void setCheckTable(const runtime::Dynamic& table);

  // The parent's box, relative to its position, projected onto the axis:
  // the smallest and largest projection go into the record.
  void projectMask(const kit::Point& axis, CollisionInfo& info) const;
  void debugDraw(const runtime::Dynamic&) {}
  // The name under which other masks find this mask's class.
  const std::string& className() const;

  MaskParent* parent = nullptr;
  // -1000 stands for the group of the actor that owns the mask.
  int32_t groupID = 0;
  Masklist* list = nullptr;
  std::shared_ptr<kit::Rectangle> lastBounds;
  std::weak_ptr<Mask> lastCheckedMask;
  int32_t lastColID = -1;
  bool solid = true;
  std::vector<int32_t> collideTypes;

 protected:
  // The parent, or the text error of an unattached mask.
  static MaskParent& parentOf(const Mask& mask);
  void recordHit(double x, double y, double width, double height);
  // Runs the test on `self` against `other`.
  static bool run(MaskTest test, Mask& self, Mask& other);

 private:
  // Whether this mask answers for the other mask's class; sets `hit`.
  bool answers(Mask& other, bool& hit);
  runtime::Dynamic check_;  // null while the class's answers hold
};

// The static conversion of a parent argument: null, or an object that can
// parent a mask (an actor); anything else is a "Bad Cast" error.
MaskParent* maskParentArgument(const runtime::Dynamic& value);

// The static conversion used by the by-name members: a mask argument that
// is null is a "Null Object Reference" error.
Mask& maskArgument(const runtime::Dynamic& value);

}  // namespace quorvel::physics::collision
