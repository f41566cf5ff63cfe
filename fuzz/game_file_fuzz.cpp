// libFuzzer target for the game's own data set with one file damaged: the
// first byte of an input picks one of the four data files of the built game
// (game, scene list, resources, behaviours), the rest of the input takes its
// place, and the other three stay as the game ships them. Then everything
// the game loads from them at start and later (see GameDataLoad.h): the
// game data, the game model, its scene list, every resource and behaviour,
// every atlas switched on and off. Against the real files the damage
// reaches code that a set of four random files never does (the other files
// are whole). A text error naming a data file is the expected outcome; a
// crash, a sanitizer report or an error naming no file is a finding.
//
// The built game's data folder comes from HELIX_GAME_DATA_DIR.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "GameDataLoad.h"
#include "runtime/Trace.h"

namespace {

std::map<std::string, std::vector<uint8_t>> shipped;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* folder = std::getenv("HELIX_GAME_DATA_DIR");
  if (!folder || !*folder) {
    std::fprintf(stderr, "HELIX_GAME_DATA_DIR names no folder of the built game's data\n");
    std::abort();
  }
  for (const auto& file : fuzz::gameDataFiles()) {
    const std::string path = std::string(folder) + "/" + file.substr(file.rfind('/') + 1);
    std::ifstream in(path, std::ios::binary);
    shipped[file].assign(std::istreambuf_iterator<char>(in), {});
    if (shipped[file].empty()) {
      std::fprintf(stderr, "The built game's data file %s cannot be read\n", path.c_str());
      std::abort();
    }
  }
  quorvel::io::vrk::Typedefs::get();
  runtime::silenceTrace();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  if (size == 0) return 0;
  auto files = shipped;
  const auto& names = fuzz::gameDataFiles();
  files[names[bytes[0] % names.size()]].assign(bytes + 1, bytes + size);
  fuzz::loadGameData(files, [](const runtime::Error& e) {
    if (fuzz::namesAFile(e)) return;
    std::fprintf(stderr, "An error that names no data file: %s\n",
                 e.isText() ? e.value().toString().c_str() : "(not a text error)");
    std::abort();
  });
  return 0;
}
