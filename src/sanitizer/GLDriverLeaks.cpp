// Sanitizer builds only: the system's GL driver (Mesa, loaded and unloaded at
// run time behind EGL) keeps allocations that LeakSanitizer reports from a
// module it can no longer name, so no suppression can match them. Programs
// that open a GL context therefore run without leak detection; every other
// test program keeps it.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
