#pragma once
// Speaking text into WAV files with the installed synthesiser: Festival with the HTS voice where it works,
// espeak-ng where Festival is missing.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace narration {

struct Synthesiser {
    enum class Kind { Festival, Espeak } kind;
    std::filesystem::path program;
    std::string name;    // what voice.txt reports
    std::string reason;  // why this one was chosen
};

struct Word {
    std::string name;
    double start = 0, end = 0;  // seconds from the start of the clip
};

// Looks on PATH. `work` is a scratch folder for the probe; `wordScript` the Festival hook that records
// when each word is spoken. Empty when neither synthesiser can speak.
std::optional<Synthesiser> FindSynthesiser(const std::filesystem::path& work,
                                           const std::filesystem::path& wordScript, std::string& whyNot);

// Speaks `text` into `wav`, using `work` for the text, the log and the word times. Returns the words with
// their times as Festival reports them; empty for espeak-ng, which does not report them. Throws
// std::runtime_error describing the failure.
std::vector<Word> Speak(const Synthesiser& synthesiser, const std::filesystem::path& wordScript,
                        const std::string& text, const std::filesystem::path& wav,
                        const std::filesystem::path& work, const std::string& stem);

// The word times a previous Speak left in `work`, for a clip whose sound is reused.
std::vector<Word> ReadWords(const std::filesystem::path& file);

// Brings a 16-bit PCM WAV file to `rms` (linear, of full scale), or less if its loudest sample would pass
// `peak`, so every clip speaks at the same level above the music. Throws std::runtime_error.
void LevelSpeech(const std::filesystem::path& wav, double rms, double peak);

// The playing time of a PCM or float WAV file; throws std::runtime_error if the file is not one.
double WavSeconds(const std::filesystem::path& wav);

}  // namespace narration
