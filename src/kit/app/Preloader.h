// The two preloaders of start-up.
//
// LibraryPreloader loads asset libraries (given, or by name through
// Assets.libraryPaths) and the images their preload tables mark, one piece
// per frame of the event loop, reporting progress (loaded, total) and then
// completion once. A library that cannot be read is traced, kept among the
// failures and skipped, so start-up goes on (its owner decides whether the
// application can do without it).
//
// Preloader wraps a loading-screen sprite: it shows the sprite under the
// display root, forwards progress to it as "progress" events, and on
// `start()` dispatches "complete" to it, removes it and reports its own
// completion.
//
// Depends on: Assets, display list, Lib. Does not: use threads.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "kit/assets/AssetLibrary.h"
#include "kit/display/Bitmap.h"

namespace kit {

class LibraryPreloader {
 public:
  void addLibrary(const AssetLibraryPtr& library);
  void addLibraryName(const std::string& name);
  void load();
  // Does one piece of loading; the event loop calls it every frame.
  void step();
  // Runs every step now (tests, tools).
  void finish();
  bool loading() const { return loading_; }
  bool complete() const { return complete_; }
  // Why each library that could not be read was skipped, in order.
  const std::vector<std::string>& failures() const { return failures_; }

  std::vector<std::function<void(int loaded, int total)>> onProgress;
  std::vector<std::function<void()>> onComplete;

 private:
  struct Job {
    AssetLibraryPtr library;  // preload one image of it, or load it by name
    std::string name;
  };
  void queuePreloads(const AssetLibraryPtr& library);
  std::vector<AssetLibraryPtr> libraries_;
  std::vector<std::string> names_;
  std::deque<Job> jobs_;
  std::vector<std::string> failures_;
  int loaded_ = 0, total_ = 0;
  bool loading_ = false, complete_ = false;
};

class Preloader {
 public:
  explicit Preloader(SpritePtr display);
  void update(int loaded, int total);
  void start();
  const SpritePtr& display() const { return display_; }

  std::vector<std::function<void()>> onComplete;

 private:
  SpritePtr display_;
  bool started_ = false;
};

}  // namespace kit
