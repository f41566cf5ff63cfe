/*
 * Groups child masks and tests them as one, stopping at the first child that hits. Adding and
 * removing keep the children's link to the list in step and then call update, which fits the
 * list's box round its hitbox children and passes the change to an enclosing list. Tests walk the
 * children in order, replace the parent's group marker with the real group, and copy a hit's
 * record from the child up to a list.
 */
#include "com/quorvel/physics/collision/Masklist.h"

#include <algorithm>

#include "com/quorvel/physics/GroupCollisionRules.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace quorvel::physics::collision {

namespace {
constexpr int32_t PARENT_GROUP = -1000;
// A mask with this group is tested against the children without asking the group table.
constexpr int32_t REGIONS = -2;
}  // namespace

Masklist::Masklist(const std::vector<std::shared_ptr<Mask>>& masks, MaskParent* owner) {
  // A mask starts out solid, so this must be cleared before the children are added; add switches
  // it on again for the first solid child.
  solid = false;
  parent = owner;
  for (const auto& mask : masks) add(mask);
}

// Children are shared and may outlive the list, which would leave their plain list pointer
// dangling. One that has since joined another list points there and is left alone.
Masklist::~Masklist() {
  for (auto& mask : _masks)
    if (mask && mask->list == this) mask->list = nullptr;
}

// Without a parent the marker stays, and later tests try again. A child added before the list was
// attached therefore gets its group at the first test after that.
void Masklist::resolveGroup(Mask& mask) const {
  if (mask.groupID == PARENT_GROUP && parent) mask.groupID = parent->groupID;
}

// Climbs from this list through the lists that hold it. If A is in B, adding B to A meets A, then
// B, and is refused; such a loop would let update call itself without end.
bool Masklist::wouldHoldItself(const Mask& mask) const {
  for (const Mask* holder = this; holder; holder = holder->list)
    if (holder == &mask) return true;
  return false;
}

std::shared_ptr<Mask> Masklist::add(std::shared_ptr<Mask> mask) {
  if (!mask) return mask;
  if (wouldHoldItself(*mask)) {
    runtime::trace("Masklist.add: a mask list cannot hold itself");
    return mask;
  }
  // update looks at no more than _count children, so the count must rise before it runs or the new
  // child's box would be left out.
  ++_count;
  _masks.push_back(mask);
  mask->list = this;
  mask->parent = parent;
  if (mask->solid) solid = true;
  update();
  resolveGroup(*mask);
  // The group must be resolved by now, since the table is asked for the real one. With
  // collideTypes at 1 and partners 1 and 2, only 2 is appended.
  if (const auto* partners = GroupCollisionRules::game().partnersOf(mask->groupID))
    for (int32_t group : *partners)
      if (std::find(collideTypes.begin(), collideTypes.end(), group) == collideTypes.end())
        collideTypes.push_back(group);
  return mask;
}

std::shared_ptr<Mask> Masklist::remove(const std::shared_ptr<Mask>& mask) {
  if (!mask || std::find(_masks.begin(), _masks.end(), mask) == _masks.end()) return mask;
  // The remaining children are gathered in their old order and swapped in. A mask that was added
  // twice loses both entries, and the count drops by two.
  _temp.clear();
  for (auto& child : _masks) {
    if (child == mask) {
      child->list = nullptr;
      child->parent = nullptr;
      --_count;
    } else {
      _temp.push_back(child);
    }
  }
  std::swap(_masks, _temp);
  _temp.clear();
  update();
  return mask;
}

void Masklist::removeAt(int32_t index) {
  if (_masks.empty()) return;
  // Signed 64-bit arithmetic keeps a negative index negative; mixed with size_t it would turn into
  // a huge number. With three children, 5 picks child 2 and -1 picks nothing. The empty check
  // above prevents a division by zero.
  const int64_t at = int64_t(index) % int64_t(_masks.size());
  if (at < 0) return;
  // The link is cleared first because the erase may release the last owner of the mask.
  _masks[size_t(at)]->list = nullptr;
  _masks.erase(_masks.begin() + at);
  --_count;
  update();
}

void Masklist::removeAll() {
  for (auto& child : _masks) child->list = nullptr;
  _count = 0;
  _masks.clear();
  _temp.clear();
  update();
}

// Wraps as removeAt does: with three children, 4 gives child 1, and -3 leaves remainder 0 and
// gives the first.
std::shared_ptr<Mask> Masklist::getMask(int32_t index) const {
  if (_masks.empty()) return nullptr;
  const int64_t at = int64_t(index) % int64_t(_masks.size());
  return at < 0 ? nullptr : _masks[size_t(at)];
}

// The children's pointers are set directly, without their own assignTo. The base call then runs
// this class's update, but only for a parent that is not null.
void Masklist::assignTo(MaskParent* owner) {
  for (auto& child : _masks) child->parent = owner;
  Mask::assignTo(owner);
}

