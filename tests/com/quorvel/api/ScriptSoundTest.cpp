// The script API's sound operations over the engine's channels, on OpenAL's
// null device (see SoundFixture.h): waits poll with a generous limit.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "com/quorvel/api/ScriptSound.h"
#include "com/quorvel/behavior/Script.h"
#include "com/quorvel/models/SoundFixture.h"
#include "kit/tween/Actuate.h"
#include "support/TraceCapture.h"

namespace {

using engine_testing::SoundFixture;
using quorvel::behavior::Script;
using quorvel::api::ScriptSound;
using quorvel::models::Sound;
using quorvel::models::SoundChannel;
using runtime::Dynamic;
using testing_support::pollUntil;
using testing_support::TraceCapture;

// Two clocks run in these tests. Fades follow the seconds member, which moves only through at(),
// while the sounds themselves play on in the device's own time. Fade values can therefore be
// checked exactly, and playback positions only within ranges.
class ScriptSoundTest : public SoundFixture {
 protected:
  void SetUp() override {
    SoundFixture::SetUp();
    // Replaces the tween library's clock before the engine starts, so a fade takes its start time
    // from seconds. The function captures this fixture and is valid only while the fixture lives.
    kit::SimpleActuator::getTime = [this] { return seconds; };
    engine = start();
    tone = sound(2);  // 1 s
  }
  void TearDown() override {
    // Drops the fixture's own reference first, so that it does not keep the engine alive while the
    // base class tears down.
    engine = nullptr;
    SoundFixture::TearDown();
  }
  // The number is used as an index without a check here. The test of numbers outside the range
  // passes them only to ScriptSound, never to this helper.
  const quorvel::models::SoundChannelPtr& channel(int n) { return engine->channels[n]; }
  // The volume the playing instance of channel n was last given.
  double heard(int n) { return instanceOf(channel(n))->soundTransform()->volume; }
  // Moves the fades' clock and lets them step.
  void at(double s) {
    // The time has to move before the update, because the update reads the clock to work out how
    // far each fade has come.
    seconds = s;
    kit::Actuate::update();
  }
  static Dynamic call(const char* name, std::vector<Dynamic> args) {
    return Script::staticClass().callStatic(name, runtime::Args(args.data(), args.size()));
  }

