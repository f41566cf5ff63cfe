/*
 * Answers the input's questions by looking the engine up through Engine::s at the moment of each
 * call. The host keeps no state of its own, so a replaced engine needs no new registration.
 * Without an engine the root is null, no key poll has occurred, every listener list is an empty
 * value and key calls do nothing.
 */
#include "com/quorvel/engine/EngineInputHost.h"

#include "com/quorvel/engine/Engine.h"
#include "com/quorvel/engine/EngineScreen.h"
#include "com/quorvel/event/EngineListeners.h"
#include "runtime/Error.h"

namespace quorvel::engine {

namespace {

using runtime::Dynamic;

class EngineInputHost final : public input::InputHost {
 public:
  kit::StagePtr stage() const override { return Engine::s.stage; }

  std::shared_ptr<kit::DisplayObjectContainer> root() const override {
    return Engine::s.engine ? Engine::s.engine->root : nullptr;
  }

  // The metrics are a static of EngineScreen, so this needs no check for a running engine.
  const settings::ScreenStatics& screen() const override { return EngineScreen::screen; }

  bool keyPollOccurred() const override { return Engine::s.engine && Engine::s.engine->mainLoop.keyPollOccurred; }

  Dynamic listeners(Listeners which) const override {
    if (!Engine::s.engine) return {};
    const event::EngineListeners& lists = Engine::s.engine->listeners;
    switch (which) {
      case Listeners::AnyKeyPressed: return lists.whenAnyKeyPressedListeners;
      case Listeners::AnyKeyReleased: return lists.whenAnyKeyReleasedListeners;
      case Listeners::AnyGamepadPressed: return lists.whenAnyGamepadPressedListeners;
      case Listeners::AnyGamepadReleased: return lists.whenAnyGamepadReleasedListeners;
      case Listeners::Swiped: return lists.whenSwipedListeners;
      case Listeners::TouchStart: return lists.whenMTStartListeners;
      case Listeners::TouchDrag: return lists.whenMTDragListeners;
      case Listeners::TouchEnd: return lists.whenMTEndListeners;
    }
    // Reached when no case matches; the answer is the same empty value as without an engine.
    return {};
  }

  // The input hands over at most one value (its event, or a joystick
  // input's name).
  void invokeListeners(const Dynamic& list, runtime::Args values) const override {
    switch (values.size()) {
      case 0: event::EngineListeners::invokeListeners(list); break;
      case 1: event::EngineListeners::invokeListeners(list, values[0]); break;
      // More values than the two cases handle raise an error, so that none is dropped silently.
      default: runtime::throwText("the input calls its listeners with at most one value");
    }
  }

  void callKeyListeners(const std::string& control, bool pressed, bool released) const override {
    if (Engine::s.engine) Engine::s.engine->listeners.callKeyListeners(control, pressed, released);
  }
};

}  // namespace

input::InputHost& engineInputHost() {
  // Built on the first call and kept to the end of the process, so the reference stays valid from
  // one engine to the next.
  static EngineInputHost host;
  return host;
}

}  // namespace quorvel::engine
