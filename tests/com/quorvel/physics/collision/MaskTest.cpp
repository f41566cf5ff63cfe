/*
 * Checks which pairs of masks collide and what a test leaves behind in lastBounds, lastCheckedMask
 * and lastColID. Masks are attached to MaskParent locals that give them a position and a size, and
 * collide then picks the test that suits the other mask's type. The list tests also depend on the
 * global collision table, which their fixture replaces and puts back. The last test covers the
 * static pool of collision records and the projection of a mask on an axis.
 */
#include "com/quorvel/physics/collision/Mask.h"

#include <gtest/gtest.h>

#include <vector>

#include "com/quorvel/models/GameModel.h"
#include "com/quorvel/physics/collision/CollisionInfo.h"
#include "com/quorvel/physics/collision/Grid.h"
#include "com/quorvel/physics/collision/Hitbox.h"
#include "com/quorvel/physics/collision/Masklist.h"
#include "com/quorvel/physics/collision/Pixelmask.h"
#include "kit/display/BitmapData.h"
#include "runtime/Error.h"
#include "support/ErrorText.h"
#include "support/TraceCapture.h"

namespace quorvel::physics::collision {
namespace {

// Returned by value, so each test has to keep the result in a local: the masks hold a plain
// pointer to it once assigned.
MaskParent at(double x, double y, double w = 1, double h = 1, int32_t group = 0) {
  MaskParent p;
  p.colX = x;
  p.colY = y;
  p.cacheWidth = w;
  p.cacheHeight = h;
  p.groupID = group;
  return p;
}

// The parent is taken by non-const reference because its address is stored in the box; a temporary
// would leave that pointer dangling.
std::shared_ptr<Hitbox> hitbox(MaskParent& parent, int32_t w = 1, int32_t h = 1, int32_t x = 0, int32_t y = 0,
                               int32_t group = 0) {
  auto box = std::make_shared<Hitbox>(w, h, x, y, true, group);
  box->assignTo(&parent);
  return box;
}

using testing_support::errorOf;

// a covers 0 to 1 and b covers 1 to 2, so they share only the edge x = 1. c starts at 0.5 and
// overlaps a by half a unit. Plain masks follow the same rule with their parents' boxes.
TEST(MaskTest, TouchingEdgesDoNotOverlap) {
  MaskParent a = at(0, 0), b = at(1, 0), c = at(0.5, 0.5);
  auto ha = hitbox(a), hb = hitbox(b), hc = hitbox(c);
  EXPECT_FALSE(ha->collide(*hb));
  EXPECT_TRUE(ha->collide(*hc));
  auto plainA = std::make_shared<Mask>(), plainB = std::make_shared<Mask>();
  plainA->assignTo(&a);
  plainB->assignTo(&b);
  EXPECT_FALSE(plainA->collide(*plainB));
}

// The boxes cover 5 to 15 and 14 to 24, one unit of overlap on each axis. The recorded bounds are
// the whole box of the mask the test was called on, not that overlap.
TEST(MaskTest, HitboxAgainstHitboxRecordsItsOwnBox) {
  MaskParent a = at(0, 0), b = at(14, 14);
  auto ha = hitbox(a, 10, 10, 5, 5), hb = hitbox(b, 10, 10);
  EXPECT_TRUE(ha->collideHitbox(*hb));
  EXPECT_EQ((std::vector<double>{ha->lastBounds->x, ha->lastBounds->y, ha->lastBounds->width, ha->lastBounds->height}),
            (std::vector<double>{5, 5, 10, 10}));
  EXPECT_EQ(ha->lastCheckedMask.lock(), ha);
}

// The call is handed over to the hitbox, so the results are found on the hitbox and the plain mask
// keeps its initial ones. A caller that reads them from the mask it called finds nothing.
TEST(MaskTest, PlainMaskAgainstHitboxRunsTheHitboxTest) {
  MaskParent a = at(0, 0, 4, 4), b = at(2, 2, 4, 4);
  auto plain = std::make_shared<Mask>();
  plain->assignTo(&a);
  auto box = hitbox(b, 4, 4);
  EXPECT_TRUE(plain->collide(*box));
  EXPECT_EQ(box->lastCheckedMask.lock(), box);
  EXPECT_EQ(box->lastBounds->x, 2);  // the hitbox's parent box
  EXPECT_EQ(plain->lastCheckedMask.lock(), nullptr);
  EXPECT_EQ(plain->lastBounds->width, 0);
}

TEST(MaskTest, UnattachedMaskAndTwoGridsDoNotCollide) {
  MaskParent p = at(0, 0, 100, 100);
  Mask loose;
  auto other = hitbox(p);
  EXPECT_EQ(errorOf([&] { loose.collide(*other); }), Mask::UNATTACHED);
  auto g1 = std::make_shared<Grid>(32, 32, 16, 16), g2 = std::make_shared<Grid>(32, 32, 16, 16);
  g1->assignTo(&p);
  g2->assignTo(&p);
  // Both grids have the same cell filled under the same parent, so the miss comes from the pair of
  // types and not from their positions.
  g1->setTile(0, 0);
  g2->setTile(0, 0);
  EXPECT_FALSE(g1->collide(*g2));
}

TEST(MaskTest, HitboxSetterWithTheSameValueUpdatesNothing) {
  MaskParent p = at(0, 0);
  auto list = std::make_shared<Masklist>(std::vector<std::shared_ptr<Mask>>{}, &p);
  auto box = std::make_shared<Hitbox>(10, 10, 0, 0);
  list->add(box);
  list->_x = 77;  // an update would put the box back to 0
  EXPECT_EQ(box->setWidth(10), 10);
  EXPECT_EQ(list->_x, 77);
  // A new value does update the list: its box is computed again from the child, which replaces the
  // 77 and widens it to 20.
  EXPECT_EQ(box->setWidth(20), 20);
  EXPECT_EQ(list->_x, 0);
  EXPECT_EQ(list->_width, 20);
}

TEST(GridTest, SizesAndCells) {
  for (auto sizes : {std::vector<int32_t>{0, 10, 8, 8}, {10, 0, 8, 8}, {10, 10, 0, 8}, {10, 10, 8, 0}})
    EXPECT_EQ(errorOf([&] { Grid(sizes[0], sizes[1], sizes[2], sizes[3]); }), Grid::ILLEGAL);
  Grid grid(100, 50, 16, 16);
  // 100 / 16 gives 6 and 50 / 16 gives 3; cells that would fit only in part are not counted.
  EXPECT_EQ(grid.columns, 6);
  EXPECT_EQ(grid.rows, 3);
  EXPECT_EQ(grid.groupID, 1);
  // Columns run from 0 to 5, so 6 is one past the end. The write is ignored and does not even
  // allocate the rows.
  grid.setTile(6, 0);
  EXPECT_FALSE(grid.getTile(6, 0));
  EXPECT_TRUE(grid.data.empty());
  grid.setRect(-100, -100, 1000000000, 1000000000);  // only the grid's own cells change
  EXPECT_TRUE(grid.getTile(5, 2));
  EXPECT_EQ(grid.data.size(), 3u);
  grid.clearRect(0, 0, 6, 3);
  EXPECT_FALSE(grid.getTile(5, 2));
  // INT32_MIN / -1 would be 2147483648, one more than an int32_t holds, and a plain integer
  // division traps on it on some processors.
  Grid(INT32_MIN, 16, -1, 16);  // no overflow in the column count
}

// The filled cell covers x from 16 to 32. A box 16 wide at 16 lies on it and one at 1 reaches to
// 17, so both hit. At 0 the box ends at 16 and at 32 it starts where the cell ends, so both miss.
TEST(GridTest, HitboxScanFromTheSceneOrigin) {
  MaskParent terrain = at(300, 300), actor = at(0, 0);
  auto grid = std::make_shared<Grid>(100, 50, 16, 16, 40, 40);  // neither offset nor parent counts
  grid->assignTo(&terrain);
  grid->setTile(1, 0);
  struct Case {
    int32_t x;
    bool hit;
  } cases[] = {{16, true}, {32, false}, {1, true}, {0, false}};
  for (const Case& c : cases) {
    auto box = hitbox(actor, 16, 16, c.x, 0);
    EXPECT_EQ(box->collide(*grid), c.hit) << c.x;
    if (c.hit) {
      EXPECT_EQ(grid->lastBounds->x, 16);
      EXPECT_EQ(grid->lastBounds->width, 16);
      // The recorded ID is the grid's group, 1 by default, and not the box's own group 0.
      EXPECT_EQ(box->lastColID, 1);
    }
  }
  // Five pixels left of the origin truncates to column 0.
  grid->setTile(0, 0);
  // With column 1 cleared, a hit can only come from column 0. The box covers -5 to -1, and -5 / 16
  // is 0 in integer division.
  grid->clearTile(1, 0);
  EXPECT_TRUE(hitbox(actor, 4, 4, -5, 0)->collide(*grid));
}

TEST(GridTest, PixelmaskTestTracesAndMisses) {
  MaskParent p = at(0, 0, 10, 10);
  auto grid = std::make_shared<Grid>(32, 32, 16, 16);
  grid->assignTo(&p);
  EXPECT_EQ(errorOf([] { Pixelmask(runtime::Dynamic()); }), Pixelmask::INVALID);
  auto pixels = std::make_shared<Pixelmask>(runtime::Dynamic(std::make_shared<kit::BitmapData>(4, 3)));
  pixels->assignTo(&p);
  EXPECT_EQ(pixels->_width, 4);
  testing_support::TraceCapture trace;
  EXPECT_FALSE(pixels->collide(*grid));
  EXPECT_EQ(trace.lines().size(), 1u);
  EXPECT_TRUE(trace.contains(Grid::PIXELMASK_MESSAGE));
}

// The table is global, so it is saved and restored around each test; without that, later tests
// would run with these groups.
class MasklistTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = models::GameModel::collisionMap();
    // 0 collides with 1, 3 does not.
    models::GameModel::collisionMap().assign(4, std::vector<bool>(4, false));
    models::GameModel::collisionMap()[0][1] = models::GameModel::collisionMap()[1][0] = true;
  }
  void TearDown() override { models::GameModel::collisionMap() = saved_; }
  std::vector<std::vector<bool>> saved_;
};

