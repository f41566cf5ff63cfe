#include "kit/system/RandomSeed.h"

#include <cerrno>
#include <cstdlib>
#include <random>

namespace kit {

namespace {

// splitmix64's finaliser: neighbouring seeds and salts give far-apart states.
uint64_t mixed(uint64_t v) {
  v += 0x9E3779B97F4A7C15ull;
  v = (v ^ (v >> 30)) * 0xBF58476D1CE4E5B9ull;
  v = (v ^ (v >> 27)) * 0x94D049BB133111EBull;
  return v ^ (v >> 31);
}

}  // namespace

uint64_t randomSeed(uint64_t salt) {
  const char* fixed = std::getenv("HELIX_RANDOM_SEED");
  if (fixed && *fixed) {
    char* end = nullptr;
    errno = 0;
    const unsigned long long value = std::strtoull(fixed, &end, 10);
    // Anything but a plain whole number leaves the sources random.
    if (errno == 0 && end && *end == '\0') return mixed(value ^ mixed(salt));
  }
  std::random_device entropy;
  return (static_cast<uint64_t>(entropy()) << 32) ^ entropy();
}

}  // namespace kit
