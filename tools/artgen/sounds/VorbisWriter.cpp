// libvorbisenc's analysis loop: headers first, then blocks of samples, each packet paged out to
// the file as soon as a page fills.
#include "tools/artgen/sounds/VorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>

namespace artgen {
namespace {

// Encodes mono samples into an Ogg Vorbis file through a temporary name. The Encoder constructor
// sets up the libraries and writes the header pages, encode feeds the audio in blocks, and drain
// moves finished packets through the Ogg stream to writePage. A single success flag links these
// steps, and writeOggVorbis renames the file only if that flag and the closing of the file both
// succeed.
constexpr float kQuality = 0.3f;  // -0.1..1; about 56 kbit/s for mono speech at 22 kHz
constexpr int kBlockFrames = 1024;

class Encoder {
 public:
  Encoder(std::FILE* file, std::uint32_t serial) : file_(file) {
    vorbis_info_init(&info_);
    // On failure the analysis, block and stream states are never initialised; started_ stays false
    // so that the destructor leaves them alone.
    ok_ = vorbis_encode_init_vbr(&info_, 1, kSampleRate, kQuality) == 0;
    vorbis_comment_init(&comment_);
    if (!ok_) return;
    vorbis_comment_add_tag(&comment_, "ENCODER", "ddz-soundgen");
    vorbis_analysis_init(&dsp_, &info_);
    vorbis_block_init(&dsp_, &block_);
    // The mask clears the top bit, so the serial is never negative as an int.
    ogg_stream_init(&stream_, static_cast<int>(serial & 0x7fffffff));
    started_ = true;
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&dsp_, &comment_, &header, &comments, &codebooks);
    ogg_stream_packetin(&stream_, &header);
    ogg_stream_packetin(&stream_, &comments);
    ogg_stream_packetin(&stream_, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&stream_, &page) != 0) writePage(page);  // audio starts a new page
  }

  ~Encoder() {
    if (started_) {
      // Teardown runs in reverse order of setup, with info_ last because the analysis state refers
      // to it.
      ogg_stream_clear(&stream_);
      vorbis_block_clear(&block_);
      vorbis_dsp_clear(&dsp_);
    }
    vorbis_comment_clear(&comment_);
    vorbis_info_clear(&info_);
  }

  Encoder(const Encoder&) = delete;
  Encoder& operator=(const Encoder&) = delete;

  // Meant for one call per Encoder, since it ends the stream. A header write that failed in the
  // constructor skips the loop and returns false.
  bool encode(const Samples& samples) {
    for (std::size_t at = 0; ok_ && at < samples.size(); at += kBlockFrames) {
      const int frames = static_cast<int>(std::min<std::size_t>(kBlockFrames, samples.size() - at));
      float** buffer = vorbis_analysis_buffer(&dsp_, frames);
      std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(at), frames, buffer[0]);
      vorbis_analysis_wrote(&dsp_, frames);
      drain();
    }
    if (ok_) {
      vorbis_analysis_wrote(&dsp_, 0);  // end of stream
      drain();
    }
    return ok_;
  }

 private:
  void drain() {
    ogg_packet packet;
    ogg_page page;
    // One block of input may complete no analysis block or several, so each level loops until its
    // library call has nothing more to give.
    while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
      vorbis_analysis(&block_, nullptr);
      vorbis_bitrate_addblock(&block_);
      while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
        ogg_stream_packetin(&stream_, &packet);
        while (ogg_stream_pageout(&stream_, &page) != 0) writePage(page);
      }
    }
    // Before the last packet, a partly filled page waits for more data; after it, the remainder is
    // flushed.
    if (ogg_stream_eos(&stream_) == 0) return;
    while (ogg_stream_flush(&stream_, &page) != 0) writePage(page);
  }

  void writePage(const ogg_page& page) {
    // Once a write fails, ok_ stays false and later pages are skipped.
    ok_ = ok_ &&
          std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), file_) ==
              static_cast<std::size_t>(page.header_len) &&
          std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), file_) ==
              static_cast<std::size_t>(page.body_len);
  }

  // Borrowed: writeOggVorbis opens and closes it.
  std::FILE* file_;
  bool ok_ = false;
  bool started_ = false;
  vorbis_info info_;
  vorbis_comment comment_;
  vorbis_dsp_state dsp_;
  vorbis_block block_;
  ogg_stream_state stream_;
};

}  // namespace

bool writeOggVorbis(const std::string& path, const Samples& samples, std::uint32_t serial) {
  const std::string temporary = path + ".part";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  bool ok = false;
  {
    Encoder encoder(file, serial);
    ok = encoder.encode(samples);
  }
  // fclose stands first so that it runs even after a failed encode; buffered data may only fail to
  // reach the disk here.
  ok = std::fclose(file) == 0 && ok;
  if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) std::remove(temporary.c_str());
  return ok;
}

}  // namespace artgen
