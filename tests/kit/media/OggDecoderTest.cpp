/*
 * Encodes short tones into a temporary folder and checks that the decoder gives back the number of
 * frames written, whether it decodes the bytes whole or streams the file, and that it refuses
 * input it cannot take. Decoding whole and checking pages work on bytes in memory, while streaming
 * opens the path itself. Refusals are compared as text through errorOf, which gives an empty
 * string where nothing was thrown.
 */
#include "kit/media/OggDecoder.h"

#include <gtest/gtest.h>

#include "runtime/Error.h"
#include "support/ErrorText.h"
#include "support/SoundFiles.h"
#include "support/TempFolder.h"

namespace {

using kit::OggDecoder;
using testing_support::errorOf;
using testing_support::TempFolder;

std::shared_ptr<const std::vector<uint8_t>> bytesOf(const std::filesystem::path& path) {
  const auto chars = testing_support::readFile(path);
  // readFile gives chars; copying through the iterators turns each into a uint8_t, so a char of -1
  // becomes 255.
  return std::make_shared<const std::vector<uint8_t>>(chars.begin(), chars.end());
}

TEST(OggDecoderTest, DecodesEverySampleTheEncoderWrote) {
  TempFolder dir;
  const auto path = dir.path() / "tone.ogg";
  testing_support::writeTone(path, 0.25);
  kit::PcmFormat format;
  // The last argument is the size limit: the quarter-second tone fits in 1 << 20 (1048576), while
  // the next test passes 1000 for the same tone and is refused.
  auto samples = OggDecoder::decodeAll(bytesOf(path), "tone.ogg", format, 1 << 20);
  EXPECT_EQ(format.channels, 1);
  EXPECT_EQ(format.rate, testing_support::SOUND_RATE);
  EXPECT_EQ(format.frames, testing_support::SOUND_RATE / 4);
  EXPECT_EQ(samples.size(), static_cast<size_t>(format.frames));
  // The file streams the same frames, and seeks back to the start.
  auto decoder = OggDecoder::openFile(path.string());
  EXPECT_EQ(decoder->format().frames, format.frames);
  std::vector<int16_t> streamed(static_cast<size_t>(format.frames) + 100);
  // got counts frames and is also the offset into the buffer, which agrees only because the tone
  // is mono; two channels would need got * 2.
  int64_t got = 0;
  while (int n = decoder->read(streamed.data() + got, 1000)) got += n;
  EXPECT_EQ(got, format.frames);
  ASSERT_TRUE(decoder->seek(0));
  // The loop above ended on a read of 0, so a positive count here shows that the seek left the
  // end.
  EXPECT_GT(decoder->read(streamed.data(), 10), 0);
}

TEST(OggDecoderTest, TooLongForMemoryIsRefused) {
  TempFolder dir;
  const auto path = dir.path() / "tone.ogg";
  testing_support::writeTone(path, 0.25);
  kit::PcmFormat format;
  EXPECT_NE(errorOf([&] { OggDecoder::decodeAll(bytesOf(path), "tone.ogg", format, 1000); }).find("tone.ogg: too long"),
            std::string::npos);
}

TEST(OggDecoderTest, PagesCutShortOrNotOggAreRefusedNamingTheFile) {
  TempFolder dir;
  const auto path = dir.path() / "whole.ogg";
  testing_support::writeTone(path, 0.3);
  const auto whole = testing_support::readFile(path);
  // The whole file passes first, so the refusals below come from the damage alone.
  EXPECT_EQ(errorOf([&] { OggDecoder::checkPages(*bytesOf(path), "whole.ogg"); }), "");

  struct Case {
    const char* what;
    std::vector<char> bytes;
    const char* error;
  };
  auto cut = [&](size_t n) { return std::vector<char>(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(n)); };
  const std::string text = "this is not a sound";
  // An Ogg page header has 27 fixed bytes before its segment table: 20 bytes end inside it, 40 end
  // in the body after it.
  std::vector<Case> cases = {
      {"empty", {}, "x.ogg: empty file"},
      {"text", std::vector<char>(text.begin(), text.end()), "x.ogg: not an Ogg Vorbis file"},
      {"inside the first page header", cut(20), "x.ogg: not an Ogg Vorbis file"},
      {"inside the first page body", cut(40), "x.ogg: cut short"},
      {"half", cut(whole.size() / 2), "x.ogg: cut short"},
      {"one byte short", cut(whole.size() - 1), "x.ogg: cut short"},
  };
  auto trailing = whole;
  trailing.insert(trailing.end(), whole.begin(), whole.begin() + 30);
  cases.push_back({"data after the end", trailing, "x.ogg: data after the end of the stream"});
  for (const auto& c : cases) {
    const std::vector<uint8_t> bytes(c.bytes.begin(), c.bytes.end());
    const std::string error = errorOf([&] { OggDecoder::checkPages(bytes, "x.ogg"); });
    // rfind from position 0 matches at the start or not at all, so this compares the beginning of
    // the message and leaves its tail free.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.what << ": " << error;
  }
}

TEST(OggDecoderTest, AnOggFileThatIsNotVorbisIsRefused) {
  // A page of a stream that holds no Vorbis header.
  std::vector<uint8_t> page = {'O', 'g', 'g', 'S', 0, 0x06, 0, 0, 0, 0, 0, 0, 0,   0,   1,   0,
                               0,   0,   0,   0,   0, 0,    0, 0, 0, 0, 1, 4, 'a', 'b', 'c', 'd'};
  // checkPages accepts this page because it judges how pages are laid out, not what they carry;
  // the refusal has to come from openBytes.
  EXPECT_EQ(errorOf([&] { OggDecoder::checkPages(page, "odd.ogg"); }), "");
  const std::string error =
      errorOf([&] { OggDecoder::openBytes(std::make_shared<const std::vector<uint8_t>>(page), "odd.ogg"); });
  EXPECT_EQ(error.rfind("odd.ogg: ", 0), 0u) << error;
}

}  // namespace
