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
    // Writes the file when the value changes; throws std::runtime_error naming the file if that fails, and
    // then the store keeps its previous value.
    void SetInt(std::string_view key, int value);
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
};

}  // namespace engine
