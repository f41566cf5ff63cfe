// The seeds of the random sources: fixed by HELIX_RANDOM_SEED, each source
// (salt) its own; anything but a whole number there leaves them random.
#include "kit/system/RandomSeed.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Sets the variable for one test and takes it away afterwards.
class SeedVariable {
 public:
  explicit SeedVariable(const char* value) {
    if (value)
      setenv("HELIX_RANDOM_SEED", value, 1);
    else
      unsetenv("HELIX_RANDOM_SEED");
  }
  ~SeedVariable() { unsetenv("HELIX_RANDOM_SEED"); }
};

TEST(RandomSeed, AFixedSeedGivesEachSourceItsOwnSeedAgainAndAgain) {
  SeedVariable fixed("46");
  EXPECT_EQ(kit::randomSeed(1), kit::randomSeed(1));
  EXPECT_NE(kit::randomSeed(1), kit::randomSeed(2)) << "sources draw unrelated sequences";
  const uint64_t first = kit::randomSeed(1);
  SeedVariable next("47");
  EXPECT_NE(kit::randomSeed(1), first) << "another number, another seed";
}

TEST(RandomSeed, WithoutAWholeNumberTheSeedsStayRandom) {
  for (const char* value : {static_cast<const char*>(nullptr), "", "abc", "12x", "-", "99999999999999999999999"}) {
    SeedVariable set(value);
    // Two draws of 64 bits of entropy alike would be a fixed seed.
    EXPECT_NE(kit::randomSeed(1), kit::randomSeed(1)) << (value ? value : "(unset)");
  }
}

}  // namespace
