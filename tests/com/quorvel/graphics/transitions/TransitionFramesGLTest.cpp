// Frames of the transitions as the window's renderer shows them, over a
// scene with a full-screen image, a few actor sprites and a drawn circle that
// move right after the transition starts: compared with references drawn by
// the renderer when the transitions still composited their images on the
// CPU, so the GPU path shows what that path showed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "com/quorvel/engine/EngineStartup.h"
#include "com/quorvel/graphics/transitions/BlindsTransition.h"
#include "com/quorvel/graphics/transitions/BubblesTransition.h"
#include "com/quorvel/graphics/transitions/CircleTransition.h"
#include "com/quorvel/graphics/transitions/CrossfadeTransition.h"
#include "com/quorvel/graphics/transitions/FadeTransitions.h"
#include "com/quorvel/graphics/transitions/PixelizeTransition.h"
#include "com/quorvel/graphics/transitions/RectangleTransition.h"
#include "com/quorvel/graphics/transitions/SlideTransition.h"
#include "com/quorvel/settings/ScreenStatics.h"
#include "kit/display/Bitmap.h"
#include "kit/gl/Renderer.h"
#include "kit/tween/Actuate.h"
#include "support/GoldenImage.h"
#include "support/HiddenWindow.h"

// Named: the test files of a batch share one compilation unit.
namespace transition_frames {

namespace tr = quorvel::graphics::transitions;

constexpr int WIDTH = 320, HEIGHT = 160;
constexpr int32_t BLACK = static_cast<int32_t>(0xFF000000u);
constexpr int32_t PURPLE = 0x602080;

// Gradients under a checker of 8-pixel squares and lines one pixel wide: a
// sample taken one pixel off shows.
kit::BitmapDataPtr pattern(int width, int height) {
  auto image = std::make_shared<kit::BitmapData>(width, height, true, 0);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const bool line = x % 17 == 0 || y % 13 == 0;
      const uint32_t r = line ? 255 : uint32_t(x * 255 / (width - 1));
      const uint32_t g = line ? 255 : uint32_t(y * 255 / (height - 1));
      const uint32_t b = ((x / 8 + y / 8) % 2) ? 200 : 40;
      image->setPixel32(x, y, 0xFF000000u | r << 16 | g << 8 | b);
    }
  return image;
}

class TransitionFramesGLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = testing_support::hiddenWindow(WIDTH, HEIGHT);
    quorvel::engine::startup();
    kit::SimpleActuator::getTime = [this] { return seconds; };
    screen.screenWidth = WIDTH;
    screen.screenHeight = HEIGHT;
    screen.screenWidthHalf = WIDTH / 2;
    screen.screenHeightHalf = HEIGHT / 2;
    root = std::make_shared<kit::Sprite>();
    color = std::make_shared<kit::Shape>();
    master = std::make_shared<kit::Sprite>();
    layer = std::make_shared<kit::Sprite>();
    master->addChild(std::make_shared<kit::Bitmap>(pattern(WIDTH, HEIGHT)));
    auto sheet = pattern(24, 24);
    for (int i = 0; i < 4; ++i) {
      auto actor = std::make_shared<kit::Sprite>();
      actor->addChild(std::make_shared<kit::Bitmap>(sheet));
      master->addChild(actor);
      actors.push_back(actor);
    }
    drawn = std::make_shared<kit::Shape>();
    drawn->graphics->beginFill(0x30C050);
    drawn->graphics->drawCircle(0, 0, 30);
    drawn->graphics->endFill();
    master->addChild(drawn);
    root->addChild(color);
    root->addChild(master);
    root->addChild(layer);
    window->stage()->addChild(root);
    tr::Transition::stage = {layer, color, master, &screen};
    paintScene(0x203060, 0);
  }
  void TearDown() override {
    tr::Transition::stage = {};
    kit::SimpleActuator::getTime = {};
    kit::Actuate::resetStatics();
  }
  // The background colour, and the actors and the circle shifted by `dx`.
  void paintScene(int32_t background, double dx) {
    auto& g = *color->graphics;
    g.clear();
    g.beginFill(background);
    g.drawRect(0, 0, WIDTH, HEIGHT);
    g.endFill();
    for (size_t i = 0; i < actors.size(); ++i) {
      actors[i]->x = 30 + double(i) * 70 + dx;
      actors[i]->y = 20 + double(i % 2) * 90;
    }
    drawn->x = 250 - dx;
    drawn->y = 80;
  }
  // The tween clock at `at` seconds, the tweens advanced, the transition
  // drawn, and the stage as the window shows it.
  kit::BitmapDataPtr frameAt(tr::Transition& t, double at) {
    seconds = at;
    kit::Actuate::update();
    t.draw({});
    return window->renderer().renderToImage(*window->stage(), WIDTH, HEIGHT, 0xFF000000u);
  }

  kit::WindowPtr window;
  quorvel::settings::ScreenStatics screen;
  kit::SpritePtr root, master, layer;
  kit::ShapePtr color, drawn;
  std::vector<kit::SpritePtr> actors;
  double seconds = 0;
};

