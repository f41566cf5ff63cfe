// The fuzz target's committed seed corpus, replayed in the ordinary build:
// every file opens and walks cleanly or is refused with a text error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "com/quorvel/io/vrk/Typedefs.h"
#include "vrk/io/VrkReader.h"
#include "vrk/io/VrkWalker.h"

namespace {

// The corpus folder: from HELIX_SOURCE_DIR when the test is given it, else
// beside this source file (whose path may be relative to the build folder,
// the parent of the tests' working folder).
std::filesystem::path corpusFolder() {
  const std::filesystem::path inSource = std::filesystem::path("fuzz") / "corpus" / "vrk_reader";
  if (const char* source = std::getenv("HELIX_SOURCE_DIR")) return std::filesystem::path(source) / inSource;
  std::filesystem::path here = std::filesystem::path(__FILE__).parent_path();
  if (here.is_relative()) here = std::filesystem::current_path().parent_path() / here;
  return here / ".." / ".." / ".." / ".." / ".." / inSource;
}

TEST(VrkSeedCorpus, EverySeedIsReadOrRefusedWithATextError) {
  std::filesystem::path corpus = corpusFolder();
  ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
  int accepted = 0, seen = 0;
  for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path(), std::ios::binary);
    vrk::io::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ++seen;
    for (bool eager : {true, false}) {
      vrk::io::VrkReader reader(quorvel::io::vrk::Typedefs::get(), false, eager);
      try {
        reader.readData(bytes);
        vrk::io::VrkWalker(reader).walkRoot();
        reader.getRoot();
        accepted += eager;
      } catch (const runtime::Error& e) {
        EXPECT_TRUE(e.isText());
      }
    }
  }
  EXPECT_GT(seen, 0);
  // The writer's seeds themselves are valid files.
  EXPECT_GE(accepted, 5);
}

}  // namespace
