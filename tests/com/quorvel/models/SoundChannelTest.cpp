// The engine's mixing channels on OpenAL's null device, which mixes in real
// time: waits poll with a generous limit (see AudioPolling.h).
#include "com/quorvel/models/SoundChannel.h"

#include <gtest/gtest.h>

#include "com/quorvel/models/SoundFixture.h"
#include "kit/tween/Actuate.h"
#include "support/ChildTest.h"

namespace {

using namespace quorvel::models;
using engine_testing::SoundFixture;
using runtime::Dynamic;
using testing_support::pollFor;
using testing_support::pollUntil;

// Two clocks run side by side in these tests. Audio advances in real time and has to be polled,
// while fades advance only when a test moves the seconds field and calls Actuate::update.
class SoundChannelTest : public SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    // The tween clock reads this field at call time, so assigning seconds is enough to move a
    // fade. It must be installed before a test starts its first fade, or the fade would take its
    // start time from another clock.
    kit::SimpleActuator::getTime = [this] { return seconds; };
  }
  double seconds = 0;
};

TEST_F(SoundChannelTest, ANaturalEndFreesTheChannelAndReachesSoundFinished) {
  auto engine = start();
  auto beep = sound(1);
  int clipRuns = 0, channelRuns = 0;
  // The two tables have different keys: the sound object here, the channel's number in the next
  // line. Separate counters show that one natural end reaches both.
  engine->listeners.soundListeners.asObjectMap().items[beep] = counter(clipRuns);
  engine->listeners.channelListeners.asIntMap().items[3] = counter(channelRuns);
  const auto& channel = engine->channels[3];
  ASSERT_FALSE(channel->playSound(beep).isNull());
  EXPECT_FALSE(channel->isFree());
  // currentSource holds the loaded audio (beep->src), while currentClip, checked at the end, holds
  // the Sound itself.
  EXPECT_EQ(channel->currentSource, Dynamic(beep->src));
  ASSERT_TRUE(pollUntil([&] { return channel->isFree(); }));
  // The channel is already free here. The extra 20 ms give a second, duplicate end notice time to
  // arrive before the counts are compared with 1.
  pollFor(20);
  EXPECT_EQ(clipRuns, 1);
  EXPECT_EQ(channelRuns, 1);
  // A natural end frees the channel but does not clear currentClip, which still names the sound
  // that played last.
  EXPECT_EQ(channel->currentClip, Dynamic(beep));
}

TEST_F(SoundChannelTest, StopSoundFreesTheChannelAndRunsNoListener) {
  auto engine = start();
  auto beep = sound(1);
  int runs = 0;
  engine->listeners.channelListeners.asIntMap().items[0] = counter(runs);
  const auto& channel = engine->channels[0];
  channel->playSound(beep);
  channel->stopSound();
  EXPECT_TRUE(channel->isFree());
  EXPECT_TRUE(channel->currentSource.isNull());
  // The wait outlasts the 30 ms beep, so an end still pending from the stopped instance would have
  // been counted by now.
  pollFor(80);
  EXPECT_EQ(runs, 0);
}

TEST_F(SoundChannelTest, TheLowestFreeChannelIsTaken) {
  auto engine = start();
  auto tone = sound(2);
  EXPECT_EQ(SoundChannel::firstFree(engine->channels), engine->channels[0]);
  engine->channels[0]->playSound(tone);
  engine->channels[1]->playSound(tone);
  EXPECT_EQ(SoundChannel::firstFree(engine->channels), engine->channels[2]);
  // Channel 1 is still busy, so the answer has to drop from 2 back to 0. A search that went on
  // from the last channel taken would fail here.
  engine->channels[0]->stopSound();
  EXPECT_EQ(SoundChannel::firstFree(engine->channels), engine->channels[0]);
  // The tone lasts a second, long enough to keep the first channels busy while the later ones
  // start. With no free channel left, firstFree returns null.
  for (const auto& channel : engine->channels) channel->playSound(tone);
  EXPECT_EQ(SoundChannel::firstFree(engine->channels), nullptr);
}