TEST_F(TransitionFramesGLTest, EachKindShowsWhatTheCompositedFramesShowed) {
  struct Case {
    const char* name;
    std::function<tr::TransitionPtr()> make;
    double at;  // seconds into a transition of one second
    // The reference, when another kind's frame shows the same picture.
    const char* sameAs = nullptr;
  };
  const Case cases[] = {
      {"slide-left", [&] { return std::make_shared<tr::SlideTransition>(master, color, 1.0, "left"); }, 0.5},
      {"slide-up", [&] { return std::make_shared<tr::SlideTransition>(master, color, 1.0, "up"); }, 0.3},
      {"fade-out", [] { return std::make_shared<tr::FadeOutTransition>(1.0, PURPLE); }, 0.5},
      // Halfway, fading the colour away shows what fading it in shows.
      {"fade-in", [] { return std::make_shared<tr::FadeInTransition>(1.0, PURPLE); }, 0.5, "fade-out"},
      {"crossfade", [&] { return std::make_shared<tr::CrossfadeTransition>(root, 1.0); }, 0.4},
      {"rectangle-in", [] { return std::make_shared<tr::RectangleTransition>("in", 1.0, BLACK); }, 0.35},
      {"rectangle-out", [] { return std::make_shared<tr::RectangleTransition>("out", 1.0, PURPLE); }, 0.45},
      {"circle-in", [] { return std::make_shared<tr::CircleTransition>("in", 1.0, PURPLE); }, 0.5},
      // Cell size 3: the grid overhangs by 1 pixel, its cells sit at half pixels.
      {"pixelize-3", [] { return std::make_shared<tr::PixelizeTransition>(1.0, 15, 1); }, 0.85},
      {"pixelize-2", [] { return std::make_shared<tr::PixelizeTransition>(1.0, 15, 1); }, 0.9},
      {"pixelize-9", [] { return std::make_shared<tr::PixelizeTransition>(1.0, 1, 15); }, 0.6},
      {"bubbles-in", [] { return std::make_shared<tr::BubblesTransition>("in", 1.0, 50, BLACK); }, 0.5},
      {"bubbles-out", [] { return std::make_shared<tr::BubblesTransition>("out", 1.0, 50, PURPLE); }, 0.4},
      // Nine blinds: their edges fall inside pixels.
      {"blinds-in", [] { return std::make_shared<tr::BlindsTransition>("in", 1.0, 9, PURPLE); }, 0.5},
      {"blinds-out-end", [] { return std::make_shared<tr::BlindsTransition>("out", 1.0, 9, BLACK); }, 1.0},
  };
  // cairo's anti-aliasing of curves is off the exact coverage by up to a
  // sixteenth of an edge's contrast; a wrong colour, a missing cell row or
  // a picture shifted by a pixel differs by far more, on far more pixels.
  const testing_support::GoldenTolerance tolerance{16, 100};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    paintScene(0x203060, 0);
    tr::BubblesTransition::seedRandom(7);
    seconds = 0;
    auto t = c.make();
    t->start();
    paintScene(0x305020, 40);  // the scene the transition now draws over
    EXPECT_TRUE(testing_support::matchesGolden(*frameAt(*t, c.at),
                                               HELIX_SOURCE_DIR "/tests/fixtures/golden/transition-frame-" +
                                                   std::string(c.sameAs ? c.sameAs : c.name) + ".png",
                                               tolerance));
    t->deactivate();
    t->cleanup();
  }
}

