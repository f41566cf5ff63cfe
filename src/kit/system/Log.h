// Log: how much the platform itself logs (SDL's log, which the window, the
// audio device and the GL context write to). The level is 0 (nothing) to
// 5 (everything); each level lets through its own kind of message and every
// kind more severe: 1 errors, 2 warnings, 3 information, 4 debugging, 5
// verbose detail. Setting it sets every SDL log category's priority.
//
// Depends on: SDL's log. Does not: touch the game's own trace.
#pragma once

#include "runtime/Object.h"

namespace kit {

class Log : public runtime::Object {
  HELIX_CLASS(Log)
 public:
  static constexpr int NONE = 0;
  static constexpr int VERBOSE = 5;

  static int level() { return level_; }
  // A level outside 0 to 5 counts as the nearest of them.
  static void setLevel(int level);

 private:
  static inline int level_ = 3;  // SDL's default for an application's own messages
};

}  // namespace kit
