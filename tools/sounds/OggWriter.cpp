// Ogg Vorbis encoding; see OggWriter.h.
#include "OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace sounds {

// Encodes the samples in one pass: it opens the file, sets up the encoder, writes the three Vorbis
// header packets, then feeds the samples in chunks and writes Ogg pages as they fill. Packets go
// from the analysis stage through the bitrate stage into the Ogg stream, which groups them into
// pages. Write failures are remembered and thrown only after the encoder state has been released.
void writeOggVorbis(const std::vector<float>& samples, int sampleRate, const std::string& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
    if (!file) throw std::runtime_error(path + ": cannot be written");

    vorbis_info vi;
    vorbis_info_init(&vi);
    // One channel at variable bitrate; 0.4 is the quality on libvorbis's scale, which ends at 1.
    if (vorbis_encode_init_vbr(&vi, 1, sampleRate, 0.4f) != 0) {
        vorbis_info_clear(&vi);
        throw std::runtime_error("the Vorbis encoder refused its settings");
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "helix-sentinel make-sounds");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 0x48454c58);  // a fixed serial number keeps builds identical

    // Once a write falls short, ok stays false and later pages are skipped, while the encoder
    // still runs to its end so that the cleanup below is reached.
    bool ok = true;
    auto writePage = [&](const ogg_page& og) {
        ok = ok && std::fwrite(og.header, 1, static_cast<std::size_t>(og.header_len), file.get()) == static_cast<std::size_t>(og.header_len);
        ok = ok && std::fwrite(og.body, 1, static_cast<std::size_t>(og.body_len), file.get()) == static_cast<std::size_t>(og.body_len);
    };
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    // Flushing forces the headers out even if their page is not full, because Vorbis audio must
    // begin on a fresh page.
    ogg_page og;
    while (ogg_stream_flush(&os, &og) != 0) writePage(og);

    const std::size_t chunk = 4096;
    std::size_t pos = 0;
    bool eos = false;
    while (!eos) {
        // 10000 samples are fed as 4096, 4096 and 1808; the next pass has n = 0, which starts the
        // ending. Empty input gets there on the first pass.
        std::size_t n = std::min(chunk, samples.size() - pos);
        if (n == 0) {
            // Submitting zero samples tells libvorbis that the input has ended, so it releases its
            // last blocks.
            vorbis_analysis_wrote(&vd, 0);
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (std::size_t i = 0; i < n; ++i) buffer[0][i] = samples[pos + i];
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            pos += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet op;
            while (vorbis_bitrate_flushpacket(&vd, &op)) {
                ogg_stream_packetin(&os, &op);
                while (ogg_stream_pageout(&os, &og) != 0) {
                    writePage(og);
                    if (ogg_page_eos(&og)) eos = true;
                }
            }
        }
        if (n == 0 && !eos) {
            // the encoder has flushed everything once the end of stream is out
            while (ogg_stream_flush(&os, &og) != 0) writePage(og);
            eos = true;
        }
    }
    // The clear calls run in the reverse order of setup; the info structure goes last because the
    // encoder state refers to it.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    if (!ok) throw std::runtime_error(path + ": cannot be written");
}

}  // namespace sounds
