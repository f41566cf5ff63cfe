// libFuzzer target for the game's JSON files: any bytes read as the engine
// configuration, as a reload reads it (parsed, merged, converted into the
// settings and compared key by key with the settings before), and as an
// asset manifest. A text error naming the file is the expected outcome of a
// malformed file; anything else (a crash, a stack overflow on deep nesting,
// a sanitizer report, an error that names no file, another exception, a
// hang) is a finding.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "com/quorvel/settings/Config.h"
#include "kit/assets/AssetManifest.h"
#include "runtime/Error.h"
#include "runtime/Trace.h"

namespace {

// The settings a reload replaces: a little of everything the table converts.
constexpr const char* kLoadedBefore = R"({"landscape": true, "stageWidth": 1024, "scaleMode": "SCALE_TO_FIT_LETTERBOX",
  "physicsMode": "NORMAL_PHYSICS", "keys": {"up": ["UP"], "fire": ["SPACE", "F"]}, "scales": ["1x"],
  "buildConfig": {"levels": [1, 2, [3]]}, "config-desktop": {"antialias": true}})";

void expectFileError(const char* file, const std::function<void()>& read) {
  try {
    read();
  } catch (const runtime::Error& e) {
    if (e.isText() && e.value().toString().find(file) != std::string::npos) return;
    std::fprintf(stderr, "An error that does not name %s: %s\n", file,
                 e.isText() ? e.value().toString().c_str() : "(not a text error)");
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // A reload traces every changed key.
  runtime::silenceTrace();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using quorvel::settings::Config;
  const std::string text(reinterpret_cast<const char*>(data), size);
  Config::resetStatics();
  Config::loadFromString(kLoadedBefore, false);
  expectFileError("config/game-config.json", [&] { Config::loadFromString(text, true); });
  expectFileError("manifest/default.json", [&] { kit::readAssetManifest(text, "manifest/default.json"); });
  Config::resetStatics();
  return 0;
}
