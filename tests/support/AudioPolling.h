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

// Asks for the audio device and polls until its opening has settled, open
// or not (10 s at most), as the game's first frames would: whether it is
// open.
inline bool awaitAudioDevice() {
  kit::AudioDevice::beginOpening();
  pollUntil([] { return !kit::AudioDevice::opening(); });
  return kit::AudioDevice::available();
}

}  // namespace testing_support
