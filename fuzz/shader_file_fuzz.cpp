// libFuzzer target for shader documents: any bytes parsed as a shader file
// (an XML document with a fragment and an optional vertex program). A text
// error naming the file is the expected outcome of a malformed one;
// anything else (a crash, a sanitizer report, another exception, a hang) is
// a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kit/gl/ShaderFile.h"
#include "runtime/Error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  try {
    const auto file = kit::ShaderFile::parse(text, "effect.glslx");
    // The programs are whole strings the compiler is handed as they are.
    volatile size_t total = file.fragment.size() + (file.vertex ? file.vertex->size() : 0);
    (void)total;
  } catch (const runtime::Error& e) {
    if (!e.isText()) throw;
  }
  return 0;
}
