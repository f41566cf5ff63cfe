// libFuzzer target for the game data loader: any bytes, split into the four
// data files (game, scene list, resources, behaviours; see GameDataInput.h)
// and served to the game data through its byte source; then everything the
// game data, the game model and the model readers build from them (see
// GameDataLoad.h). A text error naming the file at fault is the expected
// outcome of a malformed file; anything else (a crash, a sanitizer report,
// an error that names no file, another exception, an allocation past the
// fuzzer's memory limit) is a finding.
//
// No window and no asset library: every image the models ask for is
// missing, as in a game whose pictures are not there.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "GameDataLoad.h"
#include "com/quorvel/settings/EngineSettings.h"
#include "runtime/Trace.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  quorvel::io::vrk::Typedefs::get();
  runtime::silenceTrace();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  // Both settings of the physics flag the game model reads, picked by the
  // input so that each input runs once.
  quorvel::settings::EngineSettings::s.NO_PHYSICS = size % 2 == 1;
  fuzz::loadGameData(fuzz::splitGameData(bytes, size), [](const runtime::Error& e) {
    if (fuzz::namesAFile(e)) return;
    std::fprintf(stderr, "An error that names no data file: %s\n",
                 e.isText() ? e.value().toString().c_str() : "(not a text error)");
    std::abort();
  });
  quorvel::settings::EngineSettings::s.NO_PHYSICS = false;
  return 0;
}
