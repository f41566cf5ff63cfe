// PngReader: a PNG file's pixels as 32-bit ARGB words with straight alpha
// (the layout of BitmapData), read with libpng either whole or a band of
// rows at a time. Reading by bands lets an image go to its texture without
// ever being whole in memory: a decoder that makes the whole image, and a
// second copy for its conversion, doubled the memory a scene took for the
// frame in which its backdrops and sheets were first drawn.
//
// Every kind of PNG reads alike: palettes, grey levels, transparency
// chunks and 16-bit samples (their high byte) all come out as 8-bit ARGB.
// A damaged file is a problem that names the file, never a crash: libpng's
// errors end the read and are kept as text.
//
// Depends on: libpng. Does not: read the file (the caller hands over its
// bytes) or check the image's size against the game's limits (BitmapData
// does, from the header, before a reader is made).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit {

class PngReader {
 public:
  // Reads the header of `bytes`, the file `name` (for problems).
  PngReader(std::vector<uint8_t> bytes, std::string name);
  ~PngReader();
  PngReader(const PngReader&) = delete;
  PngReader& operator=(const PngReader&) = delete;

  // False once the file turned out damaged; problem() says how.
  bool ok() const { return problem_.empty(); }
  // "<name> is a damaged PNG image: <what libpng found>", or empty.
  const std::string& problem() const { return problem_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // Interlaced rows come in passes over the whole image: such a file can
  // only be read whole.
  bool interlaced() const { return interlaced_; }
  // The rows read so far.
  int rowsRead() const { return rowsRead_; }

  // The next `rows` rows (`width()` words each) into `out`. False when the
  // file is damaged (problem() says how), or, with nothing read, when it is
  // interlaced or has fewer rows left.
  bool readRows(uint32_t* out, int rows);
  // Every row, into `out` (`width()` by `height()` words). False when the
  // file is damaged, or (nothing read) when rows were read already.
  bool readAll(uint32_t* out);

  // What libpng's callbacks reach.
  struct State;

 private:
  bool fail(const char* what);

  std::unique_ptr<State> state_;
  std::string name_;
  std::string problem_;
  int width_ = 0, height_ = 0;
  bool interlaced_ = false;
  int rowsRead_ = 0;
};

}  // namespace kit
