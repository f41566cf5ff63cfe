// AudioDevice: the one OpenAL Soft device of the process, with 32 sources
// (one per mixing channel of the engine), opened on first use. The back end
// is OpenAL's choice at run time (ALSOFT_DRIVERS=null mixes in real time and
// outputs nothing); when no device opens at all, everything still runs and
// sounds play silently on the clock.
//
// `poll()` runs once per frame on the main thread: it tops up the queues of
// the playing instances and dispatches "soundComplete" for those that
// ended. The device holds every playing instance until it ends or stops.
//
// Depends on: OpenAL (in the .cpp only), SoundChannel. Does not: run a
// thread of its own, or call listeners anywhere but in `poll`.
#pragma once

#include <memory>
#include <string>

namespace kit {

class SoundChannel;

class AudioDevice {
 public:
  static constexpr int SOURCES = 32;

  // Opens the device on the first call; false when the game runs silent.
  static bool available();
  // The device's name, or why there is none.
  static const std::string& description();
  // Sources that are not playing anything now.
  static int freeSources();
  // Tops up the playing instances and reports those that ended.
  static void poll();
  // Instances the device is playing now.
  static int playingCount();
  // Stops every instance and closes the device (the process's end).
  static void shutdown();

  // ---- for SoundChannel
  // A free source, or 0 when there is none.
  static unsigned acquireSource();
  static void releaseSource(unsigned source);
  static void track(const std::shared_ptr<SoundChannel>& channel);
  static void untrack(const SoundChannel* channel);
};

}  // namespace kit
