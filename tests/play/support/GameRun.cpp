/*
 * Starts the game inside the calling process and drives it by hand: the constructor prepares
 * configuration, clock and saved data, opens the application, then runs frames until the awaited
 * scene is up or the wall-clock deadline passes. From then on the caller alternates between
 * queueing input and calling `frame`, which moves the clock and runs one pass of the application.
 * Input methods build SDL events and put them on SDL's queue, so nothing reacts to them until a
 * later frame. The application and its engine are process-wide state, which the constructor polls
 * through the `view` functions.
 */
#include "play/support/GameRun.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/ApplicationMain.h"
#include "app/Process.h"
#include "app/Universal.h"
#include "kit/Lib.h"
#include "kit/SharedObject.h"
#include "kit/app/Window.h"
#include "kit/display/BitmapData.h"
#include "kit/display/Stage.h"
#include "kit/gl/Renderer.h"
#include "kit/system/FileSystem.h"
#include "play/support/GameView.h"
#include "runtime/Startup.h"

namespace play {

using app::ApplicationMain;

namespace {

constexpr int WIDTH = 1024, HEIGHT = 520;
// Start-up (the libraries load on the platform's worker thread, then the
// preloader, the engine and the first scene) within this much wall time.
constexpr auto START_PATIENCE = std::chrono::seconds(60);

// The result is JSON text held in memory; the file on disk is not written. The patch is merged
// last, so it wins over the scene and collector set here, and by merge-patch rules a null in it
// removes that key.
std::string configCopy(const PlaySetup& setup, const std::string& collector) {
  const std::string path = kit::FileSystem::executableFolder() + "config/game-config.json";
  auto config = nlohmann::ordered_json::parse(kit::FileSystem::readText(path));
  config["initSceneID"] = setup.firstScene;
  config["analyticsCollector"] = collector;
  if (!setup.configPatch.empty()) config.merge_patch(nlohmann::ordered_json::parse(setup.configPatch));
  return config.dump();
}

// The event starts zeroed, so modifiers and repeat read as none. The scancode is looked up from
// the key through SDL's current keyboard layout.
SDL_Event keyEvent(Uint32 type, SDL_Keycode key) {
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  return event;
}

// Positions lose their fraction: x = 100.7 is sent as 100.
SDL_Event buttonEvent(Uint32 type, double x, double y, Uint32 mouse = 0) {
  SDL_Event event{};
  event.type = type;
  event.button.which = mouse;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = static_cast<Sint32>(x);
  event.button.y = static_cast<Sint32>(y);
  return event;
}

SDL_Event motionEvent(double x, double y, Uint32 mouse = 0) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.which = mouse;
  event.motion.x = static_cast<Sint32>(x);
  event.motion.y = static_cast<Sint32>(y);
  return event;
}

// One finger of one touch device; its position is a fraction of the window.
SDL_Event fingerEvent(Uint32 type, double x, double y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.touchId = 1;
  event.tfinger.fingerId = 1;
  // The centre of the 1024 by 520 stage, (512, 260), becomes (0.5, 0.5).
  event.tfinger.x = static_cast<float>(x / WIDTH);
  event.tfinger.y = static_cast<float>(y / HEIGHT);
  event.tfinger.pressure = type == SDL_FINGERUP ? 0.0f : 1.0f;
  return event;
}

}  // namespace