void Masklist::update() {
  // Boxes at x 10 with width 20 and x 40 with width 5 give left 10, right 45 and width 35. With no
  // box child the start values stand: position 100000 and size -100000 on both axes.
  int64_t left = 100000, top = 100000, right = 0, bottom = 0;
  // _count can be written by name, so it may be negative or larger than the vector; both cases are
  // cut to a valid length.
  const size_t n = std::min(size_t(std::max(_count, 0)), _masks.size());
  for (size_t i = 0; i < n; ++i) {
    // Only boxes have a place; a plain mask child adds nothing.
    auto* box = dynamic_cast<const Hitbox*>(_masks[i].get());
    if (!box) continue;
    left = std::min<int64_t>(left, box->_x);
    top = std::min<int64_t>(top, box->_y);
    // The sum is made in 64 bits because position plus width can pass the 32-bit limit; fit clamps
    // the result afterwards.
    right = std::max<int64_t>(right, int64_t(box->_x) + box->_width);
    bottom = std::max<int64_t>(bottom, int64_t(box->_y) + box->_height);
  }
  auto fit = [](int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  _x = fit(left);
  _y = fit(top);
  _width = fit(right - left);
  _height = fit(bottom - top);
  // The enclosing list's box depends on this one, so it is fitted again, and so on upwards.
  if (parent && list) list->update();
}

// Overrides the base dispatch, so the list's own parent is not required here. An empty list never
// hits.
bool Masklist::collide(Mask& other) {
  // A list's own group is not looked up. A plain mask child hands the pair back as a call on the
  // other list, which then checks the groups of its own children.
  const bool otherIsList = dynamic_cast<Masklist*>(&other) != nullptr;
  // By index with the length read again: a test may change the list.
  for (size_t i = 0; i < _masks.size(); ++i) {
    // The shared copy keeps the child alive should its test remove it from the list.
    std::shared_ptr<Mask> child = _masks[i];
    resolveGroup(*child);
    // The other mask's -1000 is not resolved here: it falls outside the table.
    const bool tested =
        otherIsList || other.groupID == REGIONS || GroupCollisionRules::game().collides(child->groupID, other.groupID);
    if (tested && child->collide(other)) {
      // Values are copied rather than the pointer, so a later test of the child does not alter the
      // list's record.
      lastBounds->setTo(child->lastBounds->x, child->lastBounds->y, child->lastBounds->width,
                        child->lastBounds->height);
      lastCheckedMask = child;
      lastColID = other.groupID;
      return true;
    }
  }
  return false;
}

// Tests this list's children against the other's, pair by pair, without asking the group table
// itself. The hit is recorded on the list passed in, just as when a single mask hands its test to
// a list.
bool Masklist::collideMasklist(Masklist& other) {
  for (size_t i = 0; i < _masks.size(); ++i) {
    std::shared_ptr<Mask> c = _masks[i];
    for (size_t j = 0; j < other._masks.size(); ++j) {
      std::shared_ptr<Mask> o = other._masks[j];
      resolveGroup(*c);
      other.resolveGroup(*o);
      if (c->collide(*o)) {
        other.lastBounds->setTo(o->lastBounds->x, o->lastBounds->y, o->lastBounds->width, o->lastBounds->height);
        other.lastCheckedMask = o;
        other.lastColID = c->groupID;
        return true;
      }
    }
  }
  return false;
}

namespace {
// Null gives an empty vector. An item that yields no mask stays in it as a null pointer, which add
// ignores.
std::vector<std::shared_ptr<Mask>> masksOf(const runtime::Dynamic& value) {
  std::vector<std::shared_ptr<Mask>> out;
  if (value.isNull()) return out;
  for (const auto& item : value.asArray().items) out.push_back(item.as<Mask>());
  return out;
}

// The children by name, as a copy; a written list replaces the children as
// removeAll and then add would, so that every child's list and parent stay true.
runtime::Dynamic masksValue(const std::vector<std::shared_ptr<Mask>>& masks) {
  std::vector<runtime::Dynamic> items(masks.begin(), masks.end());
  return runtime::Dynamic::array(std::move(items));
}
}  // namespace

HELIX_DEFINE_CLASS(Masklist, "com.quorvel.models.collision.Masklist", Hitbox) {
  // The parent is set before the masks are added, so that their -1000
  // groups become the parent's.
  c.factory([](runtime::Args a) -> runtime::ObjectPtr {
     MaskParent* parent = maskParentArgument(runtime::argAt<runtime::Dynamic>(a, 1));
     return std::make_shared<Masklist>(masksOf(runtime::argAt<runtime::Dynamic>(a, 0)), parent);
   })
      .property(
          "_masks", [](Masklist& l) { return masksValue(l._masks); },
          [](Masklist& l, const runtime::Dynamic& v) {
            // Converted before removeAll, so a value that cannot be read leaves the children in
            // place, and children that are in both lists stay alive in between.
            auto masks = masksOf(v);
            l.removeAll();
            for (auto& mask : masks) l.add(mask);
          })
      // Scratch for removals, empty between them; a written list is kept as it is.
      .property(
          "_temp", [](Masklist& l) { return masksValue(l._temp); },
          [](Masklist& l, const runtime::Dynamic& v) { l._temp = masksOf(v); })
      .field("_count", &Masklist::_count)
      .property(
          "count", [](Masklist& l) { return l.count(); },
          [](Masklist&, const runtime::Dynamic&) { runtime::throwText("Masklist.count cannot be written"); })
      .rawMethod("add",
                 [](Masklist& l, runtime::Args a) {
                   return runtime::Dynamic(l.add(runtime::argAt<runtime::Dynamic>(a, 0).as<Mask>()));
                 })
      .rawMethod("remove",
                 [](Masklist& l, runtime::Args a) {
                   return runtime::Dynamic(l.remove(runtime::argAt<runtime::Dynamic>(a, 0).as<Mask>()));
                 })
      .method("removeAt", &Masklist::removeAt)
      .method("removeAll", &Masklist::removeAll)
      .method("getMask", &Masklist::getMask);
}

}  // namespace quorvel::physics::collision
