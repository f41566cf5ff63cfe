// The process's guard against ends from outside: a termination signal
// (SIGTERM, SIGINT, SIGHUP) and a display that goes away.
//
// `guard()` runs first in the process, before any thread exists. It opens
// standard input, output and error on /dev/null where they were left
// closed, before anything else takes their numbers, and ignores SIGPIPE and
// SIGXFSZ, so that output nobody can take any more is dropped. It blocks
// the termination signals in every thread and hands them to a watcher
// thread, which only sets a flag that the event loop reads (it then ends
// like a close request). When the process has not ended a short grace after
// that (stuck in the error box, a long load, or inside the display library),
// the watcher ends it itself with the current exit status, and the child
// processes it started with it (SDL's message box runs in one; every child
// forked gets the signal mask the process started with). When no thread or
// descriptor can be had for the watcher, a signal handler does the same
// with an alarm for the grace. Under X11 the watcher also holds a
// connection of its own to the display server: when the server goes away
// (or cannot be reached at start) it says so and ends the process at once,
// and a crash of the display libraries over the dead connection is reported
// as the lost display it is. An X IO error (the display lost under the main
// thread) and an X protocol error (the window destroyed from outside) end
// the process at once with a message. No teardown runs on these ends: it
// would need the display.
//
// Depends on: POSIX signals and threads, libX11 loaded at run time. Does
// not: tear anything down (the application does, on its way out).
#pragma once

namespace kit::process {

// The exit status of an end the watcher forces: a termination signal keeps
// the game's status (0 unless a fatal error is being shown).
inline constexpr int DISPLAY_LOST_STATUS = 255;

void guard();
// True once a termination signal arrived.
bool terminationRequested();
// The status a forced end uses from now on (the fatal error path sets -1).
void setExitStatus(int status);
// Ends the processes this one started (SDL shows its message box in a
// child process and waits for it), at once; the box's without needing
// /proc or memory.
void endChildren();
// Held while SDL's message box is shown: a child forked meanwhile is the
// box's, and is kept so that a forced end takes it along.
class BoxProcess {
 public:
  BoxProcess();
  ~BoxProcess();
  BoxProcess(const BoxProcess&) = delete;
  BoxProcess& operator=(const BoxProcess&) = delete;
};
// Takes back the X error handlers after the display library was started
// (SDL may set its own when it opens the display).
void claimDisplayErrors();

}  // namespace kit::process
