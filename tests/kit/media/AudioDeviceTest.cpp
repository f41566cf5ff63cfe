// The audio device opening on a thread of its own, with an opener that
// waits for the test's word: frames go on while it opens, the sounds started
// meanwhile play silently on the clock and are heard from where the clock
// has them once it is open; an opening that fails, or a thread that cannot
// start, leaves one line and a silent game; the end waits for nothing. Each
// case runs in a child process, whose one device opens once.
#include "kit/media/AudioDevice.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <iterator>
#include <string>

#include "kit/media/Sound.h"
#include "kit/media/SoundChannel.h"
#include "support/AudioPolling.h"
#include "support/ChildTest.h"
#include "support/SoundFiles.h"
#include "support/TempFolder.h"
#include "support/TraceCapture.h"

namespace {

using kit::AudioDevice;
using kit::Sound;
using kit::SoundChannel;
using testing_support::pollFor;
using testing_support::pollUntil;

// An opener that opens the null device, or fails, once the test gives its
// word. The word comes by itself after 20 s: an opening that held the
// frames up then ends the test in failures instead of hanging it.
class GatedOpener {
 public:
  explicit GatedOpener(bool fails) : fails_(fails) {}
  AudioDevice::Opener opener() {
    return [word = word_, fails = fails_] {
      word.wait_for(std::chrono::seconds(20));
      if (!fails) return AudioDevice::openOpenAL();
      AudioDevice::Opening none;
      none.failure = "the sound server did not answer";
      return none;
    };
  }
  void release() { given_.set_value(); }

 private:
  std::promise<void> given_;
  std::shared_future<void> word_ = given_.get_future().share();
  bool fails_;
};

struct Completions {
  int count = 0;
  runtime::Dynamic listener = kit::EventDispatcher::listener([this](kit::Event&) { ++count; });
  explicit Completions(const std::shared_ptr<SoundChannel>& ch) {
    ch->addEventListener(SoundChannel::SOUND_COMPLETE, listener);
  }
};

int linesWith(const testing_support::TraceCapture& traces, const std::string& words) {
  const auto& lines = traces.lines();
  return static_cast<int>(
      std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(words) != l.npos; }));
}

class AudioDeviceTest : public ::testing::Test {
 protected:
  std::shared_ptr<Sound> tone(const std::string& name, double seconds, bool streaming) {
    const auto path = dir.path() / name;
    testing_support::writeTone(path, seconds);
    return Sound::fromFile(path.string(), streaming);
  }
  testing_support::TempFolder dir;
};

#define IN_CHILD(name)                                                                                    \
  if (!testing_support::inChild()) {                                                                      \
    EXPECT_EQ(testing_support::runTestInChild("AudioDeviceTest." name, {{"ALSOFT_DRIVERS", "null"}}), 0); \
    return;                                                                                               \
  }

TEST_F(AudioDeviceTest, ASlowOpeningHoldsUpNoFrameAndSoundsAreHeardOnceItOpens) {
  IN_CHILD("ASlowOpeningHoldsUpNoFrameAndSoundsAreHeardOnceItOpens");
  GatedOpener gate(false);
  AudioDevice::setOpener(gate.opener());
  const auto musicSound = tone("music.ogg", 3, true);
  const auto loopSound = tone("loop.ogg", 0.2, false);
  const auto beepSound = tone("beep.ogg", 0.05, false);
  auto music = musicSound->play(0, 0, std::make_shared<kit::SoundTransform>(0.4, 0));
  auto loop = loopSound->play(0, 100000000);
  auto beep = beepSound->play();
  ASSERT_TRUE(music && loop && beep);
  Completions musicDone(music), beepDone(beep);

  // The frames go on while the device opens: the sounds play on the clock,
  // and the short one ends and says so.
  ASSERT_TRUE(pollUntil([&] { return beepDone.count > 0; })) << "no frame went on while the device opened";
  pollFor(300);
  ASSERT_TRUE(AudioDevice::opening()) << "the device opened before the opener had its word";
  EXPECT_FALSE(AudioDevice::available());
  EXPECT_TRUE(music->silent());
  EXPECT_TRUE(loop->silent());
  const double silentlyAt = music->position();
  EXPECT_GE(silentlyAt, 300);

  // Once it is open, what still plays goes on from where the clock has it,
  // at its own volume; what ended stays ended.
  gate.release();
  ASSERT_TRUE(pollUntil([&] { return !music->silent(); })) << "the sounds stayed silent once the device opened";
  EXPECT_TRUE(AudioDevice::available());
  EXPECT_FALSE(loop->silent());
  EXPECT_EQ(AudioDevice::freeSources(), AudioDevice::SOURCES - 2);
  EXPECT_GE(music->position(), silentlyAt);
  EXPECT_LT(music->position(), 3000);
  EXPECT_EQ(music->soundTransform()->volume, 0.4);
  EXPECT_FALSE(beep->playing());
  EXPECT_EQ(beepDone.count, 1);

  // The music plays its rest once and ends; the loop goes on looping.
  ASSERT_TRUE(pollUntil([&] { return musicDone.count > 0; }));
  EXPECT_NEAR(music->position(), 3000, 0.1);
  EXPECT_TRUE(loop->playing());
  EXPECT_EQ(AudioDevice::freeSources(), AudioDevice::SOURCES - 1);
  loop->stop();
}

