#include "kit/Lib.h"

#include <chrono>

namespace kit {

namespace {
std::function<int64_t()>& timerSource() {
  static std::function<int64_t()> source;
  return source;
}

constexpr double WRAP = 4294967296.0;  // 2^32: one turn of the 32-bit count
constexpr double HALF_WRAP = WRAP / 2;
}  // namespace

const SpritePtr& Lib::current() {
  static const SpritePtr root = [] {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "root1";
    return sprite;
  }();
  return root;
}

int64_t Lib::getTimer64() {
  if (timerSource()) return timerSource()();
  using namespace std::chrono;
  static const auto origin = steady_clock::now();
  return duration_cast<milliseconds>(steady_clock::now() - origin).count();
}

int32_t Lib::getTimer() { return wrapMilliseconds(getTimer64()); }

int32_t Lib::wrapMilliseconds(int64_t ms) { return static_cast<int32_t>(static_cast<uint32_t>(ms)); }

double Lib::timerDifference(double later, double earlier) {
  const double difference = later - earlier;
  // Two readings of a 32-bit count are never more than half a turn apart
  // in truth; a larger gap is the turn between them.
  if (difference < -HALF_WRAP) return difference + WRAP;
  if (difference >= HALF_WRAP) return difference - WRAP;
  return difference;
}

void Lib::setTimer(std::function<int64_t()> timer) { timerSource() = std::move(timer); }

}  // namespace kit
