// Reading a resource file through the views against copying its bytes.
//
// About 10 MB of placed actors (each with a name, a behaviour attachment and
// an attribute value) is written by the writer, opened by the reader, and
// walked: every record through its typed getters, every list, every string.
// The same buffer is also copied with memcpy. Both rates are reported, and
// after the runs their ratio (goal: the walk within 4 times the copy).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "com/quorvel/io/vrk/Records.h"
#include "com/quorvel/io/vrk/Typedefs.h"
#include "vrk/io/VrkReader.h"
#include "vrk/io/VrkWriter.h"

namespace qv = quorvel::io::vrk;

namespace {

const vrk::io::Bytes& file() {
  static const vrk::io::Bytes bytes = [] {
    vrk::io::VrkWriter out(qv::Typedefs::get());
    const int32_t count = 110000;
    auto scene = std::make_shared<qv::VrkScene>(&out);
    scene->allocateNew();
    auto& actors = scene->createActorInstances(count);
    for (int32_t i = 0; i < count; ++i) {
      auto& actor = actors.next();
      actor.setAid(i), actor.setX(i % 1024), actor.setY(i % 520), actor.setScaleX(1), actor.setScaleY(1);
      actor.setName("actor-" + std::to_string(i));
      actor.setCustomized(true);
      auto& snippet = actor.createSnippets(1).next();
      snippet.setEnabled(true), snippet.setId(i % 40);
      auto& attribute = snippet.createProperties(1).next();
      attribute.setId(3), attribute.setType("int"), attribute.setValue(runtime::Dynamic(i));
    }
    out.setRoot(runtime::Dynamic(scene));
    return out.finish();
  }();
  return bytes;
}

struct Walk {
  vrk::io::VrkReader reader{qv::Typedefs::get(), false, true};
  std::shared_ptr<qv::VrkScene> scene;
  Walk() {
    reader.readData(std::make_shared<const vrk::io::Bytes>(file()));
    scene = reader.getRoot().as<qv::VrkScene>();
  }
  // Reads every field of every record and returns a checksum.
  int64_t run() {
    int64_t sum = 0;
    auto& actors = scene->getActorInstances();
    for (int32_t i = 0, n = actors.length(); i < n; ++i) {
      auto& a = actors.next();
      sum += a.getAid() + a.getGroupID() + a.getId() + a.getX() + a.getY() + a.getZ() + a.getCustomized();
      sum += int64_t(a.getAngle() + a.getScaleX() + a.getScaleY());
      sum += int64_t(a.getName().size());
      auto& snippets = a.getSnippets();
      for (int32_t s = 0, m = snippets.length(); s < m; ++s) {
        auto& snippet = snippets.next();
        sum += snippet.getEnabled() + snippet.getId();
        auto& properties = snippet.getProperties();
        for (int32_t p = 0, q = properties.length(); p < q; ++p) {
          auto& attribute = properties.next();
          sum += attribute.getId() + int64_t(attribute.getType().size()) + attribute.getValue().toInt();
        }
      }
    }
    return sum;
  }
};

void BM_WalkViews(benchmark::State& state) {
  Walk walk;
  for (auto _ : state) benchmark::DoNotOptimize(walk.run());
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(file().size()));
}
BENCHMARK(BM_WalkViews)->Unit(benchmark::kMillisecond);

void BM_Memcpy(benchmark::State& state) {
  const auto& source = file();
  std::vector<uint8_t> target(source.size());
  for (auto _ : state) {
    std::memcpy(target.data(), source.data(), source.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}
BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond);

// Best of several runs, in seconds.
template <class F>
double best(F&& f) {
  double fastest = 1e9;
  for (int i = 0; i < 15; ++i) {
    auto start = std::chrono::steady_clock::now();
    f();
    fastest = std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  return fastest;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  Walk walk;
  std::vector<uint8_t> target(file().size());
  double walkSeconds = best([&] { benchmark::DoNotOptimize(walk.run()); });
  double copySeconds = best([&] {
    std::memcpy(target.data(), file().data(), file().size());
    benchmark::ClobberMemory();
  });
  double mb = double(file().size()) / 1e6;
  std::printf("file %.1f MB: walk %.0f MB/s, memcpy %.0f MB/s, walk/memcpy time ratio %.2f (goal: at most 4)\n", mb,
              mb / walkSeconds, mb / copySeconds, walkSeconds / copySeconds);
  benchmark::Shutdown();
  return 0;
}