  double seconds = 0;
  quorvel::engine::EnginePtr engine;
  std::shared_ptr<Sound> tone;
};

TEST_F(ScriptSoundTest, PlayAndLoopTakeTheLowestFreeChannelAndAPausedOneIsBusy) {
  struct Case {
    const char* name;
    std::set<int> busy, paused;
    int expected;
  };
  for (bool loop : {false, true}) {
    // A paused channel makes no sound but still holds one to resume, so it counts as taken: with 0
    // to 2 busy and 1 paused, the new sound goes to 3 and not to 1.
    for (const Case& c : {Case{"all free", {}, {}, 0}, Case{"0 and 2 busy", {0, 2}, {}, 1},
                          Case{"0 paused", {0}, {0}, 1}, Case{"0 to 2 busy, 1 paused", {0, 1, 2}, {1}, 3}}) {
      const std::string what = std::string(c.name) + (loop ? ", loop" : ", play");
      // The engine is shared by all the cases, so channels left busy or paused by the previous one
      // are freed first.
      ScriptSound::stopAllSounds();
      for (int n : c.busy) channel(n)->playSound(tone);
      for (int n : c.paused) ScriptSound::pauseSoundOnChannel(n);
      // Remembers what the next channel up is playing, if anything. With 0 and 2 busy the sound
      // goes to 1, and channel 2 must still have the same instance afterwards.
      const auto before = instanceOf(channel(c.expected + 1));
      loop ? ScriptSound::loopSound(tone) : ScriptSound::playSound(tone);
      EXPECT_FALSE(channel(c.expected)->isFree()) << what;
      EXPECT_EQ(channel(c.expected)->looping, loop) << what;
      EXPECT_EQ(channel(c.expected)->currentClip, Dynamic(tone)) << what;
      EXPECT_EQ(instanceOf(channel(c.expected + 1)), before) << what << ": one channel only";
      for (int n : c.paused) EXPECT_TRUE(channel(n)->paused) << what << ": the paused channel is left alone";
    }
  }
}

TEST_F(ScriptSoundTest, WithEveryChannelBusyNothingIsStoppedAndTheTraceSaysSo) {
  std::vector<kit::SoundChannelPtr> before;
  for (const auto& ch : engine->channels) {
    // Fills the channels directly, without the search for a free one that is being tested.
    ch->playSound(tone);
    before.push_back(instanceOf(ch));
  }
  for (bool loop : {false, true}) {
    TraceCapture traces;
    loop ? ScriptSound::loopSound(sound(1)) : ScriptSound::playSound(sound(1));
    EXPECT_EQ(traces.lines(), std::vector<std::string>{loop ? "No channels available to loop sound"
                                                            : "No channels available to play sound"});
    for (int n = 0; n < 32; ++n) {
      // Comparing instances is stricter than asking whether something plays, since a sound stopped
      // and replaced would also be playing. The tone lasts one second and is played once, so the
      // checks must finish before it runs out.
      EXPECT_EQ(instanceOf(channel(n)), before[n]) << n;
      EXPECT_TRUE(before[n]->playing()) << n;
    }
  }
  EXPECT_EQ(kit::AudioDevice::playingCount(), 32);
}

TEST_F(ScriptSoundTest, ANullSoundPlaysNothingOnAFreeChannelAndStopsAGivenOne) {
  TraceCapture traces;
  ScriptSound::playSound(nullptr);
  ScriptSound::loopSound(nullptr);
  // With no sound to play, no channel is taken, and nothing is traced either: null is treated as a
  // request for nothing.
  for (const auto& ch : engine->channels) EXPECT_TRUE(ch->isFree());
  EXPECT_EQ(traces.lines(), std::vector<std::string>{});

  using OnChannel = std::function<void(int)>;
  // Both operations go through the same steps. Each round ends by stopping all sounds, so the
  // second starts from free channels as well.
  for (const OnChannel& give : {OnChannel([](int n) { ScriptSound::playSoundOnChannel(nullptr, n); }),
                                OnChannel([](int n) { ScriptSound::loopSoundOnChannel(nullptr, n); })}) {
    channel(2)->loopSound(tone);
    channel(3)->loopSound(tone);
    // Channel 2 is left looping and channel 3 paused in its loop, so that giving null has to clear
    // the paused and looping marks as well as the sound.
    ScriptSound::pauseSoundOnChannel(3);
    give(2);
    give(3);
    for (int n : {2, 3}) {
      EXPECT_TRUE(channel(n)->isFree()) << n;
      EXPECT_FALSE(channel(n)->paused) << n;
      EXPECT_FALSE(channel(n)->looping) << n;
      EXPECT_TRUE(channel(n)->currentSource.isNull()) << n;
    }
    EXPECT_EQ(kit::AudioDevice::playingCount(), 0);
    // Freed, the lowest channels are taken again.
    ScriptSound::playSound(tone);
    ScriptSound::playSound(tone);
    ScriptSound::playSound(tone);
    // Three plays fill 0, 1 and 2 in turn. That 2 is busy and 3 is free shows that channel 2 was
    // really released and that each play took one channel.
    EXPECT_FALSE(channel(2)->isFree());
    EXPECT_TRUE(channel(3)->isFree());
    ScriptSound::stopAllSounds();
  }
}

TEST_F(ScriptSoundTest, OneChannelsOperationsReachOnlyThatChannel) {
  ScriptSound::playSoundOnChannel(tone, 5);
  ScriptSound::playSoundOnChannel(tone, 6);
  EXPECT_FALSE(channel(5)->looping);
  ScriptSound::loopSoundOnChannel(tone, 6);
  EXPECT_TRUE(channel(6)->looping);
  // Channel 5 plays one sound and channel 6 its loop. If the loop had been added to the first
  // sound on 6, the count would be 3.
  EXPECT_EQ(kit::AudioDevice::playingCount(), 2) << "the loop replaced what channel 6 played";
  ScriptSound::pauseSoundOnChannel(5);
  EXPECT_TRUE(channel(5)->paused);
  EXPECT_FALSE(channel(6)->paused);
  ScriptSound::resumeSoundOnChannel(5);
  EXPECT_FALSE(channel(5)->paused);
  EXPECT_TRUE(instanceOf(channel(5))->playing());
  ScriptSound::stopSoundOnChannel(6);
  EXPECT_TRUE(channel(6)->isFree());
  EXPECT_FALSE(channel(5)->isFree());
}

TEST_F(ScriptSoundTest, VolumesAreFactorsAndTheFadesTargetsPercentages) {
  for (int n : {3, 4}) ScriptSound::playSoundOnChannel(tone, n);
  // Mind the order of arguments: the volume operation takes the volume first and the channel
  // second, while the fades take the channel first.
  ScriptSound::setVolumeForChannel(0.5, 3);
  EXPECT_EQ(channel(3)->volume, 0.5);
  EXPECT_DOUBLE_EQ(heard(3), 0.5) << "at once";
  EXPECT_DOUBLE_EQ(heard(4), 1.0);

  ScriptSound::setVolumeForChannel(1, 3);
  // Channel 3, two seconds, to 50 percent, which is a volume of 0.5. The clock stands at 0, so the
  // fade ends at 2.
  ScriptSound::fadeSoundOnChannel(3, 2.0, 50);
  at(1);
  // Halfway through, only the range is checked, so the test does not depend on the easing curve.
  EXPECT_GT(heard(3), 0.5);
  EXPECT_LT(heard(3), 1.0);
  at(2);
  EXPECT_DOUBLE_EQ(heard(3), 0.5);
  // The fade moves the volume of the playing instance only. The channel's volume stays the level
  // that later sounds and changes of the master volume start from.
  EXPECT_EQ(channel(3)->volume, 1.0) << "a fade leaves the channel's own volume";
  EXPECT_DOUBLE_EQ(heard(4), 1.0);

  // Fading in and out reach 1 and 0 whatever the master volume.
  SoundChannel::s.masterVolume = 0.5;
  ScriptSound::fadeOutSoundOnChannel(3, 1);
  at(3);
  EXPECT_DOUBLE_EQ(heard(3), 0.0);
  ScriptSound::fadeInSoundOnChannel(3, 1);
  at(4);
  // Master volume times channel volume would be 0.5 * 1 = 0.5 here, but the fade aims at 1.0
  // itself and leaves the master out.
  EXPECT_DOUBLE_EQ(heard(3), 1.0);
}

TEST_F(ScriptSoundTest, TheFadesForAllSoundsReachEveryPlayingChannel) {
  for (int n : {0, 7, 31}) ScriptSound::playSoundOnChannel(tone, n);
  struct Case {
    const char* name;
    std::function<void()> fade;
    double target;
  };
  double t = 0;
  for (const Case& c : {Case{"fade", [] { ScriptSound::fadeForAllSounds(0.5, 25); }, 0.25},
                        Case{"fade out", [] { ScriptSound::fadeOutForAllSounds(0.5); }, 0.0},
                        Case{"fade in", [] { ScriptSound::fadeInForAllSounds(0.5); }, 1.0}}) {
    c.fade();
    // Each fade takes half a second and the clock moves a whole one, so the fade is over and rests
    // exactly on its target before the next begins from there.
    at(t += 1);
    for (int n : {0, 7, 31}) EXPECT_DOUBLE_EQ(heard(n), c.target) << c.name << " " << n;
  }
  // Fading all sounds starts nothing on a channel that had none.
  EXPECT_TRUE(channel(1)->isFree());
  ScriptSound::stopAllSounds();
  for (const auto& ch : engine->channels) EXPECT_TRUE(ch->isFree());
  EXPECT_EQ(kit::AudioDevice::playingCount(), 0);
}

TEST_F(ScriptSoundTest, TheMasterVolumeSilencesAtOnceAndBringsEachChannelBackToItsOwnLevel) {
  ScriptSound::playSoundOnChannel(tone, 0);
  ScriptSound::playSoundOnChannel(tone, 1);
  ScriptSound::setVolumeForChannel(0.8, 0);
  ScriptSound::setVolumeForChannel(0.3, 1);
  ScriptSound::setVolumeForChannel(0.6, 2);  // free: remembered for its next sound
  ScriptSound::setVolumeForAllSounds(0);
  EXPECT_EQ(SoundChannel::s.masterVolume, 0);
  EXPECT_DOUBLE_EQ(heard(0), 0.0);
  EXPECT_DOUBLE_EQ(heard(1), 0.0);
  // Silence comes from the master factor alone. The channels keep 0.8 and 0.3, which is what lets
  // the return to 1 restore each to its own level.
  EXPECT_EQ(channel(0)->volume, 0.8);
  EXPECT_EQ(channel(1)->volume, 0.3);
  ScriptSound::setVolumeForAllSounds(1);
  EXPECT_DOUBLE_EQ(heard(0), 0.8);
  EXPECT_DOUBLE_EQ(heard(1), 0.3);
  ScriptSound::setVolumeForAllSounds(0.5);
  ScriptSound::playSoundOnChannel(tone, 2);
  // The volume set while the channel was free and the master volume both apply to its next sound:
  // 0.6 * 0.5 = 0.3.
  EXPECT_DOUBLE_EQ(heard(2), 0.3);
}

TEST_F(ScriptSoundTest, LengthsArePlainMillisecondsAndZeroWithoutAudio) {
  EXPECT_EQ(ScriptSound::getSoundLength(tone), 1000);
  EXPECT_EQ(ScriptSound::getSoundLength(sound(1)), 30);
  EXPECT_EQ(ScriptSound::getSoundLength(nullptr), 0);
  EXPECT_EQ(ScriptSound::getSoundLength(sound(3, true)), 0) << "music not yet opened";
  EXPECT_EQ(ScriptSound::getSoundLength(sound(7)), 0) << "a missing file";
  EXPECT_EQ(ScriptSound::getSoundLengthForChannel(0), 0) << "never played";
  ScriptSound::playSoundOnChannel(tone, 0);
  EXPECT_EQ(ScriptSound::getSoundLengthForChannel(0), 1000);
  ScriptSound::pauseSoundOnChannel(0);
  // A paused channel still has its sound, so the length stays; only stopping gives it up and
  // brings the answer back to 0.
  EXPECT_EQ(ScriptSound::getSoundLengthForChannel(0), 1000);
  ScriptSound::stopSoundOnChannel(0);
  EXPECT_EQ(ScriptSound::getSoundLengthForChannel(0), 0);
}

TEST_F(ScriptSoundTest, ThePositionIsReadAndMovedOnThePlayingSound) {
  EXPECT_EQ(ScriptSound::getPositionForChannel(0), 0);
  ScriptSound::setPositionForChannel(0, 500);  // free: nothing starts
  EXPECT_TRUE(channel(0)->isFree());

  ScriptSound::playSoundOnChannel(tone, 0);
  ScriptSound::setPositionForChannel(0, 500);
  // The sound plays on between the calls, so the position can only be bounded: from 500, where it
  // was moved, to below its length of 1000.
  EXPECT_GE(ScriptSound::getPositionForChannel(0), 500);
  EXPECT_LT(ScriptSound::getPositionForChannel(0), 1000);
  EXPECT_EQ(kit::AudioDevice::playingCount(), 1);
  EXPECT_FALSE(channel(0)->paused);

  // Paused, the move is where the sound resumes.
  ScriptSound::pauseSoundOnChannel(0);
  ScriptSound::setPositionForChannel(0, 100);
  EXPECT_TRUE(channel(0)->paused);
  EXPECT_EQ(kit::AudioDevice::playingCount(), 0);
  ScriptSound::resumeSoundOnChannel(0);
  // The sound had passed 500 before the pause. Reading less than 500 now shows that it resumes
  // from the new position and not from where it was paused.
  EXPECT_GE(ScriptSound::getPositionForChannel(0), 100);
  EXPECT_LT(ScriptSound::getPositionForChannel(0), 500);

  // A looping sound moved near its end loops on from its start.
  ScriptSound::loopSoundOnChannel(sound(4), 1);  // 60 ms
  ScriptSound::setPositionForChannel(1, 50);
  // Each pass of the loop plays as a new instance, so a changed instance marks the restart. The
  // move to 50 leaves about 10 ms of the 60 to wait for.
  const auto rest = instanceOf(channel(1));
  ASSERT_TRUE(pollUntil([&] { return instanceOf(channel(1)) != rest; }));
  EXPECT_FALSE(channel(1)->isFree());
  EXPECT_TRUE(channel(1)->looping);
  EXPECT_LT(ScriptSound::getPositionForChannel(1), 50);
}

TEST_F(ScriptSoundTest, AChannelNumberOutsideTheChannelsIsTracedAndTouchesNone) {
  for (const auto& ch : engine->channels) ch->playSound(tone);
  std::vector<kit::SoundChannelPtr> before;
  for (const auto& ch : engine->channels) before.push_back(instanceOf(ch));
  struct Case {
    const char* op;
    std::function<void(int)> run;
  };
  // The values differ from what the channels have now, such as a volume of 0.1 or a fade to 10
  // percent, so a call that reached a real channel would show in the checks at the end.
  const std::vector<Case> cases{
      {"playSoundOnChannel", [this](int n) { ScriptSound::playSoundOnChannel(sound(1), n); }},
      {"loopSoundOnChannel", [this](int n) { ScriptSound::loopSoundOnChannel(sound(1), n); }},
      {"stopSoundOnChannel", [](int n) { ScriptSound::stopSoundOnChannel(n); }},
      {"pauseSoundOnChannel", [](int n) { ScriptSound::pauseSoundOnChannel(n); }},
      {"resumeSoundOnChannel", [](int n) { ScriptSound::resumeSoundOnChannel(n); }},
      {"setVolumeForChannel", [](int n) { ScriptSound::setVolumeForChannel(0.1, n); }},
      {"fadeInSoundOnChannel", [](int n) { ScriptSound::fadeInSoundOnChannel(n, 0); }},
      {"fadeOutSoundOnChannel", [](int n) { ScriptSound::fadeOutSoundOnChannel(n, 0); }},
      {"fadeSoundOnChannel", [](int n) { ScriptSound::fadeSoundOnChannel(n, 0, 10); }},
      {"setPositionForChannel", [](int n) { ScriptSound::setPositionForChannel(n, 300); }},
      {"getPositionForChannel", [](int n) { EXPECT_EQ(ScriptSound::getPositionForChannel(n), 0); }},
      {"getSoundLengthForChannel", [](int n) { EXPECT_EQ(ScriptSound::getSoundLengthForChannel(n), 0); }},
  };
  // One below the range, the first number past its end and one further out.
  for (int n : {-1, 32, 40}) {
    for (const Case& c : cases) {
      TraceCapture traces;
      c.run(n);
      // Exactly one line, naming the operation and the number, for example "playSoundOnChannel: no
      // sound channel 32; channels are 0 to 31".
      EXPECT_EQ(traces.lines(), std::vector<std::string>{std::string(c.op) + ": no sound channel " + std::to_string(n) +
                                                         "; channels are 0 to 31"});
    }
  }
  // Lets any fade that was started by mistake take its step, since it would not show in the
  // volumes until the clock moves.
  at(1);
  for (int n = 0; n < 32; ++n) {
    EXPECT_EQ(instanceOf(channel(n)), before[n]) << n;
    EXPECT_TRUE(before[n]->playing()) << n;
    EXPECT_EQ(channel(n)->volume, 1.0) << n;
    EXPECT_DOUBLE_EQ(heard(n), 1.0) << n;
  }
}

TEST_F(ScriptSoundTest, SoundsAreFoundByIdentifierOrNameAndOtherResourcesAreNot) {
  TraceCapture traces;
  auto hit = ScriptSound::getSound(11);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->name, "Hit");
  EXPECT_EQ(ScriptSound::getSoundByName("Hit"), hit);
  EXPECT_EQ(ScriptSound::getSoundByName("Theme"), ScriptSound::getSound(10));
  EXPECT_EQ(traces.lines(), std::vector<std::string>{});
  // Identifier 12 exists but is not a sound, so the answer is null without a trace. Only an
  // identifier or name that matches no resource is reported, further down.
  EXPECT_EQ(ScriptSound::getSound(12), nullptr) << "a sprite";
  EXPECT_EQ(ScriptSound::getSoundByName("Sprite_Hero"), nullptr) << "a sprite by its name key";
  EXPECT_EQ(traces.lines(), std::vector<std::string>{}) << "another kind is no fault";
  EXPECT_EQ(ScriptSound::getSound(999), nullptr);
  EXPECT_EQ(ScriptSound::getSoundByName("Nothing"), nullptr);
  EXPECT_EQ(traces.lines(), (std::vector<std::string>{"Error: resource with id 999 doesn't exist.",
                                                      "Resource with name Nothing doesn't exist."}));
}