// Both children overlap the other mask, and b comes first in the list. That a is the one recorded
// therefore shows that b was skipped by its group, not missed by its position.
TEST_F(MasklistTest, GroupTableChoosesTheChildrenTested) {
  MaskParent owner = at(0, 0, 0, 0, 3), other = at(0, 0, 50, 50);
  auto a = std::make_shared<Hitbox>(10, 10, 0, 0, true, 0);
  auto b = std::make_shared<Hitbox>(10, 10, 20, 0, true, 3);
  auto list = std::make_shared<Masklist>(std::vector<std::shared_ptr<Mask>>{b, a}, &owner);
  auto plain = std::make_shared<Mask>();
  plain->assignTo(&other);
  plain->groupID = 1;
  EXPECT_TRUE(list->collide(*plain));
  EXPECT_EQ(list->lastCheckedMask.lock(), a);  // b (group 3) was not tested
  EXPECT_EQ(list->lastColID, 1);

  // A -2 mask is tested against every child, whatever the table says.
  for (int32_t group : {0, 3}) {
    auto only = std::make_shared<Masklist>(
        std::vector<std::shared_ptr<Mask>>{std::make_shared<Hitbox>(10, 10, 0, 0, true, group)}, &owner);
    plain->groupID = -2;
    EXPECT_TRUE(only->collide(*plain)) << group;
    plain->groupID = -1000;  // unresolved on the other side: outside the table
    EXPECT_FALSE(only->collide(*plain)) << group;
  }
  // The child's -1000 takes the owner's group, for good.
  auto resolved = std::make_shared<Hitbox>(1, 1, 0, 0, true, -1000);
  list->add(resolved);
  EXPECT_EQ(resolved->groupID, 3);
}

