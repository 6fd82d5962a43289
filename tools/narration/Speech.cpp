#include "Speech.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/audio/WavChunks.h"

extern char** environ;

namespace narration {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        if (dir.empty()) continue;
        const fs::path candidate = fs::path(dir) / program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

// Runs a program with its output and errors going to `log`; returns its exit status (or −1 if it could not
// start or was killed). posix_spawn, unlike system(), may be called from several threads at once.
int Run(const std::vector<std::string>& args, const fs::path& log) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The last lines of a log, enough to show what went wrong without flooding the build output.
std::string Tail(const fs::path& log) {
    std::string text = Slurp(log);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    if (text.size() > 600) text = "..." + text.substr(text.size() - 600);
    return text.empty() ? "(no output)" : text;
}

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::vector<std::string> FestivalArgs(const Synthesiser& s, const fs::path& wordScript, const fs::path& text,
                                      const fs::path& wav, const fs::path& words) {
    // Festival resamples to the rate the game mixes at, with a better filter than playback would use.
    return {s.program.string(),
            "-F",
            "48000",
            "-eval",
            "(voice_cmu_us_slt_arctic_hts)",
            "-eval",
            "(set! tenfold_word_file \"" + words.string() + "\")",
            "-eval",
            wordScript.string(),
            text.string(),
            "-o",
            wav.string()};
}

// The sound of a WAV file read into `bytes`; throws std::runtime_error naming the file when it has none.
engine::WavChunks SoundOf(const fs::path& wav, const std::string& bytes) {
    try {
        return engine::ReadWavChunks({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
    } catch (const engine::WavError& e) {
        throw std::runtime_error(wav.string() + ": " + e.what());
    }
}

}  // namespace

double WavSeconds(const fs::path& wav) {
    const engine::WavChunks sound = SoundOf(wav, Slurp(wav));
    if (sound.format.sampleRate <= 0 || sound.format.blockAlign <= 0)
        throw std::runtime_error(wav.string() + " has no readable sound data");
    return static_cast<double>(sound.Frames()) / sound.format.sampleRate;
}

void LevelSpeech(const fs::path& wav, double rms, double peak) {
    std::string b = Slurp(wav);
    const engine::WavChunks sound = SoundOf(wav, b);
    if (sound.format.tag != 1 || sound.format.bits != 16)
        throw std::runtime_error(wav.string() + " is not 16-bit PCM");
    auto* first = reinterpret_cast<uint8_t*>(b.data() + sound.dataOffset);
    const size_t count = sound.dataSize / 2;
    auto sample = [&](size_t i) { return static_cast<int16_t>(engine::ReadLe16(first + 2 * i)); };
    double sum = 0;
    int loudest = 0;
    for (size_t i = 0; i < count; ++i) {
        sum += static_cast<double>(sample(i)) * sample(i);
        loudest = std::max(loudest, std::abs(static_cast<int>(sample(i))));
    }
    if (count == 0 || loudest == 0) throw std::runtime_error(wav.string() + " is silent");
    const double current = std::sqrt(sum / static_cast<double>(count)) / 32768.0;
    const double gain = std::min(rms / current, peak * 32767.0 / loudest);
    for (size_t i = 0; i < count; ++i) {
        const auto v = static_cast<uint16_t>(static_cast<int16_t>(std::lround(sample(i) * gain)));
        first[2 * i] = static_cast<uint8_t>(v & 0xff);
        first[2 * i + 1] = static_cast<uint8_t>(v >> 8);
    }
    std::ofstream out(wav, std::ios::binary | std::ios::trunc);
    out.write(b.data(), static_cast<std::streamsize>(b.size()));
    if (!out) throw std::runtime_error("cannot write " + wav.string());
}

std::optional<Synthesiser> FindSynthesiser(const fs::path& work, const fs::path& wordScript,
                                           std::string& whyNot) {
    if (auto text2wave = OnPath("text2wave")) {
        // text2wave exits 0 even when the voice is not installed; only a written file shows it spoke.
        Synthesiser festival{Synthesiser::Kind::Festival, *text2wave, "festival cmu_us_slt_arctic_hts",
                             "Festival with the HTS voice"};
        const fs::path probe = work / "probe.wav";
        fs::remove(probe);
        WriteText(work / "probe.txt", "Ten.");
        const int status =
            Run(FestivalArgs(festival, wordScript, work / "probe.txt", probe, work / "probe.words"),
                work / "probe.log");
        try {
            if (status == 0 && fs::exists(probe) && WavSeconds(probe) > 0) return festival;
        } catch (const std::runtime_error&) {
        }
        whyNot =
            "Festival is installed but cannot speak with the cmu_us_slt_arctic_hts voice (Debian package "
            "festvox-us-slt-hts): " +
            Tail(work / "probe.log");
    } else {
        whyNot = "Festival (text2wave) is not installed";
    }
    if (auto espeak = OnPath("espeak-ng"))
        return Synthesiser{Synthesiser::Kind::Espeak, *espeak, "espeak-ng en-us", whyNot};
    whyNot += ", and espeak-ng is not installed either (Debian packages: festival festvox-us-slt-hts)";
    return std::nullopt;
}

std::vector<Word> ReadWords(const fs::path& file) {
    std::ifstream in(file);
    std::vector<Word> words;
    Word w;
    while (in >> w.name >> w.start >> w.end)
        words.push_back(w);
    return words;
}

std::vector<Word> Speak(const Synthesiser& synthesiser, const fs::path& wordScript, const std::string& text,
                        const fs::path& wav, const fs::path& work, const std::string& stem) {
    const fs::path textFile = work / (stem + ".txt.new");
    const fs::path log = work / (stem + ".log");
    const fs::path words = work / (stem + ".words");
    WriteText(textFile, text + "\n");
    fs::remove(wav);
    fs::remove(words);

    std::vector<std::string> args;
    if (synthesiser.kind == Synthesiser::Kind::Festival)
        args = FestivalArgs(synthesiser, wordScript, textFile, wav, words);
    else
        args = {synthesiser.program.string(),
                "-v",
                "en-us",
                "-s",
                "150",
                "-w",
                wav.string(),
                "-f",
                textFile.string()};
    const int status = Run(args, log);
    if (status != 0 || !fs::exists(wav)) {
        std::string what = synthesiser.program.filename().string();
        what += status == 0 ? " wrote no sound" : " failed with exit status " + std::to_string(status);
        throw std::runtime_error(what + ": " + Tail(log));
    }
    if (WavSeconds(wav) <= 0) throw std::runtime_error("the spoken file is empty: " + Tail(log));
    if (synthesiser.kind == Synthesiser::Kind::Espeak) return {};
    std::vector<Word> spoken = ReadWords(words);
    if (spoken.empty()) throw std::runtime_error("Festival reported no word times: " + Tail(log));
    return spoken;
}

}  // namespace narration
