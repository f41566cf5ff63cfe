// ScriptSound: the script API's operations on sounds on the engine's 32 mixing
// channels (ScriptSound.cpp), registered by name on the Script class by
// describe(); the game's scripts reach them unqualified through the bases in
// GameScripts.h.
//
// Depends on: runtime, the models and the kit by forward declaration.
// Does not: include the engine, or hold state of its own (the
// class-wide values are Script::s).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/Dynamic.h"

namespace runtime {
template <class Self>
class ClassBuilder;
}  // namespace runtime
namespace quorvel::behavior {
class Script;
}  // namespace quorvel::behavior
namespace quorvel::models {
class Sound;
}  // namespace quorvel::models

namespace quorvel::api {

struct ScriptSound {
  // The engine's 32 mixing channels, numbered 0 to 31. playSound and
  // loopSound take the lowest free channel (a paused one is busy) and trace
  // when none is free; they ignore a null sound, which on a given channel
  // stops it instead. A channel number outside 0..31 is traced and touches
  // no channel; the readers then answer 0. Without an engine nothing
  // happens and the readers answer 0.
  using SoundArg = std::shared_ptr<models::Sound>;
  static void playSound(const SoundArg& sound);
  static void loopSound(const SoundArg& sound);
  static void playSoundOnChannel(const SoundArg& sound, int32_t channelNum);
  static void loopSoundOnChannel(const SoundArg& sound, int32_t channelNum);
  static void stopSoundOnChannel(int32_t channelNum);
  static void pauseSoundOnChannel(int32_t channelNum);
  static void resumeSoundOnChannel(int32_t channelNum);
  // Volumes here are factors 0 to 1. The master factor applies at once to
  // every channel's own volume, which it leaves as it was.
  static void setVolumeForChannel(double volume, int32_t channelNum);
  static void setVolumeForAllSounds(double volume);
  // Fade times are seconds (1 when a call by name leaves them out); the
  // fades' volumes are percentages 0 to 100.
  static void fadeInSoundOnChannel(int32_t channelNum, double time);
  static void fadeOutSoundOnChannel(int32_t channelNum, double time);
  static void fadeSoundOnChannel(int32_t channelNum, double time, double volume);
  static void fadeInForAllSounds(double time);
  static void fadeOutForAllSounds(double time);
  static void fadeForAllSounds(double time, double volume);
  static void stopAllSounds();
  // Positions and lengths in milliseconds; 0 for a free channel, and for a
  // sound without loaded audio.
  static double getPositionForChannel(int32_t channelNum);
  static void setPositionForChannel(int32_t channelNum, int32_t position);
  static int32_t getSoundLength(const SoundArg& sound);
  static int32_t getSoundLengthForChannel(int32_t channelNum);
  // The game data's resource if it is a sound, else null.
  static SoundArg getSound(int32_t soundID);
  static SoundArg getSoundByName(const std::string& soundName);

  // Registers these operations by name on the Script class.
  static void describe(runtime::ClassBuilder<behavior::Script>& c);
};

}  // namespace quorvel::api
