/*
 * Runs the game for a test in fixed 10 ms steps and ties it to a temporary save folder, a loopback
 * collector and a trace capture. Input calls only queue events, so a test follows them with a
 * step, as `hold` and `click` do themselves. Queries go through the engine or the shared view, and
 * throw while there is no engine. Waiting for hits is the one place that spends wall time instead
 * of game time.
 */
#include "play/support/PlayGame.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "com/quorvel/engine/Engine.h"
#include "kit/display/BitmapData.h"
#include "kit/net/HttpClient.h"

namespace play {

namespace fs = std::filesystem;
using quorvel::engine::Engine;
using runtime::Dynamic;

namespace {

std::string testName() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return info ? std::string(info->test_suite_name()) + "." + info->name() : "play";
}

}  // namespace

// The members are built in declaration order, so the collector, the folder and the empty `trace_`
// must stay declared before `run_`: its constructor uses the first two and calls back to fill the
// third while it is still running.
PlayGame::PlayGame(PlaySetup setup)
    : run_(setup, RunPlaces{collector_.url(), saves_.path().string(), [this] { trace_.emplace(); },
                            [](const std::string& fault) { ADD_FAILURE() << fault; }}) {}

// This body runs before the members are destroyed, so the game can still be drawn for the picture.
PlayGame::~PlayGame() {
  if (::testing::Test::HasFailure()) {
    std::cerr << "[play] " << saveFrame(testName()) << "\n[play] the last trace lines:\n";
    const auto& lines = trace_->lines();
    // The comparison comes before the subtraction because sizes are unsigned: 100 lines start at
    // 60, 30 lines start at 0.
    for (size_t i = lines.size() > 40 ? lines.size() - 40 : 0; i < lines.size(); ++i)
      std::cerr << "  " << lines[i] << "\n";
  }
}

void PlayGame::frame() {
  // Frames run by the start-up are not counted, since `GameRun` calls its own `frame`.
  ++stepsRun_;
  run_.frame(STEP_MS, false);
}

void PlayGame::steps(int count) {
  for (int i = 0; i < count; ++i) frame();
}

bool PlayGame::stepUntil(const std::function<bool()>& done, int maxSteps) {
  for (int i = 0; i < maxSteps; ++i) {
    if (done()) return true;
    frame();
  }
  // One last check after the final step, so a condition met by that step counts. With `maxSteps` 0
  // the condition is tested once and no frame runs.
  return done();
}

bool PlayGame::stepUntilScene(int id, int maxSteps) {
  return stepUntil([&] { return sceneId() == id && !transitioning(); }, maxSteps);
}

void PlayGame::keyDown(SDL_Keycode key) { run_.keyDown(key); }

void PlayGame::keyUp(SDL_Keycode key) { run_.keyUp(key); }

// A count of 3 runs four steps in all.
void PlayGame::hold(SDL_Keycode key, int count) {
  keyDown(key);
  steps(count);
  keyUp(key);
  steps(1);
}

void PlayGame::moveMouse(double x, double y) { run_.moveMouse(x, y); }

void PlayGame::mouseDown(double x, double y) { run_.mouseDown(x, y); }

void PlayGame::mouseUp(double x, double y) { run_.mouseUp(x, y); }

void PlayGame::click(double x, double y) {
  mouseDown(x, y);
  // The step between keeps press and release in separate frames.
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
  // Called for its exception alone: the view would answer null, which a test could mistake for a
  // missing actor.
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
  // With `atLeast` 0 there is no wait. When patience runs out, whatever has arrived is returned,
  // so the caller must check the count.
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

std::shared_ptr<kit::BitmapData> PlayGame::frameImage() const { return run_.frameImage(); }

std::string PlayGame::saveFrame(const std::string& name) const {
  const auto image = frameImage();
  if (!image) return "(no window, no picture)";
  fs::create_directories("play-failures");
  // The path is absolute so the printed line can be found from anywhere; the same name overwrites
  // the earlier picture.
  const fs::path path = fs::absolute(fs::path("play-failures") / (name + ".png"));
  const auto bytes = image->encodePNG();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

}  // namespace play