TEST_F(SoundChannelTest, VolumeIsTheChannelsTimesTheMasterAndMasterZeroThenOneRestoresEach) {
  auto engine = start();
  auto tone = sound(2);
  SoundChannel::s.masterVolume = 0.5;
  const auto &a = engine->channels[0], &b = engine->channels[1];
  a->setVolume(0.8);  // free: only the stored volume changes
  EXPECT_EQ(a->volume, 0.8);
  a->playSound(tone);
  // 0.8 of the channel times 0.5 of the master gives 0.4, both in the channel's transform and in
  // the instance that is playing.
  EXPECT_DOUBLE_EQ(a->transform->volume, 0.4);
  EXPECT_DOUBLE_EQ(instanceOf(a)->soundTransform()->volume, 0.4);
  SoundChannel::s.masterVolume = 1;
  b->setVolume(0.3);
  b->playSound(tone);
  // Setting the volume of all sounds: the master, then each channel's own.
  for (double master : {0.0, 1.0}) {
    SoundChannel::s.masterVolume = master;
    // Passing the stored volume back in applies the new master to the playing instance. The stored
    // value must stay the channel's own: if setVolume kept the product, master 0 would leave 0.8 *
    // 0 = 0 and the second pass could not bring back 0.8.
    for (const auto& channel : engine->channels) channel->setVolume(channel->volume);
    EXPECT_DOUBLE_EQ(instanceOf(a)->soundTransform()->volume, 0.8 * master);
    EXPECT_DOUBLE_EQ(instanceOf(b)->soundTransform()->volume, 0.3 * master);
  }
}

TEST_F(SoundChannelTest, PauseKeepsThePositionAndResumePlaysTheRestOnce) {
  auto engine = start();
  auto tone = sound(2);
  int runs = 0;
  engine->listeners.channelListeners.asIntMap().items[5] = counter(runs);
  const auto& channel = engine->channels[5];
  channel->playSound(tone);
  // The first instance is kept because resuming puts a new one in currentSound, and the two are
  // compared below.
  const auto first = instanceOf(channel);
  ASSERT_TRUE(pollUntil([&] { return first->position() >= 100; }));
  channel->setPause(true);
  EXPECT_TRUE(channel->paused);
  EXPECT_FALSE(channel->isFree());
  EXPECT_FALSE(first->playing());
  const double at = channel->position;
  EXPECT_GE(at, 100);
  // A paused position has to stand still. If it followed the clock, it would be about 50 ms
  // further on after this wait.
  pollFor(50);
  EXPECT_EQ(channel->position, at);
  channel->setPause(false);
  EXPECT_FALSE(channel->paused);
  const auto resumed = instanceOf(channel);
  ASSERT_TRUE(resumed);
  EXPECT_NE(resumed, first);
  // The new instance starts at the saved position, with half a millisecond allowed for rounding,
  // and not at the beginning of the tone.
  EXPECT_GE(resumed->position(), at - 0.5);
  EXPECT_LT(resumed->position(), 1000);
  ASSERT_TRUE(pollUntil([&] { return channel->isFree(); }));
  // Pausing stops the first instance, which must not count as an end. If it did, the listener
  // would have run twice: at the pause and at the real end.
  EXPECT_EQ(runs, 1);
}

TEST_F(SoundChannelTest, PausedThenStartedAgainThenResumedLeavesOneInstance) {
  auto engine = start();
  auto tone = sound(2);
  const auto& channel = engine->channels[0];
  channel->playSound(tone);
  channel->setPause(true);
  // Starting a sound on a paused channel drops the pause, so the setPause(false) below has nothing
  // left to resume. If it resumed the saved position anyway, two instances would be playing at
  // once.
  channel->loopSound(tone);
  EXPECT_FALSE(channel->paused);
  channel->setPause(false);
  EXPECT_EQ(kit::AudioDevice::playingCount(), 1);
}

