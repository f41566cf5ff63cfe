/*
 * Checks that a BitmapWrapper places its image by scale, origin and parent anchor.
 */
#include "com/quorvel/graphics/BitmapWrapper.h"

#include <gtest/gtest.h>

#include "com/quorvel/settings/EngineSettings.h"

namespace {

using quorvel::settings::EngineSettings;
using quorvel::graphics::BitmapWrapper;

TEST(BitmapWrapperTest, TheImagePivotsAboutItsOriginWithoutMoving) {
  EngineSettings::resetStatics();
  EngineSettings::s.SCALE = 2;
  auto img = std::make_shared<kit::Bitmap>(std::make_shared<kit::BitmapData>(8, 8));
  BitmapWrapper w(img);
  w.set_imgX(10);
  w.set_imgY(20);
  EXPECT_DOUBLE_EQ(w.x, 20);
  EXPECT_DOUBLE_EQ(w.y, 40);
  // At scale 2 the origin moves the wrapper by +10 and the image inside by -10, so the picture
  // stays at 20, 40.
  w.setOrigin(5, 5);
  EXPECT_DOUBLE_EQ(w.x, 30);
  EXPECT_DOUBLE_EQ(w.y, 50);
  EXPECT_DOUBLE_EQ(img->x, -10);
  EXPECT_DOUBLE_EQ(img->y, -10);
  EXPECT_EQ(w.numChildren(), 1);

  w.cacheParentAnchor = std::make_shared<kit::Point>(6, 8);
  // At scale 1, x is 10 + 5, less the anchor's 6.
  EngineSettings::s.SCALE = 1;
  w.updateScale();
  EXPECT_DOUBLE_EQ(w.x, 15 - 6);
  EXPECT_DOUBLE_EQ(w.y, 25 - 8);
  w.set_smoothing(true);
  EXPECT_TRUE(img->smoothing);
  EngineSettings::resetStatics();
}

}  // namespace
