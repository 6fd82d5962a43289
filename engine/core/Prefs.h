#pragma once
// The preference store: integers under string keys, kept in a JSON object file such as {"UnitSystem": 1}.
// The in-memory map mirrors the file: reads never touch the disk, and every change is written through at once
// by replacing the file atomically. A file that cannot be read as such an object reads as empty; before the
// first write replaces it, it is copied aside as "<file>.bad", so a damaged file is never lost.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class Prefs {
  public:
    explicit Prefs(std::filesystem::path file);

    int GetInt(std::string_view key, int defaultValue = 0) const;
    // Writes the file when the value changes. When that fails (a full disk, a read-only folder, a folder in
    // the way) the value is still kept in memory for the rest of the run, the file keeps what it held, and
    // the first such failure is said once on standard error, naming the file and why.
    void SetInt(std::string_view key, int value);
    // Why the last write failed, or empty when it succeeded.
    const std::string& WriteFailure() const { return writeFailure; }
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

    const std::filesystem::path& File() const { return file; }

    // $XDG_CONFIG_HOME/tenfold/prefs.json, or ~/.config/tenfold/prefs.json.
    static std::filesystem::path DefaultFile();

    // The store the program installed; throws std::logic_error when none is installed.
    static Prefs& Current();
    static void SetCurrent(Prefs* prefs);

  private:
    using Values = std::map<std::string, int, std::less<>>;

    bool Parse(const std::string& text);
    void Replace(Values next);
    void KeepDamagedCopy() const;

    std::filesystem::path file;
    Values values;
    bool damaged = false;  // the file held something unreadable that has not been copied aside yet
    std::string writeFailure;
    bool failureReported = false;
};

}  // namespace engine
