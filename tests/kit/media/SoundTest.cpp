// The kit's sounds on OpenAL's null device, which mixes in real time: the
// tests that wait for an end poll with a generous limit and never assume a
// speed.
#include "kit/media/Sound.h"

#include <gtest/gtest.h>

#include <chrono>

#include "kit/media/AudioDevice.h"
#include "kit/media/SoundChannel.h"
#include "runtime/Error.h"
#include "support/AudioPolling.h"
#include "support/ChildTest.h"
#include "support/SoundFiles.h"
#include "support/TempFolder.h"
#include "support/TraceCapture.h"

namespace {

using kit::AudioDevice;
using kit::Sound;
using kit::SoundChannel;
using Clock = std::chrono::steady_clock;

using testing_support::pollFor;
using testing_support::pollUntil;

// Counts the completions of the channels it watches. The listener keeps a pointer to this object,
// so a counter must stay where it is, neither copied nor moved, for as long as a watched channel
// can still end.
struct Completions {
  int count = 0;
  runtime::Dynamic listener = kit::EventDispatcher::listener([this](kit::Event& e) {
    EXPECT_EQ(e.type, SoundChannel::SOUND_COMPLETE);
    ++count;
  });
  // One counter can watch several channels; their completions add up in count.
  void watch(const std::shared_ptr<SoundChannel>& ch) { ch->addEventListener(SoundChannel::SOUND_COMPLETE, listener); }
};

class SoundTest : public ::testing::Test {
 protected:
  // Every test plays on a device whose opening has settled, as the game's
  // first frames leave it; what the opening said is kept.
  void SetUp() override {
    // The capture lives only as long as SetUp, so openingTraces holds what the opening said and
    // nothing a test causes later. The test without a device reads its one line from there.
    testing_support::TraceCapture traces;
    testing_support::awaitAudioDevice();
    openingTraces = traces.lines();
  }
  void TearDown() override {
    // Channels that already ended are stopped again here. A stop reports no completion, so
    // counters that went out of scope with the test body are not called.
    for (auto& ch : started) ch->stop();
    EXPECT_EQ(AudioDevice::playingCount(), 0);
  }
  std::shared_ptr<SoundChannel> play(const std::shared_ptr<Sound>& sound, double at = 0, int loops = 0) {
    auto ch = sound->play(at, loops);
    // A sound that cannot start gives null, which is handed on to the test but kept out of the
    // list that TearDown stops.
    if (ch) started.push_back(ch);
    return ch;
  }
  std::string tone(const std::string& name, double seconds) {
    const auto path = dir.path() / name;
    testing_support::writeTone(path, seconds);
    return path.string();
  }
  testing_support::TempFolder dir;
  std::vector<std::shared_ptr<SoundChannel>> started;
  std::vector<std::string> openingTraces;
};

TEST_F(SoundTest, TheNullDeviceOpensWithASourcePerChannel) {
  ASSERT_TRUE(AudioDevice::available()) << AudioDevice::description();
  EXPECT_EQ(AudioDevice::freeSources(), AudioDevice::SOURCES);
}

TEST_F(SoundTest, AnEffectPlaysToItsEndOnceAndReportsIt) {
  for (bool streaming : {false, true}) {
    auto sound = Sound::fromFile(tone("short.ogg", 0.03), streaming);
    EXPECT_NEAR(sound->length(), 30, 0.1);
    auto ch = play(sound);
    ASSERT_TRUE(ch);
    EXPECT_TRUE(ch->playing());
    EXPECT_FALSE(ch->silent());
    // The source is taken inside play, before any polling, and is back by the time the completion
    // has been counted.
    EXPECT_EQ(AudioDevice::freeSources(), AudioDevice::SOURCES - 1);
    Completions done;
    done.watch(ch);
    ASSERT_TRUE(pollUntil([&] { return done.count > 0; })) << streaming;
    // Polling goes on for 20 ms after the first completion, so that a second one would be caught.
    pollFor(20);
    EXPECT_EQ(done.count, 1) << streaming;
    EXPECT_FALSE(ch->playing());
    EXPECT_NEAR(ch->position(), 30, 0.1);
    EXPECT_EQ(AudioDevice::freeSources(), AudioDevice::SOURCES);
    EXPECT_EQ(AudioDevice::playingCount(), 0);
  }
}

TEST_F(SoundTest, AStoppedInstanceReportsNothingAndKeepsItsPosition) {
  auto sound = Sound::fromFile(tone("long.ogg", 2), false);
  auto ch = play(sound);
  Completions done;
  done.watch(ch);
  // Stopping only after 50 ms makes the kept position differ from 0, so a stop that rewound the
  // channel would fail below.
  ASSERT_TRUE(pollUntil([&] { return ch->position() >= 50; }));
  ch->stop();
  const double at = ch->position();
  EXPECT_GE(at, 50);
  EXPECT_LT(at, 2000);
  pollFor(30);
  // Exact equality holds because the position no longer moves; one that still followed the clock
  // would be some 30 ms further on.
  EXPECT_EQ(ch->position(), at);
  EXPECT_EQ(done.count, 0);
  EXPECT_EQ(AudioDevice::freeSources(), AudioDevice::SOURCES);
}

TEST_F(SoundTest, StartsAtAnOffsetAndLoopsFromThere) {
  auto sound = Sound::fromFile(tone("second.ogg", 1), false);
  auto ch = play(sound, 500);
  EXPECT_GE(ch->position(), 500);
  EXPECT_LT(ch->position(), 1000);
  ch->stop();
  // Past the end: nothing to hear, the end comes at once.
  auto late = play(sound, 5000);
  // The counter starts watching only after play has returned. The end therefore has to be reported
  // by a later poll: reported inside play, it would be missed and the wait below would fail.
  Completions done;
  done.watch(late);
  ASSERT_TRUE(pollUntil([&] { return done.count > 0; }));
}

TEST_F(SoundTest, LoopsPlayEveryPassThenEnd) {
  for (bool streaming : {false, true}) {
    auto sound = Sound::fromFile(tone("loop.ogg", 0.04), streaming);
    // Taken before play, so the measured time can come out longer than the sound but not shorter.
    const auto begun = Clock::now();
    // The loop count is the number of repeats after the first pass: 2 gives three passes, 120 ms
    // in all. The bound of 110 below leaves 10 ms of tolerance.
    auto ch = play(sound, 0, 2);
    Completions done;
    done.watch(ch);
    ASSERT_TRUE(pollUntil([&] { return done.count > 0; }));
    // Three passes of 40 ms cannot be heard in less time than that.
    const double heardMs = std::chrono::duration<double, std::milli>(Clock::now() - begun).count();
    EXPECT_GE(heardMs, 110) << streaming;
    EXPECT_EQ(done.count, 1);
  }
}

TEST_F(SoundTest, EndlessLoopsKeepPlayingAndWrapTheirPosition) {
  for (bool streaming : {false, true}) {
    auto sound = Sound::fromFile(tone("music.ogg", 0.05), streaming);
    auto ch = play(sound, 0, 100000000);
    Completions done;
    done.watch(ch);
    // 400 ms is eight passes of the 50 ms tone. A position that did not wrap would stand near 400
    // instead of staying within one pass.
    pollFor(400);
    EXPECT_TRUE(ch->playing()) << streaming;
    EXPECT_LT(ch->position(), 50.01);
    EXPECT_EQ(done.count, 0);
    ch->stop();
  }
}

TEST_F(SoundTest, MoreInstancesThanSourcesPlaySilentlyAndStillEnd) {
  auto sound = Sound::fromFile(tone("many.ogg", 0.03), false);
  Completions done;
  // The bound is inclusive, so this starts SOURCES + 1 channels, one more than can be heard.
  // Sources go out in the order of starting: the first channel has one and the last goes without.
  for (int i = 0; i <= AudioDevice::SOURCES; ++i) done.watch(play(sound));
  EXPECT_EQ(AudioDevice::freeSources(), 0);
  EXPECT_FALSE(started.front()->silent());
  EXPECT_TRUE(started.back()->silent());
  // The silent channel has to report its end as well, or the count would stop at SOURCES.
  ASSERT_TRUE(pollUntil([&] { return done.count == AudioDevice::SOURCES + 1; }));
  EXPECT_EQ(AudioDevice::freeSources(), AudioDevice::SOURCES);
}

TEST_F(SoundTest, AClosedSoundStartsNothingWhileItsInstancesGoOn) {
  auto sound = Sound::fromFile(tone("closed.ogg", 1), false);
  auto ch = play(sound);
  sound->close();
  EXPECT_EQ(sound->play(), nullptr);
  // 20 ms is far from the end of the one-second tone, so a channel found stopped here would have
  // been stopped by the close.
  pollFor(20);
  EXPECT_TRUE(ch->playing());
}

TEST_F(SoundTest, TheTransformIsCopiedWhenApplied) {
  auto sound = Sound::fromFile(tone("quiet.ogg", 1), false);
  auto transform = std::make_shared<kit::SoundTransform>(0.4, -0.5);
  auto ch = sound->play(0, 0, transform);
  // The fixture's play takes no transform, so this channel is added by hand for TearDown to stop.
  started.push_back(ch);
  // Changes the caller's object while the channel plays; the channel keeps 0.4 until the transform
  // is applied again.
  transform->volume = 0.9;
  EXPECT_EQ(ch->soundTransform()->volume, 0.4);
  EXPECT_EQ(ch->soundTransform()->pan, -0.5);
  ch->setSoundTransform(transform);
  EXPECT_EQ(ch->soundTransform()->volume, 0.9);
  // Null puts the default volume of 1 back rather than keeping the 0.9 set just before.
  ch->setSoundTransform(nullptr);
  EXPECT_EQ(ch->soundTransform()->volume, 1);
}

TEST_F(SoundTest, BrokenFilesAreTextErrorsNamingTheFile) {
  const auto missing = (dir.path() / "missing.ogg").string();
  const auto text = (dir.path() / "text.ogg").string();
  const auto cut = (dir.path() / "cut.ogg").string();
  testing_support::writeText(text, "not a sound at all");
  testing_support::writeTruncatedTone(cut, 0.5, 0.6);
  // Both modes must refuse in fromFile: a streamed sound is checked when it is made, not first
  // when it plays.
  for (bool streaming : {false, true}) {
    for (const auto& path : {missing, text, cut}) {
      try {
        Sound::fromFile(path, streaming);
        // ADD_FAILURE records the failure without leaving the test, so the remaining files are
        // still tried.
        ADD_FAILURE() << path << " was accepted";
      } catch (const runtime::Error& e) {
        EXPECT_TRUE(e.isText());
        EXPECT_EQ(std::string(e.what()).rfind(path + ": ", 0), 0u) << e.what();
      }
    }
  }
}

TEST_F(SoundTest, MusicWhoseFileGoesAwayPlaysNothing) {
  const auto path = tone("gone.ogg", 0.5);
  auto sound = Sound::fromFile(path, true);
  // The file goes only after fromFile has accepted it. Playing a streamed sound needs the file
  // again, and its loss then gives null and a trace, where fromFile would have thrown.
  std::filesystem::remove(path);
  testing_support::TraceCapture traces;
  EXPECT_EQ(sound->play(), nullptr);
  EXPECT_TRUE(traces.contains(path + ": cannot be read"));
}

// Without any device: every call still answers, and sounds end on the
// clock. Runs in a child process whose audio back end opens nothing.
TEST_F(SoundTest, WithoutADeviceSoundsRunSilentlyOnTheClock) {
  // The parent's SetUp has already opened its own device, so the driver setting has to be in place
  // when a new process starts. The child runs this same test and goes on past this block.
  if (!testing_support::inChild()) {
    EXPECT_EQ(testing_support::runTestInChild("SoundTest.WithoutADeviceSoundsRunSilentlyOnTheClock",
                                              {{"ALSOFT_DRIVERS", "none"}}),
              0);
    return;
  }
  EXPECT_FALSE(AudioDevice::available());
  ASSERT_EQ(openingTraces.size(), 1u);
  EXPECT_NE(openingTraces[0].find("game runs silent"), std::string::npos) << openingTraces[0];
  EXPECT_EQ(AudioDevice::freeSources(), 0);
  auto sound = Sound::fromFile(tone("silent.ogg", 0.3), false);
  // Starting at 100 of 300 ms leaves 200 ms for the clock to run through before the end is
  // reported.
  auto ch = play(sound, 100);
  ASSERT_TRUE(ch);
  EXPECT_TRUE(ch->silent());
  EXPECT_GE(ch->position(), 100);
  // The transform is kept and given back although there is no source to apply it to.
  ch->setSoundTransform(std::make_shared<kit::SoundTransform>(0.5, 0));
  EXPECT_EQ(ch->soundTransform()->volume, 0.5);
  Completions done;
  done.watch(ch);
  ASSERT_TRUE(pollUntil([&] { return done.count > 0; }));
  EXPECT_NEAR(ch->position(), 300, 0.1);
  auto stopped = play(sound);
  stopped->stop();
  EXPECT_FALSE(stopped->playing());
}

}  // namespace
