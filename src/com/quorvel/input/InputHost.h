// InputHost: what the input reaches of the engine that runs it — the stage
// it listens on, the engine's root (where swipes are recognised and the
// on-screen joysticks drawn), the screen metrics that turn stage pixels
// into game pixels, whether the step has polled the controls, the engine's
// listener lists that input events call, with the engine's walk, and the
// engine's one caller of a control's key listeners.
//
// The input never includes the engine: the engine implements this and
// hands it over when it is made (`setCurrent`). Without a host there is no
// stage, no root and no listener, and the screen is blank.
//
// Depends on: the screen metrics value (settings), declarations. Does not:
// own the stage, the root or the lists.
#pragma once

#include <memory>
#include <string>

#include "com/quorvel/settings/ScreenStatics.h"
#include "runtime/Dynamic.h"

namespace kit {
class DisplayObjectContainer;
class Stage;
}  // namespace kit

namespace quorvel::input {

class InputHost {
 public:
  // The engine's listener lists that the input calls.
  enum class Listeners {
    AnyKeyPressed,
    AnyKeyReleased,
    AnyGamepadPressed,
    AnyGamepadReleased,
    Swiped,
    TouchStart,
    TouchDrag,
    TouchEnd,
  };

  virtual ~InputHost() = default;

  static InputHost* current() { return current_; }
  static void setCurrent(InputHost* host) { current_ = host; }
  // The current host's screen, blank without a host.
  static const settings::ScreenStatics& currentScreen() {
    return current_ ? current_->screen() : settings::ScreenStatics::blank();
  }

  // Null before the game has a stage.
  virtual std::shared_ptr<kit::Stage> stage() const = 0;
  // Null while no engine runs.
  virtual std::shared_ptr<kit::DisplayObjectContainer> root() const = 0;
  virtual const settings::ScreenStatics& screen() const = 0;
  // Whether the running engine's step has polled the controls; false while
  // no engine runs.
  virtual bool keyPollOccurred() const = 0;
  // The running engine's list; null while no engine runs.
  virtual runtime::Dynamic listeners(Listeners which) const = 0;
  // Calls every listener of the list with the values and then the list, as
  // the engine calls its own lists: a listener's text error is traced and
  // the walk goes on.
  virtual void invokeListeners(const runtime::Dynamic& list, runtime::Args values) const = 0;
  // Calls the running engine's key listeners of the control with (pressed,
  // released), as the step's poll calls them; none while no engine runs.
  virtual void callKeyListeners(const std::string& control, bool pressed, bool released) const = 0;

 private:
  static inline InputHost* current_ = nullptr;
};

}  // namespace quorvel::input
