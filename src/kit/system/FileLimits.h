// The largest outside file of each kind the game reads whole, and the
// largest image it decodes. A file above its limit is refused from its size
// before a byte is read, so a damaged or hostile file ends in a clear error
// rather than gigabytes of memory or a long freeze.
//
// Each limit is several times the largest file of its kind the game ships
// (measured on the built game folder, build/game/), so the game's own data
// and any reasonable edit of it fit with room to spare. Raise a limit here
// when the game's data grows near it.
//
// Depends on: nothing. Does not: read files (FileSystem and the decoders
// check these limits).
#pragma once

#include <cstdint>
#include <string_view>

namespace kit {

struct FileLimit {
  const char* kind;   // what the file is, for the error ("a data file")
  uint64_t maxBytes;  // a larger file is refused unread
};

namespace file_limits {

constexpr uint64_t KiB = 1024;
constexpr uint64_t MiB = 1024 * KiB;

// Record files (assets/data/*.vrk): the largest shipped is 25 KiB.
inline constexpr FileLimit DATA{"data file", 4 * MiB};
// Scene tile files (*.scn): 60 bytes shipped, but a scene drawn with tiles
// holds a number per cell of each layer (100 by 100 cells on 20 layers is
// 40 KiB).
inline constexpr FileLimit SCENE_TILES{"scene tile file", 1 * MiB};
// PNG images: the largest shipped is 113 KiB (a 1024 by 520 background);
// the same at four times the resolution stays well below.
inline constexpr FileLimit IMAGE{"image", 8 * MiB};
// Sound effects (Ogg Vorbis, decoded whole): the largest shipped is 16 KiB;
// the limit holds minutes of sound, more than an effect may last.
inline constexpr FileLimit SOUND{"sound", 4 * MiB};
// Music (Ogg Vorbis, read whole and decoded as it plays): the largest
// shipped is 136 KiB; the limit holds half an hour at 128 kbit/s.
inline constexpr FileLimit MUSIC{"music file", 32 * MiB};
// Bitmap font descriptions (*.fnt): the largest shipped is 11 KiB.
inline constexpr FileLimit FONT{"font", 1 * MiB};
// The asset manifest: 28 KiB shipped, for about 250 files.
inline constexpr FileLimit MANIFEST{"asset manifest", 4 * MiB};
// A save file: a few hundred bytes in play (tests/fixtures/saves: 200).
inline constexpr FileLimit SAVED_DATA{"save file", 1 * MiB};
// config/game-config.json and the other texts of config/: 1 KiB shipped.
inline constexpr FileLimit CONFIGURATION{"configuration file", 256 * KiB};
// Any other file the game or a script reads whole (shader sources, texts):
// the largest limit above.
inline constexpr FileLimit OTHER{"file", 32 * MiB};

// The pixels an image decoded from a file may have: the largest shipped is
// 1024 by 520, four times as wide and high at the 4x asset scale. An 8192
// by 8192 PNG of a few hundred kilobytes would take a quarter of a gigabyte
// and seconds to decode; 4096 by 4096 takes 64 MiB.
inline constexpr int64_t MAX_DECODED_PIXELS = int64_t(4096) * 4096;

}  // namespace file_limits

// The limit of a file the game reads, from its name: ".vrk" is a data file,
// ".scn" a scene tile file, ".png" an image, ".ogg" a sound (music under
// "assets/music/"), ".fnt" a font; anything else is OTHER.
constexpr const FileLimit& fileLimitFor(std::string_view path) {
  using namespace file_limits;
  if (path.ends_with(".vrk")) return DATA;
  if (path.ends_with(".scn")) return SCENE_TILES;
  if (path.ends_with(".png")) return IMAGE;
  if (path.ends_with(".ogg")) return path.find("assets/music/") != std::string_view::npos ? MUSIC : SOUND;
  if (path.ends_with(".fnt")) return FONT;
  return OTHER;
}

}  // namespace kit