TEST_F(AudioDeviceTest, AnOpeningThatFailsSaysSoOnceAndSoundsEndOnTheClock) {
  IN_CHILD("AnOpeningThatFailsSaysSoOnceAndSoundsEndOnTheClock");
  testing_support::TraceCapture traces;
  GatedOpener gate(true);
  AudioDevice::setOpener(gate.opener());
  auto beep = tone("beep.ogg", 0.1, false)->play();
  Completions done(beep);
  gate.release();
  ASSERT_TRUE(pollUntil([] { return !AudioDevice::opening(); }));
  EXPECT_FALSE(AudioDevice::available());
  EXPECT_EQ(AudioDevice::description(), "the sound server did not answer; the game runs silent");
  ASSERT_TRUE(pollUntil([&] { return done.count > 0; }));
  EXPECT_TRUE(beep->silent());
  EXPECT_NEAR(beep->position(), 100, 0.1);
  // Sounds started later are as silent, and nothing more is said.
  auto again = tone("again.ogg", 0.05, false)->play();
  EXPECT_TRUE(again->silent());
  pollFor(20);
  EXPECT_EQ(linesWith(traces, "Audio: "), 1);
  EXPECT_EQ(linesWith(traces, "Audio: the sound server did not answer; the game runs silent"), 1);
  again->stop();
}

TEST_F(AudioDeviceTest, TheEndWaitsForNoOpeningAndTakesNothingOverAfterIt) {
  IN_CHILD("TheEndWaitsForNoOpeningAndTakesNothingOverAfterIt");
  GatedOpener gate(false);
  AudioDevice::setOpener(gate.opener());
  auto loop = tone("loop.ogg", 0.2, false)->play(0, 100000000);
  AudioDevice::shutdown();
  EXPECT_TRUE(AudioDevice::stillOpening()) << "the end waited for the opening";
  EXPECT_FALSE(loop->playing());
  EXPECT_EQ(AudioDevice::description(), "closed");
  // The opening ends after the end: nothing takes it over, nothing plays.
  gate.release();
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (AudioDevice::stillOpening() && std::chrono::steady_clock::now() < until) pollFor(5);
  EXPECT_FALSE(AudioDevice::stillOpening());
  pollFor(20);
  EXPECT_FALSE(AudioDevice::available());
  EXPECT_EQ(AudioDevice::freeSources(), 0);
  EXPECT_EQ(AudioDevice::description(), "closed");
  EXPECT_TRUE(tone("late.ogg", 0.05, false)->play()->silent());
}

// Where the child of the test below says which of its exit handlers ran.
std::string handlersFile() {
  const char* file = std::getenv("HELIX_EXIT_HANDLERS_FILE");
  return file ? file : "";
}
void sayHandler(const char* which) { std::ofstream(handlersFile(), std::ios::app) << which; }

TEST_F(AudioDeviceTest, AnEndWhileTheDeviceOpensComesAtOnceWithItsStatus) {
  if (!testing_support::inChild()) {
    const auto file = dir.path() / "handlers";
    EXPECT_EQ(
        testing_support::runTestInChild("AudioDeviceTest.AnEndWhileTheDeviceOpensComesAtOnceWithItsStatus",
                                        {{"ALSOFT_DRIVERS", "null"}, {"HELIX_EXIT_HANDLERS_FILE", file.string()}}),
        7);
    std::ifstream in(file);
    const std::string ran((std::istreambuf_iterator<char>(in)), {});
    // What was registered before the opening (the sound library's teardown
    // among it) is skipped; what came after it, the game's own, runs.
    EXPECT_EQ(ran, "after") << "the end ran the handlers registered before the opening";
    return;
  }
  std::atexit([] { sayHandler("before"); });
  GatedOpener gate(false);
  AudioDevice::setOpener(gate.opener());
  AudioDevice::beginOpening();
  std::atexit([] { sayHandler("after"); });
  std::exit(7);
}

// The address space in use now, from /proc; 0 when it cannot be read.
rlim_t addressSpaceInUse() {
  std::ifstream statm("/proc/self/statm");
  unsigned long long pages = 0;
  statm >> pages;
  return static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
}

bool aThreadStarts() {
  pthread_t thread;
  if (pthread_create(
          &thread, nullptr, [](void*) -> void* { return nullptr; }, nullptr) != 0)
    return false;
  pthread_join(thread, nullptr);
  return true;
}

TEST_F(AudioDeviceTest, AThreadThatCannotStartLeavesOneLineAndASilentGame) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer's allocator maps address space as it goes, which a limit on it breaks";
#endif
  IN_CHILD("AThreadThatCannotStartLeavesOneLineAndASilentGame");
  testing_support::TraceCapture traces;
  auto beep = tone("beep.ogg", 0.05, false);
  // Too little address space left for a thread's stack.
  const rlim_t used = addressSpaceInUse();
  if (used == 0) GTEST_SKIP() << "no /proc/self/statm to measure the address space with";
  rlimit old{};
  getrlimit(RLIMIT_AS, &old);
  const rlimit tight{used + (2u << 20), old.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
  const bool started = aThreadStarts();
  const bool available = started || AudioDevice::available();
  auto played = started ? nullptr : beep->play();
  setrlimit(RLIMIT_AS, &old);
  if (started) GTEST_SKIP() << "a limit on the address space does not stop a thread here";
  EXPECT_FALSE(available);
  EXPECT_FALSE(AudioDevice::opening());
  ASSERT_TRUE(played);
  EXPECT_TRUE(played->silent());
  EXPECT_EQ(linesWith(traces, "Audio: "), 1);
  EXPECT_EQ(linesWith(traces, "Audio: no thread could be started to open the audio device"), 1)
      << AudioDevice::description();
  EXPECT_NE(AudioDevice::description().find("the game runs silent"), std::string::npos);
  played->stop();
}

}  // namespace
