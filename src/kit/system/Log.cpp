#include "kit/system/Log.h"

#include <algorithm>

#include <SDL_log.h>

#include "runtime/ClassBuilder.h"

namespace kit {

HELIX_DEFINE_CLASS(Log, "kit.system.Log", runtime::Object) {
  c.staticProperty(
      "level", [] { return Log::level(); }, [](const runtime::Dynamic& v) { Log::setLevel(v.toInt()); });
}

void Log::setLevel(int level) {
  level_ = std::clamp(level, NONE, VERBOSE);
  // SDL drops a message below its category's priority: one past the most
  // severe kind drops them all.
  static constexpr SDL_LogPriority byLevel[] = {SDL_NUM_LOG_PRIORITIES, SDL_LOG_PRIORITY_ERROR,
                                                SDL_LOG_PRIORITY_WARN,  SDL_LOG_PRIORITY_INFO,
                                                SDL_LOG_PRIORITY_DEBUG, SDL_LOG_PRIORITY_VERBOSE};
  SDL_LogSetAllPriority(byLevel[level_]);
}

}  // namespace kit
