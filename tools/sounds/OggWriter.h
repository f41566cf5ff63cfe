// Encodes mono samples as an Ogg Vorbis file with libvorbisenc.
#pragma once

#include <string>
#include <vector>

namespace sounds {

// Throws std::runtime_error when encoding or writing fails.
void writeOggVorbis(const std::vector<float>& samples, int sampleRate, const std::string& path);

}  // namespace sounds
