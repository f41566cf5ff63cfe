// Small Ogg Vorbis files for the sound tests, written by the project's own
// encoder (tools/sounds), and the ways a file can be broken.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sounds/OggWriter.h"

namespace testing_support {

constexpr int SOUND_RATE = 44100;

// A quiet 440 Hz tone of `seconds`, as a mono Ogg Vorbis file.
inline void writeTone(const std::filesystem::path& path, double seconds) {
  std::filesystem::create_directories(path.parent_path());
  std::vector<float> samples(static_cast<size_t>(seconds * SOUND_RATE));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = 0.2f * static_cast<float>(std::sin(i * 2 * M_PI * 440 / SOUND_RATE));
  sounds::writeOggVorbis(samples, SOUND_RATE, path.string());
}

inline std::vector<char> readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::filesystem::path& path, const std::vector<char>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A whole tone cut to `keep` of its bytes (a fraction below 1).
inline void writeTruncatedTone(const std::filesystem::path& path, double seconds, double keep) {
  writeTone(path, seconds);
  auto bytes = readFile(path);
  bytes.resize(static_cast<size_t>(static_cast<double>(bytes.size()) * keep));
  writeFile(path, bytes);
}

inline void writeText(const std::filesystem::path& path, const std::string& text) {
  writeFile(path, std::vector<char>(text.begin(), text.end()));
}

}  // namespace testing_support
