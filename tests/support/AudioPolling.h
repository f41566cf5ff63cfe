// Waiting on sounds that the null device mixes in real time: poll the
// device as the game's frames do, with a generous limit, never assuming a
// speed.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "kit/media/AudioDevice.h"

namespace testing_support {

// Polls until `done` holds or 10 s pass; false on the limit.
inline bool pollUntil(const std::function<bool()>& done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    kit::AudioDevice::poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Polls for at least `ms` of real time.
inline void pollFor(int ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (std::chrono::steady_clock::now() < until) {
    kit::AudioDevice::poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

}  // namespace testing_support
