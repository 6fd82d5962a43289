#include "engine/core/Prefs.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "engine/core/ContentError.h"
#include "engine/core/ContentJson.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

Prefs* current = nullptr;

fs::path WithSuffix(const fs::path& file, const char* suffix) {
    fs::path p = file;
    p += suffix;
    return p;
}

std::runtime_error WriteError(const fs::path& file, const std::string& reason) {
    return std::runtime_error("cannot write preferences file " + file.string() + ": " + reason);
}

bool FitsInt(const nlohmann::json& v) {
    constexpr int64_t lo = std::numeric_limits<int>::min();
    constexpr int64_t hi = std::numeric_limits<int>::max();
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t{hi};
    return v.is_number_integer() && v.get<int64_t>() >= lo && v.get<int64_t>() <= hi;
}

std::string ErrnoText() {
    return std::generic_category().message(errno);
}

// Writes text to path and forces it to disk; returns why that failed, or an empty string.
std::string WriteSynced(const fs::path& path, const std::string& text) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return ErrnoText();
    const bool ok = std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0 &&
                    ::fsync(fileno(out)) == 0;
    std::string reason = ok ? std::string() : ErrnoText();
    if (std::fclose(out) != 0 && ok) reason = ErrnoText();
    return reason;
}

// Writes a temporary file beside `file` and renames it over `file`, so a reader (or a crash) sees either the
// old contents or the new, never a partial file.
void WriteAtomically(const fs::path& file, const std::string& text) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) throw WriteError(file, ec.message());
    const fs::path tmp = WithSuffix(file, ".tmp");
    std::string reason = WriteSynced(tmp, text);
    if (reason.empty()) {
        fs::rename(tmp, file, ec);
        if (ec) reason = ec.message();
    }
    if (!reason.empty()) {
        fs::remove(tmp, ec);
        throw WriteError(file, reason);
    }
}

}  // namespace

Prefs::Prefs(fs::path file_) : file(std::move(file_)) {
    std::error_code ec;
    if (!fs::exists(file, ec) && !ec) return;
    // A folder in the file's place holds no settings to keep; writing over it fails and is said then.
    if (fs::is_directory(file, ec)) return;
    std::ifstream in(file, std::ios::binary);
    damaged = !in.is_open() || !Parse(std::string(std::istreambuf_iterator<char>(in), {}));
}

// Takes the file's values when its text is a JSON object of integers that fit an int.
bool Prefs::Parse(const std::string& text) {
    nlohmann::json json;
    try {
        json = ParseContentJson(text, file.string());
    } catch (const ContentError&) {
        return false;
    }
    if (!json.is_object()) return false;
    Values parsed;
    for (const auto& [key, value] : json.items()) {
        if (!FitsInt(value)) return false;
        parsed.emplace(key, value.get<int>());
    }
    values = std::move(parsed);
    return true;
}

int Prefs::GetInt(std::string_view key, int defaultValue) const {
    const auto it = values.find(key);
    return it == values.end() ? defaultValue : it->second;
}

bool Prefs::HasKey(std::string_view key) const {
    return values.find(key) != values.end();
}

void Prefs::SetInt(std::string_view key, int value) {
    const auto it = values.find(key);
    if (it != values.end() && it->second == value) return;
    Values next = values;
    next.insert_or_assign(std::string(key), value);
    Replace(std::move(next));
}

void Prefs::DeleteKey(std::string_view key) {
    const auto it = values.find(key);
    if (it == values.end()) return;
    Values next = values;
    next.erase(it->first);
    Replace(std::move(next));
}

// A setting the viewer changed holds for the run even when it cannot be kept: the run goes on.
void Prefs::Replace(Values next) {
    try {
        if (damaged) {
            KeepDamagedCopy();
            damaged = false;
        }
        WriteAtomically(file, nlohmann::json(next).dump(2) + "\n");
        writeFailure.clear();
    } catch (const std::runtime_error& e) {
        writeFailure = e.what();
        if (!failureReported)
            std::cerr << "tenfold: settings changed in this run will not be kept: " << writeFailure << "\n";
        failureReported = true;
    }
    values = std::move(next);
}

void Prefs::KeepDamagedCopy() const {
    std::error_code ec, gone;
    fs::copy_file(file, WithSuffix(file, ".bad"), fs::copy_options::overwrite_existing, ec);
    // A damaged file that has since vanished leaves nothing to keep; any other failure stops the write.
    if (ec && (fs::exists(file, gone) || gone)) {
        throw WriteError(file, "cannot keep a copy of the damaged file: " + ec.message());
    }
}

fs::path Prefs::DefaultFile() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && fs::path(config).is_absolute()) return fs::path(config) / "tenfold" / "prefs.json";
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        throw std::runtime_error("no preferences folder: neither XDG_CONFIG_HOME nor HOME is set");
    return fs::path(home) / ".config" / "tenfold" / "prefs.json";
}

Prefs& Prefs::Current() {
    if (!current) throw std::logic_error("no preference store installed (Prefs::SetCurrent)");
    return *current;
}

void Prefs::SetCurrent(Prefs* prefs) {
    current = prefs;
}

}  // namespace engine
