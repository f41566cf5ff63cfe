/*
 * Places the bubbles once and then only grows the radius they share. The start method derives a
 * grid from the screen's aspect, picks one random point for each cell, puts the shape on the layer
 * and tweens radius. Each draw clears the shape and repaints a circle at every point; for "in" it
 * first renders the scene into drawBitmap, which then fills the circles. The screen size is read
 * in start and kept, so draw works with that size until start runs again.
 */
#include "com/quorvel/graphics/transitions/BubblesTransition.h"

#include <cmath>
#include <random>

#include "kit/system/RandomSeed.h"
#include "runtime/ClassBuilder.h"
#include "runtime/Convert.h"

namespace quorvel::graphics::transitions {

using runtime::Dynamic;

namespace {

// Created on first use and shared by all instances; seedRandom reaches the same generator, so it
// replaces the seed given here.
std::mt19937& generator() {
  // Seeded as the game's other random sources, so a replay draws the same bubbles.
  static std::mt19937 g{static_cast<std::mt19937::result_type>(kit::randomSeed(3))};
  return g;
}

}  // namespace

// The largest raw value, 4294967295, divided by 4294967296 stays just below 1, and start relies on
// 1 never being reached.
double BubblesTransition::random() {
  // Made from the raw 32 bits so that a seeded run places the same bubbles
  // with every standard library.
  return generator()() / 4294967296.0;
}

void BubblesTransition::seedRandom(uint32_t seed) { generator().seed(seed); }

BubblesTransition::BubblesTransition(const std::string& direction, double duration, int32_t numBubbles, int32_t color)
    : Transition(duration), color(color), numBubbles(numBubbles) {
  this->direction = Dynamic(direction);
}

void BubblesTransition::start() {
  active = true;
  rect = std::make_shared<kit::Shape>();
  graphics = rect->graphics;
  const ScreenPixels screen = ScreenPixels::current();
  screenWidth = screen.intWidth;
  screenHeight = screen.intHeight;
  if (directionIs(IN)) {
    fillScreen(*graphics, color, screenWidth, screenHeight);
  }
  drawBitmap = std::make_shared<kit::BitmapData>(screenWidth, screenHeight);

  // A grid of square cells with the screen's aspect. An empty screen or too
  // few bubbles for one row gives no cells (and an end radius of 0) rather
  // than a division by zero.
  int32_t rows = 0, columns = 0;
  double cell = 0;
  if (screenWidth > 0 && screenHeight > 0 && numBubbles > 0) {
    const double aspect = double(screenWidth) / screenHeight;
    // For 1000 by 600 and 50 bubbles the aspect is about 1.67: rows is the root of 30 cut to 5,
    // columns is 8.33 cut to 8, and a cell is 600 / 5 = 120. Cutting both down gives 40 bubbles
    // here, below the number asked for.
    rows = runtime::truncToInt(std::sqrt(numBubbles / aspect));
    columns = runtime::truncToInt(rows * aspect);
    if (rows > 0) cell = double(screenHeight) / rows;
  }
  bubblePositions.clear();
  if (rows > 0) {
    // Centres the grid on the screen. In the same example 8 columns cover 960 of 1000 pixels, so
    // x0 is 20 and an equal strip is left on the right.
    const double x0 = -runtime::truncToInt(columns * cell - screenWidth) * 0.5;
    const double y0 = -runtime::truncToInt(rows * cell - screenHeight) * 0.5;
    double y = y0;
    for (int32_t row = 0; row < rows; ++row) {
      double x = x0;
      for (int32_t column = 0; column < columns; ++column) {
        // The two numbers are drawn in separate statements because C++ leaves the order of
        // evaluating call arguments open, and a seeded run has to give x the first one.
        const double u1 = random();
        const double u2 = random();
        // Adding 1 before the floor lets the offset reach the far edge of the cell: with a cell of
        // 120 it is a whole number from 0 to 120.
        bubblePositions.emplace_back(std::floor(u1 * (cell + 1)) + x, std::floor(u2 * (cell + 1)) + y);
        x += cell;
      }
      y += cell;
    }
  }
  beginRadius = 0;
  // A circle as large as the diagonal covers its whole cell from any spot inside it; a cell of 120
  // gives 169.7, rounded up to 170.
  endRadius = rows > 0 ? std::ceil(std::hypot(cell, cell)) : 0;
  radius = beginRadius;
  addToLayer(rect);
  tweenToEnd(Dynamic(self()), {{"radius", Dynamic(endRadius)}});
}

void BubblesTransition::draw(const Dynamic&) {
  if (!graphics) return;
  graphics->clear();
  if (directionIs(IN)) {
    // The scene is rendered anew on each draw and before the circles are filled, so the bubbles
    // show it as it is now.
    if (drawBitmap) renderScene(*drawBitmap);
    fillScreen(*graphics, color, screenWidth, screenHeight);
    for (const auto& p : bubblePositions) {
      graphics->beginBitmapFill(drawBitmap);
      graphics->drawCircle(p.x, p.y, radius);
      graphics->endFill();
    }
  } else if (directionIs(OUT)) {
    for (const auto& p : bubblePositions) {
      graphics->beginFill(color, 1);
      graphics->drawCircle(p.x, p.y, radius);
      graphics->endFill();
    }
  }
}

void BubblesTransition::cleanup() { removeFromLayer(rect); }

HELIX_DEFINE_CLASS(BubblesTransition, "com.quorvel.graphics.transitions.BubblesTransition", Transition) {
  c.factory([](runtime::Args args) -> runtime::ObjectPtr {
     return std::make_shared<BubblesTransition>(runtime::argAt<std::string>(args, 0), runtime::argAt<double>(args, 1),
                                                runtime::argOr<int32_t>(args, 2, 50),
                                                runtime::argOr<int32_t>(args, 3, DEFAULT_COLOR));
   })
      .field("color", &BubblesTransition::color)
      .field("numBubbles", &BubblesTransition::numBubbles)
      .field("radius", &BubblesTransition::radius)
      .field("beginRadius", &BubblesTransition::beginRadius)
      .field("endRadius", &BubblesTransition::endRadius)
      .field("rect", &BubblesTransition::rect)
      .field("graphics", &BubblesTransition::graphics)
      .field("drawBitmap", &BubblesTransition::drawBitmap)
      .property(
          "bubblePositions",
          [](BubblesTransition& t) {
            // Scripts get clones in a new list, so changing a point there moves no bubble until
            // the list is assigned back.
            auto list = Dynamic::array();
            for (const auto& p : t.bubblePositions) list.asArray().items.push_back(Dynamic(p.clone()));
            return list;
          },
          [](BubblesTransition& t, const Dynamic& v) {
            // The old points go first, so a value that is not an array leaves no bubbles; items
            // that are not points are skipped.
            t.bubblePositions.clear();
            if (!v.isArray()) return;
            for (const auto& item : v.asArray().items)
              if (auto p = item.as<kit::Point>()) t.bubblePositions.emplace_back(p->x, p->y);
          })
      .field("screenWidth", &BubblesTransition::screenWidth)
      .field("screenHeight", &BubblesTransition::screenHeight);
}

}  // namespace quorvel::graphics::transitions
