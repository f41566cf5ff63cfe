// libFuzzer target for the convex decomposition of region and terrain
// outlines and the split of its pieces into physics polygons: any bytes read
// as a point list (see PolyDecompInput.h). A refused outline is an expected
// outcome; a fault the checks name, a crash, a sanitizer report or a hang
// is a finding.
#include <cstdio>
#include <cstdlib>

#include "PolyDecompInput.h"
#include "runtime/Trace.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool silenced = [] {
    runtime::silenceTrace();
    return true;
  }();
  (void)silenced;
  const std::string fault = fuzz::checkPolyDecomp(fuzz::readPolyDecompInput(data, size));
  if (!fault.empty()) {
    std::fprintf(stderr, "polydecomp fault: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