TEST_F(MasklistTest, RemovalKeepsOrderAndBox) {
  MaskParent owner = at(0, 0);
  auto empty = std::make_shared<Masklist>();
  EXPECT_EQ(empty->getMask(0), nullptr);
  // The index is taken modulo the count, so an empty list has to return before it divides by zero.
  empty->removeAt(0);
  empty->removeAll();  // updates: the box of no children
  EXPECT_EQ((std::vector<int32_t>{empty->_x, empty->_y, empty->_width, empty->_height}),
            (std::vector<int32_t>{100000, 100000, -100000, -100000}));

  auto a = std::make_shared<Hitbox>(10, 10, 0, 0), b = std::make_shared<Hitbox>(10, 10, 20, 5),
       c = std::make_shared<Hitbox>(5, 5, 100, 100);
  auto list = std::make_shared<Masklist>(std::vector<std::shared_ptr<Mask>>{a, b}, &owner);
  // The list's box encloses both children: a covers 0 to 10, and b covers 20 to 30 across and 5 to
  // 15 down, which gives 30 by 15.
  EXPECT_EQ((std::vector<int32_t>{list->_x, list->_y, list->_width, list->_height}),
            (std::vector<int32_t>{0, 0, 30, 15}));
  list->add(c);
  list->removeAt(1);
  EXPECT_EQ(list->_masks, (std::vector<std::shared_ptr<Mask>>{a, c}));
  EXPECT_EQ(b->list, nullptr);
  EXPECT_EQ(b->parent, &owner);  // removeAt leaves the parent
  // b goes to the end, giving a, c, b. Index 4 then becomes 1, which is c.
  list->add(b);
  list->removeAt(4);  // 4 modulo 3
  EXPECT_EQ(list->_masks, (std::vector<std::shared_ptr<Mask>>{a, b}));
  EXPECT_EQ(list->getMask(-1), nullptr);
  EXPECT_EQ(list->getMask(3), b);
  // Unlike removeAt, remove also clears the parent. The list's box shrinks to that of b, the child
  // left.
  list->remove(a);
  EXPECT_EQ(a->parent, nullptr);
  EXPECT_EQ(list->count(), 1);
  EXPECT_EQ((std::vector<int32_t>{list->_x, list->_y, list->_width, list->_height}),
            (std::vector<int32_t>{20, 5, 10, 10}));
  // A list never holds itself.
  testing_support::TraceCapture trace;
  list->add(list);
  EXPECT_EQ(list->count(), 1);
}

