// Replays a fuzz target's inputs without libFuzzer: a main for one fuzz
// entry point (its LLVMFuzzerTestOneInput, and LLVMFuzzerInitialize when it
// has one), built by the main build's compiler against the main build's
// libraries, so every build (the sanitizer build too) runs each seed of the
// corpus as an ordinary test without compiling the engine again with clang.
//
// Arguments are files or folders; a folder is walked recursively, its files
// in name order so that a failure names the same input on every run. Each
// file is one input, passed whole. A crash, a sanitizer report, an abort in
// the entry point or an exception escaping it fails the run; so does finding
// no input at all (a corpus that went missing would otherwise pass).
//
// This is no fuzzer: it mutates nothing and writes nothing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

namespace fs = std::filesystem;

void collect(const fs::path& path, std::vector<fs::path>& inputs) {
  if (fs::is_directory(path)) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::recursive_directory_iterator(path)) {
      if (entry.is_regular_file()) found.push_back(entry.path());
    }
    std::sort(found.begin(), found.end());
    inputs.insert(inputs.end(), found.begin(), found.end());
  } else if (fs::is_regular_file(path)) {
    inputs.push_back(path);
  } else {
    std::fprintf(stderr, "No such input file or folder: %s\n", path.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  std::vector<fs::path> inputs;
  for (int i = 1; i < argc; ++i) collect(argv[i], inputs);
  if (inputs.empty()) {
    std::fprintf(stderr, "No input to replay\n");
    return 1;
  }
  for (const auto& input : inputs) {
    std::ifstream file(input, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (!file.good() && !file.eof()) {
      std::fprintf(stderr, "Can't read %s\n", input.c_str());
      return 1;
    }
    // A zero-sized input still gets a valid pointer, as libFuzzer gives one.
    static const uint8_t empty = 0;
    const auto* data = bytes.empty() ? &empty : reinterpret_cast<const uint8_t*>(bytes.data());
    LLVMFuzzerTestOneInput(data, bytes.size());
  }
  std::printf("Replayed %zu inputs\n", inputs.size());
  return 0;
}
