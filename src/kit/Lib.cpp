#include "kit/Lib.h"

#include <chrono>

namespace kit {

namespace {
std::function<int32_t()>& timerSource() {
  static std::function<int32_t()> source;
  return source;
}
}  // namespace

const SpritePtr& Lib::current() {
  static const SpritePtr root = [] {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "root1";
    return sprite;
  }();
  return root;
}

int32_t Lib::getTimer() {
  if (timerSource()) return timerSource()();
  using namespace std::chrono;
  static const auto origin = steady_clock::now();
  return static_cast<int32_t>(duration_cast<milliseconds>(steady_clock::now() - origin).count());
}

void Lib::setTimer(std::function<int32_t()> timer) { timerSource() = std::move(timer); }

}  // namespace kit
