// The tween kit: property tweens by name on any reflective object or string
// map, advanced by hand.
//
// `Actuate::tween(target, seconds, {prop: end})` reads each property's start
// value by name when the tween is made and, on every `Actuate::update()`,
// writes the eased value back by name (an integer field truncates it), calls
// the tween's update handler and, when the time is up, writes the end values
// and calls its completion once. Time comes from `SimpleActuator::getTime`
// (seconds), which the game replaces by its own clock, so tweens stand
// still while that clock does.
//
// Overwriting (the default): a new tween takes its properties away from the
// running tweens of the same target; a tween left with none is dropped
// without completing.
//
// Depends on: runtime, Easing. Does not: run on its own timer or thread.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "kit/tween/Easing.h"
#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace kit {

class Tween : public runtime::Object {
  HELIX_CLASS(Tween)
 public:
  // Chained settings, as scripts write them.
  std::shared_ptr<Tween> ease(const EasingPtr& easing);
  std::shared_ptr<Tween> onComplete(const runtime::Dynamic& handler, const runtime::Dynamic& args = {});
  std::shared_ptr<Tween> onUpdate(const runtime::Dynamic& handler, const runtime::Dynamic& args = {});
  std::shared_ptr<Tween> delay(double seconds);

  const runtime::Dynamic& target() const { return target_; }
  bool isPaused() const { return paused_; }
  double duration() const { return duration_; }

 private:
  friend class Actuate;
  struct Property {
    std::string name;
    double start;
    double end;
  };

  void apply(double progress);
  bool animates(const std::string& name) const;
  void removeProperty(const std::string& name);

  runtime::Dynamic target_;
  double duration_ = 0;
  double startTime_ = 0;
  double delay_ = 0;
  double pausedAt_ = 0;
  bool paused_ = false;
  EasingPtr easing_;
  std::vector<Property> properties_;
  runtime::Dynamic completeHandler_, completeArgs_;
  runtime::Dynamic updateHandler_, updateArgs_;
};

using TweenPtr = std::shared_ptr<Tween>;

struct SimpleActuator {
  // The tween clock in seconds; a monotonic wall clock until replaced.
  static std::function<double()> getTime;
  static double defaultTime();
};

class Actuate {
 public:
  // `properties` is a string map of property names to end values.
  static TweenPtr tween(const runtime::Dynamic& target, double duration, const runtime::Dynamic& properties,
                        bool overwrite = true);
  // Sets the properties to their end values now, as a tween that is over at
  // once: the running tweens of the target give these properties up, as
  // they do to an overwriting tween, and no completion is called.
  static void apply(const runtime::Dynamic& target, const runtime::Dynamic& properties);

  // Stops the target's tweens, or only the named properties of them
  // (`properties`: null for all, a name, an array of names or a map whose
  // keys are names). With `complete`, the end values are written and, with
  // `sendEvent`, the completions are called.
  static void stop(const runtime::Dynamic& target, const runtime::Dynamic& properties = {}, bool complete = false,
                   bool sendEvent = true);
  static void pause(const runtime::Dynamic& target);
  static void resume(const runtime::Dynamic& target);
  static void pauseAll();
  static void resumeAll();
  // Forgets the target's tweens without writing or calling anything.
  static void unload(const runtime::Dynamic& target);
  static bool isActive(const runtime::Dynamic& target);
  static size_t activeCount() { return active().size(); }

  // One manual tick of every running tween.
  static void update();

  // The easing a tween gets when none is set; null means Expo.easeOut.
  static EasingPtr defaultEase;

  // Drops every tween and restores the default clock and easing.
  static void resetStatics();
  // Registers the kit's tween classes by name.
  static void registerClasses();

 private:
  static std::vector<TweenPtr>& active();
  // Takes the named properties away from the target's running tweens and
  // drops the tweens left with none, without completing them.
  static void release(const runtime::Dynamic& target, const std::vector<std::string>& names);
  static void finish(const TweenPtr& tween, bool writeEnd, bool sendEvent);
};

}  // namespace kit