TEST_F(SoundChannelTest, ALoopingSoundKeepsItsChannelAndLoopsAgainAfterAResume) {
  auto engine = start();
  auto blip = sound(4);  // 60 ms
  int runs = 0;
  engine->listeners.channelListeners.asIntMap().items[2] = counter(runs);
  const auto& channel = engine->channels[2];
  channel->loopSound(blip);
  EXPECT_TRUE(channel->looping);
  // 250 ms is more than four passes of the 60 ms blip, so the channel is seen to stay taken across
  // several loop points.
  pollFor(250);
  EXPECT_FALSE(channel->isFree());
  channel->setPause(true);
  channel->setPause(false);
  // After a resume this instance plays only what was left of the interrupted pass. A different
  // instance then takes over for the full loops, and the poll below waits for that change.
  const auto rest = instanceOf(channel);
  // When the rest has played, the sound loops again from its beginning.
  ASSERT_TRUE(pollUntil([&] { return instanceOf(channel) != rest; }));
  EXPECT_TRUE(instanceOf(channel)->playing());
  EXPECT_TRUE(channel->looping);
  pollFor(150);
  EXPECT_FALSE(channel->isFree());
  // Neither the loop points, nor the pause, nor the end of the resumed rest counts as the sound
  // finishing.
  EXPECT_EQ(runs, 0);
}

TEST_F(SoundChannelTest, StreamedMusicLoops) {
  auto engine = start();
  auto music = sound(3, true);  // 50 ms
  int runs = 0;
  engine->listeners.channelListeners.asIntMap().items[0] = counter(runs);
  const auto& channel = engine->channels[0];
  ASSERT_FALSE(channel->loopSound(music).isNull());
  const auto instance = instanceOf(channel);
  // Six passes of the 50 ms music. The same instance must still be playing afterwards, so the
  // stream loops inside one instance and is not started anew.
  pollFor(300);
  EXPECT_TRUE(instance->playing());
  EXPECT_EQ(instanceOf(channel), instance);
  // The position wraps with the loop and does not add up over the passes; the extra 0.01 ms allows
  // for rounding.
  EXPECT_LT(instance->position(), 50.01);
  EXPECT_EQ(runs, 0);
}

TEST_F(SoundChannelTest, AFadeReachesItsAbsoluteTargetStepByStep) {
  auto engine = start();
  auto tone = sound(2);
  SoundChannel::s.masterVolume = 0.5;
  const auto& channel = engine->channels[0];
  channel->fadeSound(1, 0.3);  // free: no tween
  EXPECT_EQ(kit::Actuate::activeCount(), 0u);
  channel->playSound(tone);
  channel->fadeSound(1, 0.3);
  // Half of the one-second fade. The test fixes no easing curve, so it only asks for a value
  // strictly between the start, 1 * 0.5 = 0.5, and the target 0.3.
  seconds = 0.5;
  kit::Actuate::update();
  const double midway = channel->transform->volume;
  EXPECT_LT(midway, 0.5);
  EXPECT_GT(midway, 0.3);
  EXPECT_DOUBLE_EQ(instanceOf(channel)->soundTransform()->volume, midway);
  // A second fade replaces the first and starts where it stopped.
  channel->fadeInSound(1);
  EXPECT_EQ(kit::Actuate::activeCount(), 1u);
  // It runs on across a stop and a new start, which begins at volume times
  // master and takes the fade's value on the next step.
  channel->stopSound();
  channel->playSound(tone);
  EXPECT_DOUBLE_EQ(instanceOf(channel)->soundTransform()->volume, 0.5);
  // The second fade began at 0.5 and lasts one second, so at 2 it is past its end.
  seconds = 2;
  kit::Actuate::update();
  // The target is absolute: the transform reaches 1.0 although the master is still 0.5. A plain
  // start, as above, gives 0.5.
  EXPECT_DOUBLE_EQ(channel->transform->volume, 1.0);
  EXPECT_DOUBLE_EQ(instanceOf(channel)->soundTransform()->volume, 1.0);
  EXPECT_EQ(channel->volume, 1.0);
  channel->fadeOutSound(0.5);
  seconds = 3;
  kit::Actuate::update();
  EXPECT_DOUBLE_EQ(instanceOf(channel)->soundTransform()->volume, 0.0);
}

