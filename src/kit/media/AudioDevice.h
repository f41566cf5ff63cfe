// AudioDevice: the one OpenAL Soft device of the process, with 32 sources
// (one per mixing channel of the engine). The back end is OpenAL's choice
// at run time (ALSOFT_DRIVERS=null mixes in real time and outputs nothing).
//
// Opening the device can take as long as the sound server likes (a server
// that takes the connection and never answers holds OpenAL for half a
// minute), so it opens on a thread of its own, started by the first ask
// (`beginOpening`, or the first sound). Until it is open every sound plays
// silently on the clock; the poll that finds it open moves the instances
// still playing onto sources, where they go on from where the clock has
// them. When no device opens at all (or no thread can be started to open
// it), one line of the trace says so and everything runs silent. The
// process's end waits for no opening: while one is still inside OpenAL the
// end comes at once, once the exit handlers registered after the opening
// began have run (the library's own teardown would run beside it).
//
// `poll()` runs once per frame on the main thread: it takes over a device
// that has opened, tops up the queues of the playing instances and
// dispatches "soundComplete" for those that ended. The device holds every
// playing instance until it ends or stops.
//
// Depends on: OpenAL (in the .cpp only), SoundChannel. Does not: touch
// OpenAL from the opening's thread once the opening is done, wait for that
// thread anywhere, or call listeners anywhere but in `poll`.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace kit {

class SoundChannel;

class AudioDevice {
 public:
  static constexpr int SOURCES = 32;

  // What an opening gives: OpenAL's device and its context (an ALCdevice*
  // and an ALCcontext*, opaque here), or why there are none.
  struct Opening {
    void* device = nullptr;
    void* context = nullptr;
    std::string failure;
  };
  // Runs on the opening's thread.
  using Opener = std::function<Opening()>;
  // OpenAL's default device with a context of its own: the game's opener.
  static Opening openOpenAL();
  // Replaces the opener; it takes effect for an opening not yet begun.
  static void setOpener(Opener opener);

  // Starts opening the device, if nobody has asked yet; never waits.
  static void beginOpening();
  // Whether the device is open now (asking for it if nobody has); never
  // waits: false while it is still opening and when the game runs silent.
  static bool available();
  // True while an opening is under way and not yet taken over.
  static bool opening();
  // True while the opening's thread is still inside its opener, even
  // after `shutdown`: an end of the process then comes at once, skipping
  // the library's own teardown, which would run beside it.
  static bool stillOpening();
  // The device's name, or why there is none (yet).
  static const std::string& description();
  // Sources that are not playing anything now.
  static int freeSources();
  // Takes over a device that has opened, tops up the playing instances and
  // reports those that ended.
  static void poll();
  // Instances the device is playing now.
  static int playingCount();
  // Stops every instance and closes the device (the process's end). An
  // opening still under way is left to itself: nothing waits for it.
  static void shutdown();

  // ---- for SoundChannel
  // A free source, or 0 when there is none (asks for the device if nobody
  // has yet).
  static unsigned acquireSource();
  static void releaseSource(unsigned source);
  // Whether the device is open now, without taking over a finished opening.
  static bool isOpen();
  static void track(const std::shared_ptr<SoundChannel>& channel);
  static void untrack(const SoundChannel* channel);
};

}  // namespace kit
