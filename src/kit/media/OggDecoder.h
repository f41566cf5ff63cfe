// OggDecoder: Ogg Vorbis audio as interleaved 16-bit samples, through
// libvorbisfile, from a file (music, decoded while it plays) or from bytes
// held in memory (effects, decoded whole once).
//
// Outside bytes are checked before they are trusted: `checkPages` walks the
// Ogg pages and refuses a file that is cut short or ends without its
// end-of-stream page, and every failure is a text error that names the file.
//
// Depends on: libvorbisfile (in the .cpp only), runtime errors. Does not:
// play anything, resample, or handle more than two channels.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kit {

struct PcmFormat {
  int channels = 0;     // 1 or 2
  int rate = 0;         // frames per second
  int64_t frames = -1;  // length in frames; -1 when the file does not say
};

class OggDecoder {
 public:
  // Opens a file for decoding as it plays; a text error naming `path` when
  // it cannot be read or is not Ogg Vorbis.
  static std::unique_ptr<OggDecoder> openFile(const std::string& path);
  // Decodes from bytes in memory; `name` names them in errors.
  static std::unique_ptr<OggDecoder> openBytes(std::shared_ptr<const std::vector<uint8_t>> bytes,
                                               const std::string& name);
  // Decodes the whole of `bytes`; refuses more than `maxFrames` frames.
  static std::vector<int16_t> decodeAll(std::shared_ptr<const std::vector<uint8_t>> bytes, const std::string& name,
                                        PcmFormat& format, int64_t maxFrames);
  // A text error naming `name` unless the bytes are whole Ogg pages, the
  // last one marking the end of the stream.
  static void checkPages(const std::vector<uint8_t>& bytes, const std::string& name);

  ~OggDecoder();
  OggDecoder(const OggDecoder&) = delete;
  OggDecoder& operator=(const OggDecoder&) = delete;

  const PcmFormat& format() const { return format_; }
  const std::string& name() const { return name_; }
  // Up to `frames` frames into `out` (interleaved, `format().channels` per
  // frame); 0 at the end; a text error when the data is damaged.
  int read(int16_t* out, int frames);
  // Moves to a frame from the start; false when the file cannot seek there.
  bool seek(int64_t frame);

 private:
  struct State;
  OggDecoder(std::unique_ptr<State> state, std::string name);
  void readFormat();
  std::unique_ptr<State> state_;
  std::string name_;
  PcmFormat format_;
};

}  // namespace kit
