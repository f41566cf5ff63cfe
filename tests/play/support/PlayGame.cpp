#include "play/support/PlayGame.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/ApplicationMain.h"
#include "app/Process.h"
#include "app/Universal.h"
#include "com/quorvel/engine/Engine.h"
#include "kit/Lib.h"
#include "kit/SharedObject.h"
#include "kit/app/Window.h"
#include "kit/display/BitmapData.h"
#include "kit/display/Stage.h"
#include "kit/gl/Renderer.h"
#include "kit/net/HttpClient.h"
#include "kit/system/FileSystem.h"
#include "runtime/Startup.h"

namespace play {

namespace fs = std::filesystem;
using app::ApplicationMain;
using quorvel::engine::Engine;
using runtime::Dynamic;

namespace {

constexpr int WIDTH = 1024, HEIGHT = 520;
// Start-up (the libraries load on the platform's worker thread, then the
// preloader, the engine and the first scene) within this much wall time.
constexpr auto START_PATIENCE = std::chrono::seconds(60);

std::string configCopy(const PlaySetup& setup, const std::string& collector) {
  const std::string path = kit::FileSystem::executableFolder() + "config/game-config.json";
  auto config = nlohmann::ordered_json::parse(kit::FileSystem::readText(path));
  config["initSceneID"] = setup.firstScene;
  config["analyticsCollector"] = collector;
  if (!setup.configPatch.empty()) config.merge_patch(nlohmann::ordered_json::parse(setup.configPatch));
  return config.dump();
}

std::string testName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return info ? std::string(info->test_suite_name()) + "." + info->name() : "play";
}

}  // namespace

PlayGame::PlayGame(PlaySetup setup) {
  // Read as each random source first draws, which is after the start.
  if (setup.randomSeed) setenv("HELIX_RANDOM_SEED", std::to_string(*setup.randomSeed).c_str(), 1);
  runtime::initialize({app::startup});
  trace_.emplace();
  kit::Lib::setTimer([this] { return now_; });
  kit::SharedObject::setStorageRoot(saves_.path());
  ApplicationMain::configure(configCopy(setup, collector_.url()));
  ApplicationMain::open(Dynamic());
  ApplicationMain::s.app->beginFrames();
  const auto deadline = std::chrono::steady_clock::now() + START_PATIENCE;
  const int arriveAt = setup.arriveAt < 0 ? setup.firstScene : setup.arriveAt;
  while (!(Engine::s.engine && sceneId() == arriveAt) && std::chrono::steady_clock::now() < deadline) {
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (sceneId() != arriveAt) ADD_FAILURE() << "the game did not reach scene " << arriveAt;
  stepsRun_ = 0;
}

PlayGame::~PlayGame() {
  if (::testing::Test::HasFailure()) {
    std::cerr << "[play] " << saveFrame(testName()) << "\n[play] the last trace lines:\n";
    const auto& lines = trace_->lines();
    for (size_t i = lines.size() > 40 ? lines.size() - 40 : 0; i < lines.size(); ++i)
      std::cerr << "  " << lines[i] << "\n";
  }
  // One game per process: CTest runs every play test in a process of its
  // own, so only what could reach outside the process is undone here.
  kit::SharedObject::setStorageRoot({});
}

void PlayGame::frame() {
  now_ += STEP_MS;
  ++stepsRun_;
  ApplicationMain::s.app->frame(false);
}

void PlayGame::steps(int count) {
  for (int i = 0; i < count; ++i) frame();
}

bool PlayGame::stepUntil(const std::function<bool()>& done, int maxSteps) {
  for (int i = 0; i < maxSteps; ++i) {
    if (done()) return true;
    frame();
  }
  return done();
}

bool PlayGame::stepUntilScene(int id, int maxSteps) {
  return stepUntil([&] { return sceneId() == id && !transitioning(); }, maxSteps);
}

void PlayGame::push(SDL_Event& event) {
  if (SDL_PushEvent(&event) < 0) ADD_FAILURE() << "SDL_PushEvent: " << SDL_GetError();
}

namespace {

SDL_Event keyEvent(Uint32 type, SDL_Keycode key) {
  SDL_Event event{};
  event.type = type;
  event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  return event;
}

SDL_Event buttonEvent(Uint32 type, double x, double y) {
  SDL_Event event{};
  event.type = type;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = static_cast<Sint32>(x);
  event.button.y = static_cast<Sint32>(y);
  return event;
}

}  // namespace

void PlayGame::keyDown(SDL_Keycode key) {
  auto event = keyEvent(SDL_KEYDOWN, key);
  push(event);
}

void PlayGame::keyUp(SDL_Keycode key) {
  auto event = keyEvent(SDL_KEYUP, key);
  push(event);
}

void PlayGame::hold(SDL_Keycode key, int count) {
  keyDown(key);
  steps(count);
  keyUp(key);
  steps(1);
}

void PlayGame::moveMouse(double x, double y) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.x = static_cast<Sint32>(x);
  event.motion.y = static_cast<Sint32>(y);
  push(event);
}

void PlayGame::mouseDown(double x, double y) {
  moveMouse(x, y);
  auto event = buttonEvent(SDL_MOUSEBUTTONDOWN, x, y);
  push(event);
}

void PlayGame::mouseUp(double x, double y) {
  auto event = buttonEvent(SDL_MOUSEBUTTONUP, x, y);
  push(event);
}

void PlayGame::click(double x, double y) {
  mouseDown(x, y);
  steps(1);
  mouseUp(x, y);
  steps(1);
}

Engine& PlayGame::engine() const {
  if (!Engine::s.engine) throw std::runtime_error("the game has no engine yet");
  return *Engine::s.engine;
}

int PlayGame::sceneId() const { return view::sceneId(); }

bool PlayGame::transitioning() const { return view::transitioning(); }

Dynamic PlayGame::attribute(const std::string& name) const { return engine().getGameAttribute(name); }

ActorPtr PlayGame::actor(int id) const {
  engine();
  return view::actor(id);
}

std::vector<ActorPtr> PlayGame::actorsOfType(int typeId) const {
  engine();
  return view::actorsOfType(typeId);
}

std::vector<std::string> PlayGame::hits(size_t atLeast, int patienceMs) {
  // The transfers run on the client's own schedule: give them wall time,
  // pumping the client as the frames would, without advancing the game.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
  while (collector_.requests().size() < atLeast && std::chrono::steady_clock::now() < deadline) {
    kit::net::HttpClient::shared().pump();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::vector<std::string> bodies;
  for (const auto& raw : collector_.requests()) bodies.push_back(testing_support::LoopbackHttpServer::body(raw));
  return bodies;
}

int PlayGame::hitCount(const std::string& action, const std::string& label, size_t expectedTotal) {
  int count = 0;
  for (const auto& body : hits(expectedTotal))
    if (body.find("&ea=" + action + "&el=" + label + "&") != std::string::npos) ++count;
  return count;
}

std::shared_ptr<kit::BitmapData> PlayGame::frameImage() const {
  const auto& window = ApplicationMain::s.app->window();
  if (!window) return nullptr;
  return window->renderer().renderToImage(*window->stage(), WIDTH, HEIGHT,
                                          0xFF000000u | static_cast<uint32_t>(window->stage()->color));
}

std::string PlayGame::saveFrame(const std::string& name) const {
  const auto image = frameImage();
  if (!image) return "(no window, no picture)";
  fs::create_directories("play-failures");
  const fs::path path = fs::absolute(fs::path("play-failures") / (name + ".png"));
  const auto bytes = image->encodePNG();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

}  // namespace play
