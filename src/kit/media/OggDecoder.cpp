/*
 * Turns Ogg Vorbis data into interleaved 16-bit samples, with libvorbisfile pulling the compressed
 * bytes from a stdio file or, through three callbacks, from a shared vector. Both ways of opening
 * build a State on the heap, mark it open once vorbisfile accepts the data, hand it to a decoder
 * and then read the format, whose channel count `read` relies on. `decodeAll` chains these steps
 * into one call. `checkPages` stands apart: it walks the page framing without decoding, so a
 * caller runs it before opening.
 */
#include "kit/media/OggDecoder.h"

#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <cstring>

#include "runtime/Error.h"

namespace kit {

// The bytes an in-memory decoder reads, with its read position. Named, not
// in the anonymous namespace: OggDecoder::State holds one, and a class with
// linkage may not hold a member of a type without it.
namespace ogg_memory {
struct Memory {
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  size_t pos = 0;
};
}  // namespace ogg_memory
using ogg_memory::Memory;

namespace {

// Works like fread: copies whole items and returns their number. With 10 bytes left, size 4 and
// count 5 it copies 2 items (8 bytes) and leaves 2 bytes unread. A size of 0 returns early because
// it is a divisor below.
size_t memoryRead(void* out, size_t size, size_t count, void* source) {
  auto& m = *static_cast<Memory*>(source);
  if (size == 0) return 0;
  const size_t left = m.bytes->size() - m.pos;
  const size_t n = std::min(count, left / size);
  std::memcpy(out, m.bytes->data() + m.pos, n * size);
  m.pos += n * size;
  return n;
}

// A target outside the data is refused and leaves the position alone, so `pos` never passes the
// size and the subtraction in `memoryRead` cannot wrap. Landing exactly on the size is allowed:
// vorbisfile seeks to the end to find the length.
int memorySeek(void* source, ogg_int64_t offset, int whence) {
  auto& m = *static_cast<Memory*>(source);
  const auto size = static_cast<ogg_int64_t>(m.bytes->size());
  ogg_int64_t to = whence == SEEK_SET   ? offset
                   : whence == SEEK_CUR ? static_cast<ogg_int64_t>(m.pos) + offset
                                        : size + offset;
  if (to < 0 || to > size) return -1;
  m.pos = static_cast<size_t>(to);
  return 0;
}

long memoryTell(void* source) { return static_cast<long>(static_cast<Memory*>(source)->pos); }

const char* openError(int code) {
  switch (code) {
    case OV_ENOTVORBIS: return "not an Ogg Vorbis file";
    case OV_EVERSION: return "a Vorbis version this player does not know";
    case OV_EBADHEADER: return "a damaged Vorbis header";
    case OV_EREAD: return "cannot be read";
    default: return "not an Ogg Vorbis file, or a damaged one";
  }
}

}  // namespace

// Vorbisfile keeps the address of `memory` as its data source, so a State must stay where it was
// allocated; moving the unique_ptr does not move it. `ov_clear` runs in the destructor body, while
// the bytes still exist, and is skipped when the opening failed.
struct OggDecoder::State {
  OggVorbis_File file{};
  bool open = false;
  Memory memory;
  ~State() {
    if (open) ov_clear(&file);
  }
};

OggDecoder::OggDecoder(std::unique_ptr<State> state, std::string name)
    : state_(std::move(state)), name_(std::move(name)) {}

OggDecoder::~OggDecoder() = default;

void OggDecoder::readFormat() {
  const vorbis_info* info = ov_info(&state_->file, -1);
  if (!info) runtime::throwText(name_ + ": not an Ogg Vorbis file");
  if (info->channels != 1 && info->channels != 2)
    runtime::throwText(name_ + ": " + std::to_string(info->channels) + " channels; only mono and stereo sounds play");
  if (info->rate <= 0 || info->rate > 384000)
    runtime::throwText(name_ + ": an unusable sample rate of " + std::to_string(info->rate));
  format_.channels = info->channels;
  format_.rate = static_cast<int>(info->rate);
  // The -1 asks for the sum over all logical streams. A source that cannot seek gives a negative
  // code, stored as -1 for "unknown".
  const ogg_int64_t total = ov_pcm_total(&state_->file, -1);
  format_.frames = total >= 0 ? total : -1;
}

std::unique_ptr<OggDecoder> OggDecoder::openFile(const std::string& path) {
  auto state = std::make_unique<State>();
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) runtime::throwText(path + ": cannot be read");
  // On success the decoder owns the file and closes it in ov_clear.
  const int code = ov_open_callbacks(f, &state->file, nullptr, 0, OV_CALLBACKS_DEFAULT);
  // A failed open leaves the FILE with the caller, so it is closed here.
  if (code != 0) {
    std::fclose(f);
    runtime::throwText(path + ": " + openError(code));
  }
  state->open = true;
  std::unique_ptr<OggDecoder> decoder(new OggDecoder(std::move(state), path));
  // The decoder owns the state by now, so a throw from here still clears it.
  decoder->readFormat();
  return decoder;
}

