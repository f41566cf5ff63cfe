/*
 * Runs GLUtil against a real GL context from a hidden window. The first initialize reads the
 * maximum texture size, traces it and sets the limit, and a repeat stays silent. An image is then
 * uploaded and rendered to show that its texture alone is enough to draw it.
 */
#include "com/quorvel/graphics/GLUtil.h"

#include <gtest/gtest.h>

#include "kit/app/Window.h"
#include "kit/display/Bitmap.h"
#include "kit/gl/GLTexture.h"
#include "kit/gl/Renderer.h"
#include "support/HiddenWindow.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::graphics::GLUtil;

TEST(GLUtilGLTest, InitializeReadsTheLimitOnceAndUploadedImagesStillDraw) {
  // The window comes first because initialize needs a current GL context to query.
  auto window = testing_support::hiddenWindow(16, 16);
  GLUtil::resetStatics();
  {
    testing_support::TraceCapture traces;
    GLUtil::initialize();
    ASSERT_EQ(traces.lines().size(), 1u);
    EXPECT_EQ(traces.lines()[0], "GL value of MAX_TEXTURE_SIZE: " + std::to_string(kit::GLTexture::maxTextureSize()));
    EXPECT_EQ(GLUtil::textureLimit(), GLUtil::limitFromGL(kit::GLTexture::maxTextureSize()));
    traces.clear();
    GLUtil::initialize();
    EXPECT_TRUE(traces.lines().empty()) << "a second call does nothing";
  }
  auto image = std::make_shared<kit::BitmapData>(4, 4, true, 0xFF00FF00);
  GLUtil::uploadTexture(image, true);
  // The pixels can no longer be read from memory, so the green found below must come from the
  // texture.
  EXPECT_FALSE(image->readable());
  kit::Sprite root;
  root.addChild(std::make_shared<kit::Bitmap>(image));
  auto shot = window->renderer().renderToImage(root, 8, 8, 0xFF000000);
  EXPECT_EQ(shot->getPixel32(1, 1), 0xFF00FF00u) << "drawn from its texture";
  EXPECT_EQ(shot->getPixel32(5, 5), 0xFF000000u);
  GLUtil::resetStatics();
}

}  // namespace
