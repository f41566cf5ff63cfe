// GameRun: the real game, started in this process the way `main` starts
// it, on the built game folder, with a copy of the configuration that names
// the first scene and the analytics collector. Time is the caller's: each
// frame advances the game's clock by what the caller says. Input goes in as
// SDL events, read by the next frame as the window's events are.
//
// The play harness (PlayGame) and the benchmarks that replay the automatic
// player's play both run the game through it; it uses no test framework,
// and reports what goes wrong to the `fault` function it is given.
//
// Depends on: the game (app/), the kit's clock, saved data and rendering,
// SDL (events). Does not: step the game by itself, or read what the game
// shows (GameView does).
#pragma once

#include <SDL2/SDL_keycode.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "play/support/Hands.h"

union SDL_Event;

namespace kit {
class BitmapData;
}

namespace play {

struct PlaySetup {
  int firstScene = 44;
  // Changes to the configuration copy beyond the first scene and the
  // collector, as JSON text merged over it (for example R"({"keys": …})").
  std::string configPatch;
  // The scene the start waits for, when the first one hands over at once
  // (the start-up scene to the title); -1: the first scene.
  int arriveAt = -1;
  // Fixes the game's random sources (HELIX_RANDOM_SEED), so that the same
  // input plays the same game; unset, they are random as in play.
  std::optional<uint64_t> randomSeed;
};

struct RunPlaces {
  std::string collector;    // the analytics collector's address; empty: no hits
  std::string storageRoot;  // where saved data goes
  // Runs once the runtime has started, before the game sets up its tracing
  // (which keeps the trace function it finds).
  std::function<void()> afterRuntimeStart;
  std::function<void(const std::string&)> fault;
};

class GameRun : public Hands {
 public:
  static constexpr int STEP_MS = 10;

  // Starts the game and runs frames until it shows the scene the setup
  // waits for (or a minute of wall time has passed: a fault).
  GameRun(const PlaySetup& setup, RunPlaces places);
  ~GameRun() override;
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  // One frame `ms` of game time after the last; drawn and shown when
  // `present` (else all its work but the drawing runs).
  void frame(int ms, bool present);

  void keyDown(SDL_Keycode key) override;
  void keyUp(SDL_Keycode key) override;
  void moveMouse(double x, double y) override;
  void mouseDown(double x, double y) override;
  void mouseUp(double x, double y) override;
  // A finger on the touchscreen, as SDL delivers it: first the pointer
  // events it makes for the finger (the move and the press come together),
  // then the finger's own event.
  void touchDown(double x, double y);
  void touchUp(double x, double y);

  // The stage as drawn now (1024 by 520), or null without a window.
  std::shared_ptr<kit::BitmapData> frameImage() const;

 private:
  void push(SDL_Event& event);

  RunPlaces places_;
  int32_t now_ = 1000;
};

}  // namespace play
