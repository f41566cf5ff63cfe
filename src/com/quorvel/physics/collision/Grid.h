// A grid of solid and empty tile cells, the collision grid of a tile layer
// (mounted on the scene's terrain actor). Cells count from the scene
// origin; the grid's own offset and its parent's position play no part in
// its tests.
//
// Rows are stored only as far as the last row with a set cell, and each row
// only as far as its last set cell; anything beyond reads as empty. Tests
// and rectangle fills touch only the cells inside the grid.
//
// Depends on: Hitbox. Does not: draw itself.
#pragma once

#include <cstdint>
#include <vector>

#include "com/quorvel/physics/collision/Hitbox.h"
#include "com/quorvel/physics/collision/MaskScratch.h"

namespace quorvel::physics::collision {

class Grid : public Hitbox, public MaskScratch {
  HELIX_CLASS(Grid)
 public:
  // A text error when any size is 0.
  Grid(int32_t width, int32_t height, int32_t tileWidth, int32_t tileHeight, int32_t x = 0, int32_t y = 0);

  static constexpr const char* ILLEGAL = "Illegal Grid, sizes cannot be 0.";
  static constexpr const char* PIXELMASK_MESSAGE =
      "Pixelmasks will not work in targets other than flash due to hittest not being implemented in openfl.";

  void setTile(int32_t column = 0, int32_t row = 0, bool solid = true);
  void clearTile(int32_t column = 0, int32_t row = 0) { setTile(column, row, false); }
  bool getTile(int32_t column = 0, int32_t row = 0) const;
  bool checkTile(int32_t column, int32_t row) const;
  void setRect(int32_t column = 0, int32_t row = 0, int32_t width = 1, int32_t height = 1, bool solid = true);
  void clearRect(int32_t column = 0, int32_t row = 0, int32_t width = 1, int32_t height = 1) {
    setRect(column, row, width, height, false);
  }
  int32_t tileWidth() const { return tileWidth_; }
  int32_t tileHeight() const { return tileHeight_; }
  // `_tile` by name: (0, 0, tile width, tile height), a copy. A written
  // rectangle gives its truncated width and height; either 0 is the text
  // error of an illegal grid and changes nothing.
  kit::RectanglePtr tileRect() const;
  void setTileRect(const kit::Rectangle& tile);

  bool collideMask(Mask& other) override;
  bool collideHitbox(Hitbox& other) override;
  bool collidePixelmask(Pixelmask& other) override;
  MaskTest checkFor(const runtime::Class& other) const override;
  // The smaller of the axis's x and y into out.x, the larger into out.y.
  static void squareProjection(const kit::Point& axis, kit::Point& out);

  // Position mode is kept as a field; nothing sets it and the cell
  // operations always take cell indices.
  bool usePositions = false;
  int32_t columns = 0;
  int32_t rows = 0;
  std::vector<std::vector<bool>> data;

 private:
  // The first solid cell under the box (scene pixels), scanned row by row.
  bool firstSolid(double x, double y, double width, double height, int32_t& column, int32_t& row) const;
  int32_t tileWidth_;
  int32_t tileHeight_;
};

}  // namespace quorvel::physics::collision
