# The Debian packages the project builds on (see README for the install list).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
# GoogleTest and Google Benchmark are needed only by the builds that make
# tests or benchmarks (./dev.sh play builds neither).
if(HELIX_TESTS)
  find_package(GTest REQUIRED)
endif()
if(HELIX_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
find_package(nlohmann_json 3 REQUIRED)
find_package(box2d REQUIRED)
# The checksum of saved data (crc32).
find_package(ZLIB REQUIRED)

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(VORBISFILE REQUIRED IMPORTED_TARGET vorbisfile)
pkg_check_modules(VORBISENC REQUIRED IMPORTED_TARGET vorbisenc)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
# The HTTP client loads libcurl when it is first needed: only the headers
# are built against.
add_library(helix_curl_headers INTERFACE)
target_include_directories(helix_curl_headers SYSTEM INTERFACE ${CURL_INCLUDE_DIRS})
target_compile_options(helix_curl_headers INTERFACE ${CURL_CFLAGS_OTHER})
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(PNG REQUIRED IMPORTED_TARGET libpng)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)

# Header-only libraries Debian ships without CMake packages.
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
add_library(helix_stb INTERFACE)
target_include_directories(helix_stb SYSTEM INTERFACE "${STB_INCLUDE_DIR}")

find_path(TSL_INCLUDE_DIR tsl/ordered_map.h REQUIRED)
add_library(helix_tsl INTERFACE)
target_include_directories(helix_tsl SYSTEM INTERFACE "${TSL_INCLUDE_DIR}")
