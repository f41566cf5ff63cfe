// PlayGame: the real game, started in this process the way `main` starts
// it, on the built game folder (the play tests run beside the game, so the
// executable's folder is the game's), with a copy of the configuration that
// names the first scene and points the analytics collector at a loopback
// server of the test.
//
// Time is the test's: every step advances the clock by the engine's 10 ms
// and runs one frame, so a minute of play takes seconds and no test sleeps
// on the game. Frames are not drawn unless asked for (`draw`, `frameImage`).
// Input goes in as SDL events, read by the next step exactly as the window's
// events are. What a player would see or what the game sends is read back:
// game attributes, actors, the scene, the trace, the hits at the collector.
// A test that fails leaves a PNG of the last frame in "play-failures/"
// under its working folder.
//
// Depends on: the game run (GameRun.h: start, clock, SDL events), the
// game's view, the engine, the test support's loopback server and trace
// capture. Does not: move actors or set
// attributes for the test (a test may, through `engine()`, when it sets up
// a situation on purpose).
#pragma once

#include <SDL2/SDL_keycode.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "play/support/GameRun.h"
#include "play/support/GameView.h"
#include "play/support/Hands.h"
#include "runtime/Dynamic.h"
#include "support/LoopbackHttpServer.h"
#include "support/TempFolder.h"
#include "support/TraceCapture.h"

namespace kit {
class BitmapData;
}
namespace quorvel::engine {
class Engine;
}
namespace play {

class PlayGame : public Hands {
 public:
  static constexpr int STEP_MS = 10;

  explicit PlayGame(PlaySetup setup);
  explicit PlayGame(int firstScene) : PlayGame(startingIn(firstScene)) {}
  ~PlayGame() override;
  PlayGame(const PlayGame&) = delete;
  PlayGame& operator=(const PlayGame&) = delete;

  // ---- time
  // Runs `count` fixed steps (one frame each).
  void steps(int count);
  void seconds(double s) { steps(static_cast<int>(s * 1000 / STEP_MS + 0.5)); }
  // Steps until `done` holds (checked before each step); false if it did
  // not within `maxSteps`.
  bool stepUntil(const std::function<bool()>& done, int maxSteps);
  // Steps until scene `id` is loaded and no transition runs.
  bool stepUntilScene(int id, int maxSteps = 3000);
  int stepsRun() const { return stepsRun_; }

  // ---- input, read by the next step
  void keyDown(SDL_Keycode key) override;
  void keyUp(SDL_Keycode key) override;
  // Down, `count` steps, up, one step for the release to be read.
  void hold(SDL_Keycode key, int count);
  // Down for one step, then up for one.
  void tap(SDL_Keycode key) { hold(key, 1); }
  void moveMouse(double x, double y) override;
  void mouseDown(double x, double y) override;
  void mouseUp(double x, double y) override;
  void click(double x, double y);
  // A finger on the touchscreen: the pointer comes with the press.
  void touchDown(double x, double y) { run_.touchDown(x, y); }
  void touchUp(double x, double y) { run_.touchUp(x, y); }

  // ---- what the game shows and does
  quorvel::engine::Engine& engine() const;
  // The loaded scene's id, or -1 between scenes.
  int sceneId() const;
  bool transitioning() const;
  runtime::Dynamic attribute(const std::string& name) const;
  // The actor of that instance id in the scene, or null.
  ActorPtr actor(int id) const;
  // Actors of the type alive in the scene (not recycled, not killed), in id order.
  std::vector<ActorPtr> actorsOfType(int typeId) const;
  // Every trace line so far, and whether one contains `fragment`.
  const std::vector<std::string>& traceLines() const { return trace_->lines(); }
  bool traced(const std::string& fragment) const { return trace_->contains(fragment); }
  // The analytics hits received by the collector (request bodies), after
  // waiting up to `patienceMs` of wall time for at least `atLeast` of them.
  std::vector<std::string> hits(size_t atLeast = 0, int patienceMs = 3000);
  // How many received hits have this event action and label (as sent,
  // percent-encoded: "level%20start", "Level%20201%20start").
  int hitCount(const std::string& action, const std::string& label, size_t expectedTotal = 0);

  // ---- pictures
  // The stage as drawn now (1024 by 520).
  std::shared_ptr<kit::BitmapData> frameImage() const;
  // Writes the frame as a PNG; returns its path.
  std::string saveFrame(const std::string& name) const;

 private:
  static PlaySetup startingIn(int firstScene) {
    PlaySetup setup;
    setup.firstScene = firstScene;
    return setup;
  }
  void frame();

  testing_support::TempFolder saves_;
  testing_support::LoopbackHttpServer collector_;
  // Made once the runtime has started, before the game sets up its tracing
  // (which keeps the trace function it finds).
  std::optional<testing_support::TraceCapture> trace_;
  GameRun run_;
  int stepsRun_ = 0;
};

}  // namespace play
