// A hidden window of the given size: the GL context of tests that draw
// (offscreen under the tests' SDL driver).
#pragma once

#include <memory>

#include "kit/app/Window.h"

namespace testing_support {

inline kit::WindowPtr hiddenWindow(int width, int height) {
  auto attributes = std::make_shared<kit::WindowAttributes>();
  attributes->width = width;
  attributes->height = height;
  attributes->hidden = true;
  return std::make_shared<kit::Window>(attributes);
}

}  // namespace testing_support
