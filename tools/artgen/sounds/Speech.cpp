// espeak-ng as a child process: arguments passed as a list (posix_spawnp, no shell), its own
// output and errors sent to /dev/null, the spoken line written to a WAV file and read back.
#include "tools/artgen/sounds/Speech.h"

#include <fcntl.h>     // O_WRONLY for the /dev/null redirections
#include <spawn.h>     // posix_spawnp
#include <sys/wait.h>  // waitpid

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>

extern char** environ;

namespace artgen {
namespace {

/// Runs the program with `args` and returns its exit status, or -1 when it could not be started
/// or did not exit normally.
int run(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::uint32_t le32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t le16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                    static_cast<unsigned char>(b[at + 1]) << 8);
}

/// Linear resampling; the voices only ever need it if espeak-ng changes its rate.
Samples resample(const Samples& in, std::uint32_t fromRate) {
  if (fromRate == static_cast<std::uint32_t>(kSampleRate) || in.empty()) return in;
  const double step = static_cast<double>(fromRate) / kSampleRate;
  Samples out(static_cast<std::size_t>(static_cast<double>(in.size()) / step));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double at = static_cast<double>(i) * step;
    const auto left = static_cast<std::size_t>(at);
    const std::size_t right = std::min(left + 1, in.size() - 1);
    const auto frac = static_cast<float>(at - static_cast<double>(left));
    out[i] = in[left] * (1 - frac) + in[right] * frac;
  }
  return out;
}

}  // namespace

const std::vector<std::string>& Speaker::candidateVoices() {
  static const std::vector<std::string> voices = {"cmn-latn-pinyin", "cmn", "zh"};
  return voices;
}

Speaker Speaker::find(const std::string& program, const std::string& scratchFile) {
  Speaker speaker;
  speaker.program_ = program;
  for (const std::string& voice : candidateVoices()) {
    std::remove(scratchFile.c_str());
    if (run(program, {"-v", voice, "-w", scratchFile, "一"}) == 0 &&
        !readWav(scratchFile).empty()) {
      speaker.voice_ = voice;
      break;
    }
  }
  std::remove(scratchFile.c_str());
  return speaker;
}

Samples Speaker::speak(std::string_view text, bool female, const std::string& scratchFile) const {
  if (!available()) return {};
  // "+f3" is one of espeak-ng's female variants; the voice itself is male.
  const std::string voice = female ? voice_ + "+f3" : voice_;
  std::remove(scratchFile.c_str());
  if (run(program_, {"-v", voice, "-w", scratchFile, std::string(text)}) != 0) return {};
  Samples samples = readWav(scratchFile);
  std::remove(scratchFile.c_str());
  trimSilence(samples, 0.01f, 0.03);
  normalize(samples, 0.85f);
  fadeEnds(samples, 0.005);
  return samples;
}

Samples readWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return {};
  std::uint16_t format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::string id = b.substr(at, 4);
    // espeak-ng writing to a pipe leaves the sizes at their maximum: clamp to what is there.
    const std::size_t size = std::min<std::size_t>(le32(b, at + 4), b.size() - at - 8);
    const std::size_t body = at + 8;
    if (id == "fmt " && size >= 16) {
      format = le16(b, body);
      channels = le16(b, body + 2);
      rate = le32(b, body + 4);
      bits = le16(b, body + 14);
    } else if (id == "data") {
      if (format != 1 || channels == 0 || rate == 0 || (bits != 8 && bits != 16)) return {};
      const std::size_t frameBytes = static_cast<std::size_t>(channels) * bits / 8;
      Samples samples;
      samples.reserve(size / frameBytes);
      for (std::size_t f = body; f + frameBytes <= body + size; f += frameBytes) {
        samples.push_back(bits == 16 ? static_cast<std::int16_t>(le16(b, f)) / 32768.f
                                     : (static_cast<unsigned char>(b[f]) - 128) / 128.f);
      }
      return resample(samples, rate);
    }
    at = body + size + (size & 1);  // chunks are padded to even sizes
  }
  return {};
}

}  // namespace artgen