std::unique_ptr<OggDecoder> OggDecoder::openBytes(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                                  const std::string& name) {
  if (!bytes) runtime::throwText(name + ": cannot be read");
  auto state = std::make_unique<State>();
  state->memory.bytes = std::move(bytes);
  // No close callback: the shared vector frees itself.
  const ov_callbacks callbacks{memoryRead, memorySeek, nullptr, memoryTell};
  const int code = ov_open_callbacks(&state->memory, &state->file, nullptr, 0, callbacks);
  if (code != 0) runtime::throwText(name + ": " + openError(code));
  state->open = true;
  std::unique_ptr<OggDecoder> decoder(new OggDecoder(std::move(state), name));
  decoder->readFormat();
  return decoder;
}

std::vector<int16_t> OggDecoder::decodeAll(std::shared_ptr<const std::vector<uint8_t>> bytes, const std::string& name,
                                           PcmFormat& format, int64_t maxFrames) {
  auto decoder = openBytes(std::move(bytes), name);
  format = decoder->format();
  std::vector<int16_t> samples;
  // The stated length sizes the reservation only when it is within the cap, so a huge claim
  // reserves nothing.
  if (format.frames > 0 && format.frames <= maxFrames)
    samples.reserve(static_cast<size_t>(format.frames) * format.channels);
  std::vector<int16_t> chunk(4096 * static_cast<size_t>(format.channels));
  int64_t frames = 0;
  for (;;) {
    const int n = decoder->read(chunk.data(), 4096);
    if (n == 0) break;
    frames += n;
    // Tested before the append, so `samples` never holds more than `maxFrames` frames.
    if (frames > maxFrames) runtime::throwText(name + ": too long to hold in memory");
    samples.insert(samples.end(), chunk.begin(), chunk.begin() + static_cast<ptrdiff_t>(n) * format.channels);
  }
  // The counted length replaces the stated one, which may be unknown.
  format.frames = frames;
  return samples;
}

void OggDecoder::checkPages(const std::vector<uint8_t>& bytes, const std::string& name) {
  // A page: "OggS", version, flags, granule (8), serial (4), sequence (4),
  // checksum (4), segment count, then the segment sizes and the body.
  size_t at = 0;
  bool ended = false;
  if (bytes.empty()) runtime::throwText(name + ": empty file");
  while (at < bytes.size()) {
    if (ended) runtime::throwText(name + ": data after the end of the stream");
    if (bytes.size() - at < 27 || std::memcmp(bytes.data() + at, "OggS", 4) != 0)
      runtime::throwText(at == 0 ? name + ": not an Ogg Vorbis file" : name + ": cut short or damaged");
    const uint8_t flags = bytes[at + 5];
    const size_t segments = bytes[at + 26];
    if (bytes.size() - at - 27 < segments) runtime::throwText(name + ": cut short");
    size_t body = 0;
    for (size_t i = 0; i < segments; ++i) body += bytes[at + 27 + i];
    // Header, size table and body. Two segments of 255 and 10 bytes make a page of 27 + 2 + 265 =
    // 294 bytes.
    const size_t page = 27 + segments + body;
    if (bytes.size() - at < page) runtime::throwText(name + ": cut short");
    at += page;
    // Bit 0x04 marks the last page of a stream. If bytes remain after it, the next turn of the
    // loop refuses them, chained streams included.
    ended = (flags & 0x04) != 0;
  }
  if (!ended) runtime::throwText(name + ": cut short (no end of stream)");
}

// `ov_read` may return less than was asked, so this loops until `frames` are filled or the data
// ends; a short count therefore means the end.
int OggDecoder::read(int16_t* out, int frames) {
  const int channels = format_.channels;
  int done = 0;
  while (done < frames) {
    int bitstream = 0;
    // In bytes, two per sample: 4096 stereo frames are 16384 bytes. This also bounds the write if
    // the channel count changes, since that is tested after it.
    const int wanted = (frames - done) * channels * 2;
    const long got = ov_read(&state_->file, reinterpret_cast<char*>(out + static_cast<ptrdiff_t>(done) * channels),
                             wanted, 0, 2, 1, &bitstream);
    if (got == OV_HOLE) continue;  // a gap in the data: skip to the next packet
    if (got < 0) runtime::throwText(name_ + ": damaged Ogg Vorbis data");
    if (got == 0) break;
    const vorbis_info* info = ov_info(&state_->file, bitstream);
    if (!info || info->channels != channels) runtime::throwText(name_ + ": the channel count changes mid-file");
    done += static_cast<int>(got / (2 * channels));
  }
  return done;
}

bool OggDecoder::seek(int64_t frame) { return ov_pcm_seek(&state_->file, frame < 0 ? 0 : frame) == 0; }

}  // namespace kit
