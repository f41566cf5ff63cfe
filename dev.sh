#!/usr/bin/env bash
# Sets up, builds and runs Helix Sentinel on Debian 12, as root.
#   ./dev.sh play        install what is missing, build the game and its data
#                        (no tests, benchmarks or fuzz targets; no debug information)
#                        in build-play/, start the game
#   ./dev.sh test        install what is missing, build everything in build/, run every test headless
#                        (the fuzz corpora replayed, the cheap fuzz targets run for a bounded time)
#   ./dev.sh test --sanitize   the same in a separate AddressSanitizer/UBSan build
#   ./dev.sh fuzz        build every libFuzzer target in build-fuzz/ (the engine-wide ones too)
#                        and run each for a bounded time from its seed corpus
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
mode="${1:-play}"
shift || true

# What the game and its data build on.
packages=(
  build-essential cmake ninja-build ccache pkg-config git
  libbox2d-dev libsdl2-dev libepoxy-dev libcairo2-dev
  libopenal-dev libvorbis-dev libstb-dev libcurl4-openssl-dev
  nlohmann-json3-dev libtsl-ordered-map-dev libpugixml-dev
  libfreetype-dev libpng-dev fonts-dejavu-core zlib1g-dev
  libegl-mesa0 libgl1-mesa-dri
)
# Only for the test build: the tests and benchmarks (and an X server for a
# real window where one is wanted, with the core fonts SDL's error box is
# drawn in), the format check, and the fuzz targets' compiler.
test_packages=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xfonts-base clang-format)
fuzz_packages=(clang libclang-rt-14-dev)

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

build() {
  local dir="$1"; shift
  # ccache shares its cache between clones in other folders.
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
  # The test executables use precompiled headers, which ccache caches only so.
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  local generator=()
  command -v ninja >/dev/null && generator=(-G Ninja)
  if [[ ! -f "$dir/CMakeCache.txt" ]]; then
    cmake -S "$root" -B "$dir" "${generator[@]}" "$@"
  else
    cmake "$dir" "$@" >/dev/null
  fi
  local target_args=()
  if ((${#targets[@]})); then target_args=(--target "${targets[@]}"); fi
  cmake --build "$dir" --parallel "$jobs" "${target_args[@]}"
}
# Parallel jobs for builds and tests; HELIX_JOBS lowers it when several builds share a machine.
jobs="${HELIX_JOBS:-$(nproc)}"
# What build() builds: everything unless a mode names targets.
targets=()

case "$mode" in
  play)
    install_missing "${packages[@]}"
    build "$root/build-play" -DCMAKE_BUILD_TYPE=Release -DHELIX_TESTS=OFF -DHELIX_BENCHMARKS=OFF -DHELIX_FUZZ=OFF
    exec "$root/build-play/game/helix-sentinel" "$@"
    ;;
  test)
    install_missing "${packages[@]}" "${test_packages[@]}" "${fuzz_packages[@]}"
    # A warning in the project's own code fails the test build.
    dir="$root/build" flags=(-DHELIX_TESTS=ON -DHELIX_BENCHMARKS=ON -DHELIX_FUZZ=ON -DHELIX_WERROR=ON)
    if [[ "${1:-}" == "--sanitize" ]]; then dir="$root/build-sanitize" flags+=(-DHELIX_SANITIZE=ON); fi
    build "$dir" "${flags[@]}"
    export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
    cd "$dir" && ctest --output-on-failure --parallel "$jobs" --timeout 600
    ;;
  fuzz)
    install_missing "${packages[@]}" "${test_packages[@]}" "${fuzz_packages[@]}"
    # The tests are configured (the game data fuzzer's seeds come from the
    # test support) but only the fuzzers and what they need are built.
    targets=(fuzzers)
    build "$root/build-fuzz" -DHELIX_TESTS=ON -DHELIX_BENCHMARKS=OFF -DHELIX_FUZZ=ON -DHELIX_FUZZ_ENGINE=ON -DHELIX_WERROR=ON
    cd "$root/build-fuzz" && ctest --output-on-failure --parallel "$jobs" --timeout 600 -L '^fuzz$'
    ;;
  *)
    echo "usage: $0 play|test [--sanitize]|fuzz" >&2
    exit 2
    ;;
esac