// Both children are in group 3, which the table does not let collide with itself. A direct
// collideMasklist finds the overlap all the same, while collide needs the table entry set below.
TEST_F(MasklistTest, ListAgainstListIgnoresTheTable) {
  MaskParent one = at(0, 0), two = at(0, 0);
  auto mine = std::make_shared<Masklist>(
      std::vector<std::shared_ptr<Mask>>{std::make_shared<Hitbox>(10, 10, 0, 0, true, 3)}, &one);
  auto theirs = std::make_shared<Masklist>(
      std::vector<std::shared_ptr<Mask>>{std::make_shared<Hitbox>(10, 10, 5, 5, true, 3)}, &two);
  auto empty = std::make_shared<Masklist>(std::vector<std::shared_ptr<Mask>>{}, &two);
  EXPECT_FALSE(mine->collideMasklist(*empty));
  EXPECT_TRUE(mine->collideMasklist(*theirs));
  EXPECT_EQ(theirs->lastColID, 3);
  EXPECT_EQ(theirs->lastCheckedMask.lock(), theirs->getMask(0));
  // From the list's own test, each child goes back through the other list's
  // test, and that one reads the table: 3 with 3 does not collide here.
  EXPECT_FALSE(mine->collide(*theirs));
  models::GameModel::collisionMap()[3][3] = true;
  EXPECT_TRUE(mine->collide(*theirs));
}

// The pool hands back the same record with its old values, here max 5, so whoever takes one must
// call reset before relying on the defaults. The pool is static, hence the resetStatics at both
// ends.
TEST(CollisionInfoTest, PoolKeepsRecordsAsRecycled) {
  CollisionInfo::resetStatics();
  auto fresh = CollisionInfo::getCollisionInfo();
  EXPECT_TRUE(fresh->solidCollision);
  EXPECT_EQ(fresh->max, 0);
  fresh->max = 5;
  fresh->solidCollision = false;
  CollisionInfo::recycle(fresh);
  auto again = CollisionInfo::getCollisionInfo();
  EXPECT_EQ(again, fresh);
  EXPECT_EQ(again->max, 5);
  again->reset();
  EXPECT_TRUE(again->solidCollision);

  MaskParent p = at(0, 0, 4, 2);
  p.currOffsetX = 2;
  Mask mask;
  mask.assignTo(&p);
  // Along the x axis a parent 4 wide with an offset of 2 covers 0 - 2 to 4 - 2. Its height adds
  // nothing, as the axis has no y part.
  mask.projectMask(kit::Point(1, 0), *again);
  EXPECT_EQ(again->min, -2);
  EXPECT_EQ(again->max, 2);
  CollisionInfo::resetStatics();
}

}  // namespace
}  // namespace quorvel::physics::collision