TEST_F(ScriptSoundTest, TheOperationsAreCalledByNameWithNumbersTruncatedAndAMissingFadeTimeOneSecond) {
  call("playSound", {Dynamic(tone)});
  EXPECT_FALSE(channel(0)->isFree());
  // Truncated, 4.9 is channel 4; rounding would have reached channel 5.
  call("setVolumeForChannel", {0.25, 4.9});
  EXPECT_EQ(channel(4)->volume, 0.25);
  call("loopSoundOnChannel", {Dynamic(tone), 4.2});
  EXPECT_TRUE(channel(4)->looping);
  // Channel 4 was free when its volume was set, and the loop started later picks up that 0.25.
  EXPECT_DOUBLE_EQ(heard(4), 0.25);
  EXPECT_EQ(call("getSoundLengthForChannel", {4}), Dynamic(1000));
  EXPECT_EQ(call("getSoundLength", {Dynamic(tone)}), Dynamic(1000));
  EXPECT_EQ(call("getSound", {11}).as<Sound>(), ScriptSound::getSound(11));
  EXPECT_EQ(call("getSoundByName", {"Hit"}).as<Sound>(), ScriptSound::getSound(11));

  // Fades given no time take a second.
  call("fadeOutSoundOnChannel", {4});
  at(0.5);
  EXPECT_GT(heard(4), 0.0);
  EXPECT_LT(heard(4), 0.25);
  at(1);
  EXPECT_DOUBLE_EQ(heard(4), 0.0);
  // The time is null and so counts as one second: begun at 1, the fade to 40 percent ends at 2.
  call("fadeForAllSounds", {Dynamic(), 40});
  at(1.5);
  EXPECT_GT(heard(0), 0.4);
  at(2);
  EXPECT_DOUBLE_EQ(heard(0), 0.4);
  EXPECT_DOUBLE_EQ(heard(4), 0.4);

  // A missing channel number is channel 0.
  call("pauseSoundOnChannel", {});
  EXPECT_TRUE(channel(0)->paused);
  EXPECT_GT(call("getPositionForChannel", {}).toFloat(), -1);
  call("setVolumeForAllSounds", {0.5});
  // The master volume is worked out from the channel's own 0.25 and not from the 0.4 the fade had
  // reached: 0.25 * 0.5 = 0.125.
  EXPECT_DOUBLE_EQ(heard(4), 0.125);
  call("stopAllSounds", {});
  EXPECT_EQ(kit::AudioDevice::playingCount(), 0);
}

// Without an engine (between a restart and the next) the operations do
// nothing and the readers answer 0.
TEST_F(ScriptSoundTest, WithoutAnEngineNothingIsPlayedOrTraced) {
  // The fixture's reference goes first. Script holds the engine weakly, so it counts as gone only
  // once the last owner has let go, which the ASSERT below makes sure of.
  engine = nullptr;
  quorvel::engine::Engine::resetStatics();
  ASSERT_TRUE(Script::s.engine.expired());
  TraceCapture traces;
  ScriptSound::playSound(tone);
  ScriptSound::loopSoundOnChannel(tone, 1);
  ScriptSound::setVolumeForAllSounds(0.5);
  ScriptSound::fadeInForAllSounds(1);
  ScriptSound::stopAllSounds();
  EXPECT_EQ(ScriptSound::getPositionForChannel(1), 0);
  EXPECT_EQ(ScriptSound::getSoundLengthForChannel(1), 0);
  EXPECT_EQ(kit::AudioDevice::playingCount(), 0);
  EXPECT_EQ(traces.lines(), std::vector<std::string>{});
}

}  // namespace
