/*
 * Loads asset libraries and their images one job per step, so frames can run between jobs, and
 * drives a display meanwhile. Names and libraries are added first; load() queues them once, and
 * step() or finish() drains the queue and calls the listeners. The display receives counts through
 * update() and is removed by start().
 */
#include "kit/app/Preloader.h"

#include "kit/Lib.h"
#include "kit/events/Event.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace kit {

void LibraryPreloader::addLibrary(const AssetLibraryPtr& library) {
  if (library) libraries_.push_back(library);
}

void LibraryPreloader::addLibraryName(const std::string& name) { names_.push_back(name); }

void LibraryPreloader::load() {
  if (loading_ || complete_) return;
  loading_ = true;
  for (const auto& name : names_) jobs_.push_back({nullptr, name});
  for (const auto& library : libraries_) queuePreloads(library);
  // Not final: one name gives a total of 1, but if its library wants three images, the first
  // progress call reports 1 of 4.
  total_ = static_cast<int>(jobs_.size());
}

void LibraryPreloader::queuePreloads(const AssetLibraryPtr& library) {
  for (const auto& [path, wanted] : library->preload)
    if (wanted) jobs_.push_back({library, path});
}

void LibraryPreloader::step() {
  if (!loading_) return;
  if (!jobs_.empty()) {
    Job job = jobs_.front();
    jobs_.pop_front();
    if (job.library) {
      job.library->loadImage(job.name);
    } else {
      try {
        auto library = Assets::loadLibrary(job.name);
        const size_t before = jobs_.size();
        queuePreloads(library);
        total_ += static_cast<int>(jobs_.size() - before);
      } catch (const runtime::Error& e) {
        // A text error costs only this library and still counts as progress; any other error
        // leaves the step.
        if (!e.isText()) throw;
        failures_.push_back("Could not load the asset library " + job.name + ": " + e.value().toString());
        runtime::trace(failures_.back());
      }
    }
    ++loaded_;
    // Iterates over a copy, so a listener may change the list while it runs.
    const auto listeners = onProgress;
    for (const auto& fn : listeners) fn(loaded_, total_);
    // The last job falls through to completion in the same step, as does an empty queue.
    if (!jobs_.empty()) return;
  }
  loading_ = false;
  complete_ = true;
  const auto listeners = onComplete;
  for (const auto& fn : listeners) fn();
}

void LibraryPreloader::finish() {
  while (loading_) step();
}

Preloader::Preloader(SpritePtr display) : display_(std::move(display)) {
  if (display_) Lib::current()->addChild(display_);
}

void Preloader::update(int loaded, int total) {
  if (display_) display_->dispatchEvent(std::make_shared<ProgressEvent>(Event::PROGRESS, loaded, total));
}

void Preloader::start() {
  if (started_) return;
  // Set before the listeners run, so a nested call does nothing.
  started_ = true;
  if (display_) {
    display_->dispatchEvent(std::make_shared<Event>(Event::COMPLETE));
    if (auto parent = display_->parentPtr()) parent->removeChild(display_);
  }
  const auto listeners = onComplete;
  for (const auto& fn : listeners) fn();
}

}  // namespace kit
