// libFuzzer target for saved data files: any bytes through the decoder of
// both format versions; what it accepts is written and read back. A text
// error is the expected outcome of a damaged file; anything else (a crash,
// a sanitizer report, another exception, a hang, a value that does not
// read back as itself) is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "SaveInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz::SaveCheck check = fuzz::checkSaveInput({data, size});
  if (!check.fault.empty()) {
    std::fprintf(stderr, "%s\n", check.fault.c_str());
    std::abort();
  }
  return 0;
}