GameRun::GameRun(const PlaySetup& setup, RunPlaces places) : places_(std::move(places)) {
  // Read as each random source first draws, which is after the start.
  if (setup.randomSeed) setenv("HELIX_RANDOM_SEED", std::to_string(*setup.randomSeed).c_str(), 1);
  runtime::initialize({app::startup});
  if (places_.afterRuntimeStart) places_.afterRuntimeStart();
  // The game reads time from `now_` alone. It starts at 1000, so the first 10 ms frame sees 1010.
  // The callback holds `this`, so it must not be called once this object is gone.
  kit::Lib::setTimer([this] { return now_; });
  kit::SharedObject::setStorageRoot(places_.storageRoot);
  // The configuration has to be in place before `open`, and the storage root is set ahead of both,
  // so that start-up already finds the run's own settings and saves.
  ApplicationMain::configure(configCopy(setup, places_.collector));
  ApplicationMain::open(runtime::Dynamic());
  ApplicationMain::s.app->beginFrames();
  const auto deadline = std::chrono::steady_clock::now() + START_PATIENCE;
  // With the defaults (-1 and 44) the start waits for scene 44.
  const int arriveAt = setup.arriveAt < 0 ? setup.firstScene : setup.arriveAt;
  while (!(view::running() && view::sceneId() == arriveAt) && std::chrono::steady_clock::now() < deadline) {
    frame(STEP_MS, false);
    // Game time needs no waiting, but the worker thread loads in real time; without the pause the
    // loop would spin through frames while it works.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Reached the scene or timed out, the loop ends the same way, so the scene is asked for again to
  // tell which. Without a `fault` function a timeout passes silently.
  if (view::sceneId() != arriveAt && places_.fault)
    places_.fault("the game did not reach scene " + std::to_string(arriveAt));
}

GameRun::~GameRun() {
  // One game per process: only what could reach outside the process is
  // undone here.
  kit::SharedObject::setStorageRoot({});
}

// The clock moves before the frame runs, so the frame already sees the new time.
void GameRun::frame(int ms, bool present) {
  now_ += ms;
  ApplicationMain::s.app->frame(present);
}

// SDL copies the event into its queue, so callers may pass a local. Only a negative result is a
// failure; 0 means an event filter dropped it.
void GameRun::push(SDL_Event& event) {
  if (SDL_PushEvent(&event) < 0 && places_.fault) places_.fault(std::string("SDL_PushEvent: ") + SDL_GetError());
}

void GameRun::keyDown(SDL_Keycode key) {
  auto event = keyEvent(SDL_KEYDOWN, key);
  push(event);
}

void GameRun::keyUp(SDL_Keycode key) {
  auto event = keyEvent(SDL_KEYUP, key);
  push(event);
}

void GameRun::moveMouse(double x, double y) {
  auto event = motionEvent(x, y);
  push(event);
}

void GameRun::mouseDown(double x, double y) {
  // The move is queued ahead of the press, so the pointer is already at the spot when the button
  // goes down.
  moveMouse(x, y);
  auto event = buttonEvent(SDL_MOUSEBUTTONDOWN, x, y);
  push(event);
}

void GameRun::mouseUp(double x, double y) {
  auto event = buttonEvent(SDL_MOUSEBUTTONUP, x, y);
  push(event);
}

// SDL's order: the touch mouse's move and press, then the finger.
void GameRun::touchDown(double x, double y) {
  auto move = motionEvent(x, y, SDL_TOUCH_MOUSEID);
  push(move);
  auto press = buttonEvent(SDL_MOUSEBUTTONDOWN, x, y, SDL_TOUCH_MOUSEID);
  push(press);
  auto finger = fingerEvent(SDL_FINGERDOWN, x, y);
  push(finger);
}

// No move is sent: the release carries its own position.
void GameRun::touchUp(double x, double y) {
  auto release = buttonEvent(SDL_MOUSEBUTTONUP, x, y, SDL_TOUCH_MOUSEID);
  push(release);
  auto finger = fingerEvent(SDL_FINGERUP, x, y);
  push(finger);
}

std::shared_ptr<kit::BitmapData> GameRun::frameImage() const {
  const auto& window = ApplicationMain::s.app->window();
  if (!window) return nullptr;
  // The stage colour gets full alpha to make an opaque background: 0x336699 becomes 0xFF336699.
  return window->renderer().renderToImage(*window->stage(), WIDTH, HEIGHT,
                                          0xFF000000u | static_cast<uint32_t>(window->stage()->color));
}

}  // namespace play
