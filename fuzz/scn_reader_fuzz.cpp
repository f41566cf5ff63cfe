// libFuzzer target for scene tile files: any bytes, with any layer count
// and scene and tile sizes, read into tile layers (see ScnReaderInput.h).
// A text error naming the file is the expected outcome of a broken file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ScnReaderInput.h"
#include "com/quorvel/io/Data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::readScnInput(data, size, [](const std::string& error) {
    if (error.rfind("Scene - Could not read scene-5.scn: ", 0) != 0) std::abort();
  });
  return 0;
}
