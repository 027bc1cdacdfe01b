// The generator: one recipe per row from the sound table, rows shared out to a few workers (each
// with its own scratch file for espeak-ng), report lines put back in manifest order.
#include "tools/artgen/sounds/SoundGenerator.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>

#include "tools/artgen/sounds/Effects.h"
#include "tools/artgen/sounds/SoundTable.h"
#include "tools/artgen/sounds/Speech.h"
#include "tools/artgen/sounds/VorbisWriter.h"

namespace artgen {
namespace {

/// UTF-8 to code points; a malformed byte stands for itself.
std::u32string decodeUtf8(std::string_view text) {
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int extra = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : 0;
    // The mask keeps the payload bits of the lead byte: 5, 4 or 3 of them for 1, 2 or 3 following
    // bytes. For 尖, bytes E5 B0 96, the lead leaves 5, and the two steps below give 0x170 and then
    // 0x5C16.
    char32_t c = extra ? lead & (0x3f >> extra) : lead;
    std::size_t j = 1;
    // The bound on `text.size()` ends a sequence that is cut off at the end of the text without
    // reading beyond it.
    for (; j <= static_cast<std::size_t>(extra) && i + j < text.size(); ++j) {
      c = (c << 6) | (static_cast<unsigned char>(text[i + j]) & 0x3f);
    }
    out.push_back(c);
    i += j;
  }
  return out;
}

/// FNV-1a of the name: the Ogg stream serial, the same in every build.
std::uint32_t serialOf(const std::string& name) {
  std::uint32_t hash = 2166136261u;
  // Going through unsigned char keeps bytes above 0x7F from being sign-extended, and the
  // multiplication is meant to wrap at 32 bits.
  for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
  return hash;
}

// What one row produced, kept apart from the shared report so that workers need not lock it.
struct Outcome {
  std::vector<std::string> lines;
  bool written = false;
};

Outcome makeSound(const SoundRow& row, const std::string& folder, const Speaker& speaker,
                  const std::string& scratch) {
  Outcome outcome;
  Samples samples;
  std::optional<Recipe> recipe = findRecipe(row.name);
  if (!recipe) {
    outcome.lines.push_back("sounds: no recipe for '" + row.name + "': a tone stands in");
    samples = renderPlaceholder();
  } else if (recipe->kind == Recipe::Kind::Voice) {
    const VoiceLine& voice = *recipe->voice;
    if (!row.text.empty() && row.text != voice.text) {
      outcome.lines.push_back("sounds: the manifest has '" + row.text + "' for '" + row.name +
                              "', the table '" + std::string(voice.text) +
                              "': the table's is said");
    }
    if (speaker.available()) {
      samples =
          speaker.speak(voice.spoken.empty() ? voice.text : voice.spoken, recipe->female, scratch);
      if (samples.empty()) {
        outcome.lines.push_back("sounds: espeak-ng failed on '" + row.name + "': tones stand in");
      }
    }
    // Covers both a missing speaker and a failed one. The tones follow `text`, not `spoken`,
    // because one tone is made per character: 叫地主 gives 3, while its spoken form 叫di4主 would give
    // 5.
    if (samples.empty()) samples = renderSpeechTones(decodeUtf8(voice.text), recipe->female);
  } else if (recipe->kind == Recipe::Kind::Effect) {
    samples = recipe->effect->render();
  } else {
    samples = renderTune(*recipe->tune);
  }
  if (samples.empty()) samples = renderPlaceholder();  // a tune that does not parse
  outcome.written = writeOggVorbis(folder + "/" + row.name, samples, serialOf(row.name));
  if (!outcome.written) outcome.lines.push_back("sounds: can't write '" + row.name + "'");
  return outcome;
}

}  // namespace

GeneratorReport generateSounds(const std::vector<SoundRow>& rows, const std::string& folder,
                               const GeneratorOptions& options) {
  GeneratorReport report;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::string probe = folder + "/.speech-probe.wav";
  const Speaker speaker = Speaker::find(options.espeakProgram, probe);
  if (!speaker.available()) {
    report.lines.push_back("sounds: espeak-ng (" + options.espeakProgram +
                           ") with a Mandarin voice not found: voice lines are tones");
  }

  // Sized before the threads start and never resized, so each worker can assign its own element
  // without a lock.
  std::vector<Outcome> outcomes(rows.size());
  std::atomic<std::size_t> next{0};
  auto work = [&](int worker) {
    // One scratch file per worker keeps parallel speech from overwriting itself. The leading dot
    // also keeps it clear of the output files, as parseSoundManifest refuses names that start with
    // one.
    const std::string scratch = folder + "/.speech-" + std::to_string(worker) + ".wav";
    // The atomic increment hands each index to exactly one worker, and slow rows do not hold up
    // the others.
    for (std::size_t i = next++; i < rows.size(); i = next++) {
      outcomes[i] = makeSound(rows[i], folder, speaker, scratch);
    }
  };
  const int workers = std::clamp(options.workers, 1, 16);
  std::vector<std::thread> threads;
  // The calling thread is worker 0, so the default of 4 starts 3 threads, and a setting of 0 or
  // less, clamped to 1, starts none.
  for (int w = 1; w < workers; ++w) threads.emplace_back(work, w);
  work(0);
  for (std::thread& thread : threads) thread.join();

  // Runs after every join, so all outcomes are complete, and going by index restores manifest
  // order whichever worker finished first.
  for (Outcome& outcome : outcomes) {
    report.lines.insert(report.lines.end(), outcome.lines.begin(), outcome.lines.end());
    (outcome.written ? report.written : report.failed) += 1;
  }
  return report;
}

}  // namespace artgen
