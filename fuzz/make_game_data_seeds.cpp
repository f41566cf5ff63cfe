// Writes seeds of the game data fuzz target (see GameDataInput.h):
//   make_game_data_seeds --fixture FOLDER   the tests' small game, with and
//       without its groups: the committed seeds, written again by hand when
//       the schema or the small game changes:
//         build/fuzz/make_game_data_seeds --fixture fuzz/corpus/game_data
//   make_game_data_seeds --join DATA-FOLDER FILE   the four data files of a
//       folder (the game's own built data) joined into one seed
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "GameDataInput.h"
#include "com/quorvel/io/GameDataFixture.h"

namespace {

using Files = std::map<std::string, std::vector<uint8_t>>;

bool save(const std::string& path, const Files& files) {
  const auto bytes = fuzz::joinGameData(files);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

int fixture(const std::string& folder) {
  testing_support::GameFiles game;
  Files files(game.files.begin(), game.files.end());
  if (!save(folder + "/fixture.bin", files)) return 1;
  files[quorvel::io::Data::GAME_FILE] = testing_support::GameFiles::game(false);
  return save(folder + "/fixture-no-groups.bin", files) ? 0 : 1;
}

int join(const std::string& folder, const std::string& path) {
  Files files;
  for (const auto& name : fuzz::gameDataFiles()) {
    const std::string file = folder + "/" + name.substr(name.rfind('/') + 1);
    std::ifstream in(file, std::ios::binary);
    if (!in) {
      std::fprintf(stderr, "%s: cannot be opened\n", file.c_str());
      return 1;
    }
    files[name].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return save(path, files) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "--fixture" && argc == 3) return fixture(argv[2]);
  if (mode == "--join" && argc == 4) return join(argv[2], argv[3]);
  std::fprintf(stderr, "usage: %s --fixture FOLDER | --join DATA-FOLDER FILE\n", argv[0]);
  return 2;
}
