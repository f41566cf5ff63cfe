// Scene tile files; see ScnWriter.h.
#include "ScnWriter.h"

#include <algorithm>

namespace content {
namespace {

void put32(std::vector<std::uint8_t>& out, std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(u >> shift));
}
void put16(std::vector<std::uint8_t>& out, std::int16_t v) {
    auto u = static_cast<std::uint16_t>(v);
    out.push_back(static_cast<std::uint8_t>(u >> 8));
    out.push_back(static_cast<std::uint8_t>(u));
}

}  // namespace

std::vector<std::uint8_t> buildSceneTileFile(const Scene& scene) {
    long long cells = static_cast<long long>(scene.width / scene.tileWidth) * (scene.height / scene.tileHeight);
    std::vector<std::vector<std::uint8_t>> records;
    for (const Layer& layer : scene.layers) {
        if (!layer.isInteractive()) continue;
        std::vector<std::uint8_t> r;
        put32(r, layer.id);
        put32(r, 0);
        // A run length is a 16-bit count, so large layers take several runs.
        for (long long left = cells; left > 0;) {
            auto n = static_cast<std::int16_t>(std::min<long long>(left, 32767));
            put16(r, 0);   // autotile value
            put16(r, -1);  // no tileset: an empty cell
            put16(r, 0);   // tile id
            put16(r, n);
            left -= n;
        }
        records.push_back(std::move(r));
    }
    std::vector<std::uint8_t> out;
    for (const auto& r : records) put32(out, static_cast<std::int32_t>(r.size()));
    for (const auto& r : records) out.insert(out.end(), r.begin(), r.end());
    return out;
}

}  // namespace content
