#include "runtime/Restart.h"

#include <utility>

namespace runtime {

namespace {

struct Entry {
  std::string name;
  RestartStep step;
};

std::vector<Entry>& entries() {
  static std::vector<Entry> all;
  return all;
}

}  // namespace

void registerRestart(const std::string& name, RestartStep step) {
  for (auto& entry : entries())
    if (entry.name == name) {
      entry.step = step;
      return;
    }
  entries().push_back({name, step});
}

void restartAll() {
  // A step may not register others; walk a copy so it cannot invalidate the walk.
  const std::vector<Entry> steps = entries();
  for (const auto& entry : steps)
    if (entry.step) entry.step();
}

std::vector<std::string> restartNames() {
  std::vector<std::string> names;
  for (const auto& entry : entries()) names.push_back(entry.name);
  return names;
}

void clearRestarts() { entries().clear(); }

}  // namespace runtime
