#include "kit/display/PngReader.h"

#include <png.h>

#include <bit>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <utility>

#include "kit/display/BitmapData.h"

namespace kit {

struct PngReader::State {
  std::vector<uint8_t> bytes;
  size_t at = 0;
  png_structp png = nullptr;
  png_infop info = nullptr;
  // The passes an interlaced file's rows come in (1 when not interlaced).
  int passes = 1;
  // libpng's last error, copied before it unwinds to the read's setjmp.
  char message[256] = {};
};

namespace {

[[noreturn]] void onPngError(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngReader::State*>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof state->message, "%s", message ? message : "unknown error");
  png_longjmp(png, 1);
}

// Warnings (an odd colour profile, an ancillary chunk with a bad checksum)
// change no pixel worth telling about.
void onPngWarning(png_structp, png_const_charp) {}

void readPngBytes(png_structp png, png_bytep out, size_t count) {
  auto* state = static_cast<PngReader::State*>(png_get_io_ptr(png));
  if (count > state->bytes.size() - state->at) png_error(png, "the file ends before its pixels do");
  std::memcpy(out, state->bytes.data() + state->at, count);
  state->at += count;
}

// `rows` rows of `width` words from `first` on, in each of the file's
// passes; it holds nothing that a jump out of libpng would leave undone.
void readPngRows(PngReader::State& s, uint32_t* first, int rows, int width) {
  for (int pass = 0; pass < s.passes; ++pass)
    for (int y = 0; y < rows; ++y)
      png_read_row(s.png, reinterpret_cast<png_bytep>(first + static_cast<size_t>(y) * width), nullptr);
}

}  // namespace

// Every libpng call below runs under a setjmp in the function that makes
// it, whose locals are all trivial: an error unwinds past nothing that
// would need destroying.
PngReader::PngReader(std::vector<uint8_t> bytes, std::string name)
    : state_(std::make_unique<State>()), name_(std::move(name)) {
  State& s = *state_;
  s.bytes = std::move(bytes);
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, onPngError, onPngWarning);
  if (!s.png) {
    fail("libpng could not start");
    return;
  }
  s.info = png_create_info_struct(s.png);
  if (!s.info) {
    fail("libpng could not start");
    return;
  }
  if (setjmp(png_jmpbuf(s.png))) {
    fail(s.message);
    return;
  }
  png_set_user_limits(s.png, BitmapData::MAX_SIDE, BitmapData::MAX_SIDE);
  png_set_read_fn(s.png, &s, readPngBytes);
  png_read_info(s.png, s.info);
  const png_byte colorType = png_get_color_type(s.png, s.info);
  const png_byte depth = png_get_bit_depth(s.png, s.info);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(s.png);
  if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(s.png);
  if (png_get_valid(s.png, s.info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(s.png);
  if (depth == 16) png_set_strip_16(s.png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(s.png);
  if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(s.png, s.info, PNG_INFO_tRNS))
    png_set_filler(s.png, 0xFF, PNG_FILLER_AFTER);
  // Four bytes a pixel, laid out so that each reads as one ARGB word.
  if constexpr (std::endian::native == std::endian::little) {
    png_set_bgr(s.png);
  } else {
    png_set_swap_alpha(s.png);
  }
  interlaced_ = png_get_interlace_type(s.png, s.info) != PNG_INTERLACE_NONE;
  if (interlaced_) s.passes = png_set_interlace_handling(s.png);
  png_read_update_info(s.png, s.info);
  width_ = static_cast<int>(png_get_image_width(s.png, s.info));
  height_ = static_cast<int>(png_get_image_height(s.png, s.info));
  if (png_get_rowbytes(s.png, s.info) != static_cast<size_t>(width_) * 4) fail("its pixels are of an unknown kind");
}

PngReader::~PngReader() {
  if (state_->png) png_destroy_read_struct(&state_->png, state_->info ? &state_->info : nullptr, nullptr);
}

bool PngReader::fail(const char* what) {
  if (problem_.empty()) problem_ = name_ + " is a damaged PNG image: " + what;
  return false;
}

bool PngReader::readRows(uint32_t* out, int rows) {
  // Asked for what the file cannot give as asked: refused, the file no
  // worse for it.
  if (!ok() || interlaced_ || rows < 0 || rows > height_ - rowsRead_) return false;
  State& s = *state_;
  if (setjmp(png_jmpbuf(s.png))) return fail(s.message);
  readPngRows(s, out, rows, width_);
  rowsRead_ += rows;
  return true;
}

bool PngReader::readAll(uint32_t* out) {
  if (!ok() || rowsRead_ != 0) return false;
  State& s = *state_;
  if (setjmp(png_jmpbuf(s.png))) return fail(s.message);
  // Each pass of an interlaced file fills in more of every row.
  readPngRows(s, out, height_, width_);
  rowsRead_ = height_;
  return true;
}

}  // namespace kit
