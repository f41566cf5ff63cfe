// Reading a resource file through the views against copying its bytes.
//
// About 10 MB of placed actors (each with a name, a behaviour attachment and
// an attribute value) is written by the writer, opened by the reader, and
// walked: every record through its typed getters, every list, every string.
// The same buffer is also copied with memcpy. Both rates are reported, and
// after the runs the ratio of the two: walk and copy rounds are interleaved
// and the median of each round's own ratio is printed, so that a host
// loaded by other work shows about the same figure as an idle one (goal:
// the walk within 2 times the copy).
#include <benchmark/benchmark.h>

#include "BenchTiming.h"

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
  std::shared_ptr<const vrk::io::Bytes> bytes = std::make_shared<const vrk::io::Bytes>(file());
  std::shared_ptr<qv::VrkScene> scene;
  Walk() {
    reader.readData(bytes);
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
          sum += attribute.getId() + int64_t(attribute.getType().size()) + attribute.getValueAsInt();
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

using bench_timing::median;
using bench_timing::timed;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  Walk walk;
  // The copy reads the very bytes the walk reads.
  const vrk::io::Bytes& source = *walk.bytes;
  std::vector<uint8_t> target(source.size());
  auto walkOnce = [&] { benchmark::DoNotOptimize(walk.run()); };
  auto copyOnce = [&] {
    std::memcpy(target.data(), source.data(), source.size());
    benchmark::ClobberMemory();
  };
  walkOnce(), copyOnce();  // warm both before the rounds
  // Each round times one walk and one copy back to back: a burst of load
  // from other work slows both of a round alike, so the round's ratio holds.
  const int rounds = 61;
  std::vector<double> walks, copies, ratios;
  for (int i = 0; i < rounds; ++i) {
    double w = timed(walkOnce), c = timed(copyOnce);
    walks.push_back(w), copies.push_back(c), ratios.push_back(w / c);
  }
  double mb = double(source.size()) / 1e6;
  std::printf(
      "file %.1f MB, %d interleaved rounds: walk %.0f MB/s, memcpy %.0f MB/s (medians), "
      "walk/memcpy median ratio %.2f (goal: at most 2)\n",
      mb, rounds, mb / median(walks), mb / median(copies), median(ratios));
  benchmark::Shutdown();
  return 0;
}
