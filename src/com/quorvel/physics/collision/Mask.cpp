/*
 * Decides whether two masks overlap, using the boxes held by their parents. A collide call asks
 * this mask for a test that fits the other one's class, then asks the other mask, and runs the
 * first test found. The choice comes from checkFor, or from the table in check_ once there is one.
 * A hit in the box test is left in lastBounds and lastCheckedMask of the mask that ran it. A plain
 * mask needs a parent before it can be tested or projected.
 */
#include "com/quorvel/physics/collision/Mask.h"

#include <algorithm>
#include <utility>

#include "com/quorvel/physics/collision/CollisionInfo.h"
#include "com/quorvel/physics/collision/Grid.h"
#include "com/quorvel/physics/collision/Hitbox.h"
#include "com/quorvel/physics/collision/Masklist.h"
#include "com/quorvel/physics/collision/Pixelmask.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"

namespace quorvel::physics::collision {

Mask::Mask() : lastBounds(std::make_shared<kit::Rectangle>()) {}
Mask::~Mask() = default;

const std::string& Mask::className() const { return getClass().name(); }

MaskParent& Mask::parentOf(const Mask& mask) {
  if (!mask.parent) runtime::throwText(UNATTACHED);
  return *mask.parent;
}

// Writes into the existing rectangle, so whoever already holds lastBounds sees the new hit. The
// mask names itself as the one checked, through a weak pointer that does not keep it alive.
void Mask::recordHit(double x, double y, double width, double height) {
  lastBounds->setTo(x, y, width, height);
  lastCheckedMask = std::static_pointer_cast<Mask>(weak_from_this().lock());
}

// Classes are compared by identity, not by inheritance. A Hitbox is therefore not taken for a Mask
// here: the answer is None, and collide goes on to ask the hitbox.
MaskTest Mask::checkFor(const runtime::Class& other) const {
  if (&other == &Mask::staticClass()) return MaskTest::Mask;
  if (&other == &Masklist::staticClass()) return MaskTest::Masklist;
  return MaskTest::None;
}

// The casts are unchecked, so the test must fit the real classes of both masks, as it does when
// checkFor picked it for that pair.
bool Mask::run(MaskTest test, Mask& self, Mask& other) {
  switch (test) {
    case MaskTest::Mask: return self.collideMask(other);
    case MaskTest::Masklist: return self.collideMasklist(static_cast<Masklist&>(other));
    // Only hitbox classes answer with these two.
    case MaskTest::Hitbox: return static_cast<Hitbox&>(self).collideHitbox(static_cast<Hitbox&>(other));
    case MaskTest::Pixelmask: return static_cast<Hitbox&>(self).collidePixelmask(static_cast<Pixelmask&>(other));
    case MaskTest::None: break;
  }
  return false;
}

// The return value and `hit` are separate because a known class with no overlap must end the
// search, while an unknown class must pass the question on.
bool Mask::answers(Mask& other, bool& hit) {
  if (check_.isNull()) {
    const MaskTest test = checkFor(other.getClass());
    if (test == MaskTest::None) return false;
    hit = run(test, *this, other);
    return true;
  }
  if (!check_.isStringMap()) return false;
  const auto& entries = check_.asStringMap().items;
  auto entry = entries.find(other.className());
  // A missing or null entry means this mask does not know the class, so the other mask still gets
  // its turn.
  if (entry == entries.end() || entry->second.isNull()) return false;
  // Anything but a true boolean counts as no hit.
  const runtime::Dynamic result = entry->second(runtime::Dynamic(other.weak_from_this().lock()));
  hit = result.isBool() && result.toBool();
  return true;
}

// The parent is checked before the dispatch, so an unattached mask raises its error even when
// neither side has a test. If this mask answers with a miss, the other one is not asked.
bool Mask::collide(Mask& other) {
  parentOf(*this);
  bool hit = false;
  if (answers(other, hit)) return hit;
  if (other.answers(*this, hit)) return hit;
  return false;
}

const runtime::Dynamic& Mask::checkTable() {
  if (!check_.isNull()) return check_;
  check_ = runtime::Dynamic::stringMap();
  // Every mask class a test may meet; the entries hold this mask weakly, as
  // the table is its own.
  const runtime::Class* classes[] = {&Mask::staticClass(), &Masklist::staticClass(), &Hitbox::staticClass(),
                                     &Grid::staticClass(), &Pixelmask::staticClass()};
  std::weak_ptr<Mask> weak = std::static_pointer_cast<Mask>(weak_from_this().lock());
  for (const runtime::Class* cls : classes) {
    const MaskTest test = checkFor(*cls);
    if (test == MaskTest::None) continue;
    // The test is fixed when the table is built, but run still calls it virtually. A script may
    // keep the function longer than the mask lives, hence the null reference error when the lock
    // fails.
    check_.asStringMap().items[cls->name()] = runtime::Dynamic::function([weak, test](runtime::Args a) {
      auto self = weak.lock();
      if (!self) runtime::throwNullReference();
      return runtime::Dynamic(run(test, *self, maskArgument(runtime::argAt<runtime::Dynamic>(a, 0))));
    });
  }
  return check_;
}

// The type is checked before the assignment, so a refused value leaves the current table in force.
void Mask::setCheckTable(const runtime::Dynamic& table) {
  if (!table.isNull() && !table.isStringMap()) runtime::throwBadCast();
  check_ = table;
}

// With this box at x 0 and 10 wide, another at x 9 can hit, while one at x 10 fails 10 < 10. Only
// a hit touches the record, which takes this parent's whole box, not the overlap.
bool Mask::collideMask(Mask& other) {
  const MaskParent& a = parentOf(*this);
  const MaskParent& b = parentOf(other);
  if (b.colX < a.colX + a.cacheWidth && b.colY < a.colY + a.cacheHeight && a.colX < b.colX + b.cacheWidth &&
      a.colY < b.colY + b.cacheHeight) {
    recordHit(a.colX, a.colY, a.cacheWidth, a.cacheHeight);
    return true;
  }
  return false;
}

// The roles turn round here: the list walks its children against this mask and keeps the record of
// a hit.
bool Mask::collideMasklist(Masklist& list) { return list.collide(*this); }

// Detaching with null skips the update. Writing `parent` by name sets the pointer alone and runs
// no update either.
void Mask::assignTo(MaskParent* actor) {
  parent = actor;
  if (actor) update();
}

void Mask::projectMask(const kit::Point& axis, CollisionInfo& info) const {
  const MaskParent& p = parentOf(*this);
  const double ox = p.currOffsetX, oy = p.currOffsetY, w = p.cacheWidth, h = p.cacheHeight;
  // The range starts inside out so that the first corner sets both ends. For a 10 by 4 box with
  // offset (5, 2) and axis (1, 0), the corners give -5 and 5. The axis is not normalised, so a
  // longer one stretches the range.
  double min = 9999999999.0, max = -9999999999.0;
  const std::pair<double, double> corners[] = {{-ox, -oy}, {w - ox, -oy}, {-ox, h - oy}, {w - ox, h - oy}};
  for (auto [cx, cy] : corners) {
    const double d = cx * axis.x + cy * axis.y;
    min = std::min(min, d);
    max = std::max(max, d);
  }
  info.min = min;
  info.max = max;
}

// The reference outlives the local pointer, so the value passed in must keep the mask alive while
// the reference is used.
Mask& maskArgument(const runtime::Dynamic& value) {
  auto mask = value.as<Mask>();
  if (!mask) runtime::throwNullReference();
  return *mask;
}

namespace {

// The actor behind a parent, for by-name reads; null for a parent that is
// not an object reachable by name.
runtime::Dynamic parentObject(MaskParent* parent) {
  // MaskParent does not derive from Object, so this casts across to the actor's other base. A null
  // parent stays null through the cast.
  auto* object = dynamic_cast<runtime::Object*>(parent);
  return object ? runtime::Dynamic(object->weak_from_this().lock()) : runtime::Dynamic();
}

}  // namespace

// The result is a plain pointer that owns nothing, so the actor must outlive its use as a parent
// or be detached first.
MaskParent* maskParentArgument(const runtime::Dynamic& value) {
  if (value.isNull()) return nullptr;
  auto* parent = dynamic_cast<MaskParent*>(value.asObject().get());
  if (!parent) runtime::throwBadCast();
  return parent;
}

HELIX_DEFINE_CLASS(Mask, "com.quorvel.models.collision.Mask", runtime::Object) {
  c.constructor<>()
      .field("groupID", &Mask::groupID)
      .field("solid", &Mask::solid)
      .field("lastColID", &Mask::lastColID)
      .property(
          "parent", [](Mask& m) { return parentObject(m.parent); },
          [](Mask& m, const runtime::Dynamic& v) { m.parent = maskParentArgument(v); })
      .property(
          "list",
          [](Mask& m) { return m.list ? runtime::Dynamic(m.list->weak_from_this().lock()) : runtime::Dynamic(); },
          [](Mask&, const runtime::Dynamic&) { runtime::throwText("Mask.list is set by its mask list"); })
      .property(
          "lastBounds", [](Mask& m) { return m.lastBounds; },
          [](Mask& m, const runtime::Dynamic& v) {
            auto r = v.as<kit::Rectangle>();
            // recordHit writes through this pointer without a check, so null must never be stored.
            if (!r) runtime::throwNullReference();
            m.lastBounds = r;
          })
      .property(
          "lastCheckedMask", [](Mask& m) { return m.lastCheckedMask.lock(); },
          [](Mask& m, const runtime::Dynamic& v) { m.lastCheckedMask = v.as<Mask>(); })
      .property(
          "collideTypes",
          [](Mask& m) {
            // The script receives a copy. To change the mask's groups it has to write the whole
            // array back.
            std::vector<runtime::Dynamic> items(m.collideTypes.begin(), m.collideTypes.end());
            return runtime::Dynamic::array(std::move(items));
          },
          [](Mask& m, const runtime::Dynamic& v) {
            m.collideTypes.clear();
            for (const auto& item : v.asArray().items) m.collideTypes.push_back(item.toInt());
          })
      .property(
          "_class", [](Mask& m) { return m.className(); },
          [](Mask&, const runtime::Dynamic&) { runtime::throwText("Mask._class cannot be written"); })
      .property(
          "_check", [](Mask& m) { return m.checkTable(); },
          [](Mask& m, const runtime::Dynamic& v) { m.setCheckTable(v); })
      .rawMethod(
          "collide",
          [](Mask& m, runtime::Args a) { return m.collide(maskArgument(runtime::argAt<runtime::Dynamic>(a, 0))); })
      .rawMethod(
          "collideMask",
          [](Mask& m, runtime::Args a) { return m.collideMask(maskArgument(runtime::argAt<runtime::Dynamic>(a, 0))); })
      .rawMethod("collideMasklist",
                 [](Mask& m, runtime::Args a) {
                   auto list = runtime::argAt<runtime::Dynamic>(a, 0).as<Masklist>();
                   if (!list) runtime::throwNullReference();
                   return m.collideMasklist(*list);
                 })
      .rawMethod("assignTo",
                 [](Mask& m, runtime::Args a) {
                   m.assignTo(maskParentArgument(runtime::argAt<runtime::Dynamic>(a, 0)));
                   return runtime::Dynamic();
                 })
      .method("update", &Mask::update)
      .method("debugDraw", &Mask::debugDraw)
      .rawMethod("projectMask", [](Mask& m, runtime::Args a) {
        auto axis = runtime::argAt<runtime::Dynamic>(a, 0).as<kit::Point>();
        auto info = runtime::argAt<runtime::Dynamic>(a, 1).as<CollisionInfo>();
        if (!axis || !info) runtime::throwNullReference();
        m.projectMask(*axis, *info);
        return runtime::Dynamic();
      });
}

}  // namespace quorvel::physics::collision