// Where the cells of a mosaic meet inside pixels, what lies beneath shows
// through. A frame right after the transition drew its scene image may take
// that from the image; the same frame drawn again, with no image drawn
// since, lays the cells over what the screen draws beneath them, and both
// must show the same, also when the screen holds more or other than the
// image there.
TEST_F(TransitionFramesGLTest, AMosaicShowsWhatLiesBeneathItWhereItsCellsMeet) {
  auto between = std::make_shared<kit::Shape>();
  between->graphics->beginFill(0xFF0000, 0.5);
  between->graphics->drawRect(0, 0, WIDTH, HEIGHT);
  between->graphics->endFill();
  between->visible = false;
  root->addChildAt(between, 2);
  struct Case {
    const char* name;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"the scene alone", [] {}},
      {"a colour between the scene and the transition layer", [&] { between->visible = true; }},
      {"the scene's layers moved", [&] { master->x = 2; }},
      {"the scene's layers half transparent", [&] { master->alpha = 0.5; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    paintScene(0x203060, 0);
    between->visible = false;
    master->x = 0;
    master->alpha = 1;
    c.change();
    seconds = 0;
    // Cells of 3 on a screen 320 wide overhang by 1 pixel: they meet at
    // half pixels across.
    auto t = std::make_shared<tr::PixelizeTransition>(1.0, 3, 3);
    t->start();
    const auto justDrawn = frameAt(*t, 0.5);
    const auto drawnAgain = window->renderer().renderToImage(*window->stage(), WIDTH, HEIGHT, 0xFF000000u);
    int differing = 0;
    for (int y = 0; y < HEIGHT; ++y)
      for (int x = 0; x < WIDTH; ++x) {
        const uint32_t a = justDrawn->getPixel32(x, y), b = drawnAgain->getPixel32(x, y);
        for (int shift = 0; shift < 32; shift += 8)
          if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 2) {
            ++differing;
            break;
          }
      }
    EXPECT_EQ(differing, 0);
    t->deactivate();
    t->cleanup();
  }
}

// Cells that meet inside pixels down the screen (cell size 7 on this
// screen) or both across and down (13): the frame right after the scene
// image was drawn shows the reference, and the same as the frame drawn
// again over what the screen draws beneath the cells.
TEST_F(TransitionFramesGLTest, AMosaicWhoseCellsMeetDownOrBothWaysShowsItsReference) {
  for (const int size : {7, 13}) {
    SCOPED_TRACE(size);
    paintScene(0x203060, 0);
    seconds = 0;
    auto t = std::make_shared<tr::PixelizeTransition>(1.0, size, size);
    t->start();
    paintScene(0x305020, 40);
    const auto justDrawn = frameAt(*t, 0.5);
    EXPECT_TRUE(testing_support::matchesGolden(
        *justDrawn,
        HELIX_SOURCE_DIR "/tests/fixtures/golden/transition-frame-pixelize-" + std::to_string(size) + ".png", {1, 0}));
    const auto drawnAgain = window->renderer().renderToImage(*window->stage(), WIDTH, HEIGHT, 0xFF000000u);
    int most = 0;
    for (int y = 0; y < HEIGHT; ++y)
      for (int x = 0; x < WIDTH; ++x) {
        const uint32_t a = justDrawn->getPixel32(x, y), b = drawnAgain->getPixel32(x, y);
        for (int shift = 0; shift < 32; shift += 8)
          most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
      }
    EXPECT_LE(most, 1);
    t->deactivate();
    t->cleanup();
  }
}

}  // namespace transition_frames
