// The shader document fuzz target's committed seed corpus, replayed in the
// ordinary build: every document gives its programs or is refused with a
// text error naming it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "kit/gl/ShaderFile.h"
#include "runtime/Error.h"

namespace {

TEST(ShaderFileSeedCorpus, EverySeedGivesItsProgramsOrIsRefusedWithATextError) {
  const auto corpus = std::filesystem::path(HELIX_SOURCE_DIR) / "fuzz" / "corpus" / "shader_file";
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  int read = 0, refused = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string name = entry.path().filename().string();
    try {
      const auto file = kit::ShaderFile::parse(text, name);
      EXPECT_FALSE(file.fragment.empty());
      ++read;
    } catch (const runtime::Error& e) {
      ASSERT_TRUE(e.isText());
      EXPECT_NE(e.value().toString().find(name), std::string::npos);
      ++refused;
    }
  }
  EXPECT_GE(read, 2);
  EXPECT_GE(refused, 2);
}

}  // namespace
