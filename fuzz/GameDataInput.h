// The game data fuzz target's input: the four data files one after the
// other, each a 4-byte big-endian length and that many bytes. A length past
// the end takes what is left; files after the end of the input are empty
// (which the game data refuses as a missing file). Shared by the fuzz
// target, its seed writer and the test that replays the seed corpus, so the
// three cannot disagree.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace fuzz {

// The data files in their order in an input.
inline const std::vector<std::string>& gameDataFiles() {
  static const std::vector<std::string> files = {"assets/data/game.vrk", "assets/data/scenes.vrk",
                                                 "assets/data/resources.vrk", "assets/data/behaviors.vrk"};
  return files;
}

inline std::map<std::string, std::vector<uint8_t>> splitGameData(const uint8_t* bytes, size_t size) {
  std::map<std::string, std::vector<uint8_t>> out;
  size_t at = 0;
  for (const auto& name : gameDataFiles()) {
    auto& file = out[name];
    if (size - at < 4) break;
    const size_t length =
        size_t(bytes[at]) << 24 | size_t(bytes[at + 1]) << 16 | size_t(bytes[at + 2]) << 8 | size_t(bytes[at + 3]);
    at += 4;
    const size_t taken = std::min(length, size - at);
    file.assign(bytes + at, bytes + at + taken);
    at += taken;
  }
  return out;
}

inline std::vector<uint8_t> joinGameData(const std::map<std::string, std::vector<uint8_t>>& files) {
  std::vector<uint8_t> out;
  for (const auto& name : gameDataFiles()) {
    auto at = files.find(name);
    const std::vector<uint8_t> none;
    const auto& file = at == files.end() ? none : at->second;
    const uint32_t length = uint32_t(file.size());
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(length >> shift));
    out.insert(out.end(), file.begin(), file.end());
  }
  return out;
}

}  // namespace fuzz
