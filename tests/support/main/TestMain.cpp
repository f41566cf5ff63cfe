// The main of every test program: the audio back end is OpenAL's null
// device (it mixes in real time and outputs nothing) unless the caller chose
// one, so a plain ctest run never opens a real sound device. It is set
// before anything can open the device, and child processes inherit it.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  setenv("ALSOFT_DRIVERS", "null", 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