TEST_F(SoundChannelTest, ChannelsAreReachableByName) {
  auto engine = start();
  auto tone = sound(2);
  Dynamic channel(engine->channels[4]);
  EXPECT_FALSE(channel.callMethod("playSound", std::vector<Dynamic>{Dynamic(tone)}).isNull());
  channel.callMethod("setVolume", std::vector<Dynamic>{Dynamic(0.25)});
  EXPECT_EQ(channel.get("transform").get("volume"), Dynamic(0.25));
  channel.callMethod("setPause", std::vector<Dynamic>{Dynamic(true)});
  EXPECT_EQ(channel.get("paused"), Dynamic(true));
  channel.callMethod("stopSound", {});
  EXPECT_TRUE(channel.get("currentSound").isNull());
  // A value that is not the kit's playing instance counts as set and is
  // never played or stopped.
  channel.set("currentSound", "playing");
  channel.callMethod("setPause", std::vector<Dynamic>{Dynamic(true)});
  channel.callMethod("fadeSound", std::vector<Dynamic>{Dynamic(1), Dynamic(0.5)});
  channel.callMethod("stopSound", {});
  // stopSound clears the field even when it holds a plain string, so the channel counts as free
  // again.
  EXPECT_TRUE(channel.get("currentSound").isNull());
  auto looping = Dynamic(tone).callMethod("loop", {}).as<kit::SoundChannel>();
  ASSERT_TRUE(looping);
  // This instance was started on the sound itself and belongs to no channel, so the engine's reset
  // would not stop it and the fixture's teardown would find it still playing.
  looping->stop();
}

TEST_F(SoundChannelTest, ARestartStopsTheOldEnginesSounds) {
  auto engine = start();
  engine->channels[0]->loopSound(sound(3, true));
  engine->channels[1]->playSound(sound(2));
  quorvel::engine::Engine::resetStatics();
  // The looping music would never end by itself and the tone has most of its second left, so a
  // count of zero can only come from the reset stopping them.
  EXPECT_EQ(kit::AudioDevice::playingCount(), 0);
}

// Without any device every channel call still behaves, and a sound's end
// still reaches the engine. Runs in a child whose back end opens nothing.
TEST_F(SoundChannelTest, WithoutADeviceEveryChannelCallStillBehaves) {
  // The parent only starts the child and expects exit code 0. The variable has to be in the
  // environment before the audio library opens a device, hence the separate process.
  if (!testing_support::inChild()) {
    EXPECT_EQ(testing_support::runTestInChild("SoundChannelTest.WithoutADeviceEveryChannelCallStillBehaves",
                                              {{"ALSOFT_DRIVERS", "none"}}),
              0);
    return;
  }
  EXPECT_FALSE(kit::AudioDevice::available());
  auto engine = start();
  auto tone = sound(2);
  int runs = 0;
  engine->listeners.channelListeners.asIntMap().items[0] = counter(runs);
  const auto& channel = engine->channels[0];
  ASSERT_FALSE(channel->playSound(tone).isNull());
  // Without a device a start still returns an instance. It makes no sound, but its position moves
  // with time, which the poll below relies on.
  EXPECT_TRUE(instanceOf(channel)->silent());
  ASSERT_TRUE(pollUntil([&] { return instanceOf(channel)->position() >= 50; }));
  channel->setPause(true);
  EXPECT_GE(channel->position, 50);
  channel->setPause(false);
  EXPECT_GE(instanceOf(channel)->position(), channel->position - 0.5);
  channel->setVolume(0.5);
  EXPECT_EQ(instanceOf(channel)->soundTransform()->volume, 0.5);
  channel->fadeOutSound(1);
  seconds = 2;
  kit::Actuate::update();
  EXPECT_EQ(instanceOf(channel)->soundTransform()->volume, 0.0);
  // The silent instance reaches its end after the tone's remaining time, and that end frees the
  // channel and runs the listener once, as with a device.
  ASSERT_TRUE(pollUntil([&] { return channel->isFree(); }));
  EXPECT_EQ(runs, 1);
  engine->channels[1]->loopSound(sound(4));
  // Longer than two passes of the 60 ms blip, so a silent loop must also get past its loop point
  // without freeing the channel.
  pollFor(150);
  EXPECT_FALSE(engine->channels[1]->isFree());
  engine->channels[1]->stopSound();
  EXPECT_TRUE(engine->channels[1]->isFree());
}

}  // namespace
