/*
 * Checks the limit's arithmetic without a GL context: 8191 halves to 4095 by integer division,
 * 16384 stops at the 4096 cap, and -5 gives 0.
 */
#include "com/quorvel/graphics/GLUtil.h"

#include <gtest/gtest.h>

namespace {

using quorvel::graphics::GLUtil;

TEST(GLUtilTest, TheLimitIsHalfTheGLSizeCappedAt4096AndTheCapUntilKnown) {
  struct Case {
    int64_t gl;
    int32_t limit;
  };
  for (const auto& c :
       {Case{16384, 4096}, Case{8192, 4096}, Case{8191, 4095}, Case{4096, 2048}, Case{0, 0}, Case{-5, 0}})
    EXPECT_EQ(GLUtil::limitFromGL(c.gl), c.limit) << c.gl;
  GLUtil::resetStatics();
  EXPECT_TRUE(GLUtil::s.textureMaxSize.isNull());
  EXPECT_EQ(GLUtil::textureLimit(), GLUtil::MAX_TEXTURE_CAP);
}

}  // namespace
