// Shader files are read from the game's data folder only: a name that
// climbs out of it, starts at a root or names a drive is refused with a
// text error naming it, before any file is read, and a missing file is a
// text error too; none of them makes an effect.
#include <gtest/gtest.h>

#include "com/quorvel/graphics/shaders/PostProcess.h"
#include "com/quorvel/graphics/shaders/ShadersStartup.h"
#include "runtime/Class.h"
#include "support/ErrorText.h"
#include "support/TraceCapture.h"

namespace {

using quorvel::graphics::shaders::PostProcess;
using testing_support::errorOf;

TEST(ShaderFilePathTest, NamesInsideTheDataFolderResolveUnderIt) {
  EXPECT_EQ(PostProcess::shaderFilePath("wave.frag"), "assets/data/wave.frag");
  EXPECT_EQ(PostProcess::shaderFilePath("fx/crt.glslx"), "assets/data/fx/crt.glslx");
  // Dots inside a name are no way up.
  EXPECT_EQ(PostProcess::shaderFilePath("fx/a..b.frag"), "assets/data/fx/a..b.frag");
  EXPECT_EQ(PostProcess::shaderFilePath("..frag"), "assets/data/..frag");
}

TEST(ShaderFilePathTest, NamesLeavingTheDataFolderAreRefused) {
  struct Case {
    std::string name;
    const char* reason;
  } cases[] = {
      {"", "empty"},
      {"..", "leaves the data folder"},
      {"../config/game-config.json", "leaves the data folder"},
      {"fx/../../secret.frag", "leaves the data folder"},
      {"fx\\..\\..\\secret.frag", "leaves the data folder"},
      {"fx/..", "leaves the data folder"},
      {"/etc/passwd", "absolute path"},
      {"\\\\server\\share\\x.frag", "absolute path"},
      {"C:/Windows/x.frag", "drive"},
      {"c:x.frag", "drive"},
      {"file:x.frag", "drive"},
      {std::string("x\0.frag", 7), "control character"},
      {"x\n.frag", "control character"},
  };
  for (const auto& c : cases) {
    const std::string error = errorOf([&] { PostProcess::shaderFilePath(c.name); });
    EXPECT_NE(error.find(c.reason), std::string::npos) << "name \"" << c.name << "\": " << error;
  }
}

TEST(ShaderFilePathTest, ExternalShadersAndPassesOutsideTheFolderAreTextErrors) {
  quorvel::graphics::shaders::startup();
  testing_support::TraceCapture traces;
  const runtime::Dynamic climbing[] = {runtime::Dynamic("../../etc/passwd")};
  EXPECT_NE(errorOf([&] {
              runtime::createInstance("com.quorvel.graphics.shaders.ExternalShader", climbing);
            }).find("leaves the data folder"),
            std::string::npos);
  // A pass given a file path directly gets the same rule.
  const runtime::Dynamic direct[] = {runtime::Dynamic(), runtime::Dynamic("/etc/passwd"), runtime::Dynamic(false)};
  EXPECT_NE(errorOf([&] {
              runtime::createInstance("com.quorvel.graphics.shaders.PostProcess", direct);
            }).find("not in the game's data folder"),
            std::string::npos);
  const runtime::Dynamic missing[] = {runtime::Dynamic("no-such-shader.frag")};
  EXPECT_NE(errorOf([&] {
              runtime::createInstance("com.quorvel.graphics.shaders.ExternalShader", missing);
            }).find("assets/data/no-such-shader.frag is missing"),
            std::string::npos);
  // Refused before anything was compiled.
  EXPECT_TRUE(traces.lines().empty());
}

}  // namespace
