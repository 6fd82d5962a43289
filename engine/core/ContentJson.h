#pragma once
// Reading JSON content files, with errors that name the file and the place of the fault.
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class Assets;

// `pointer` followed by one more JSON pointer token, escaped ("a/b" becomes "a~1b").
std::string JoinPointer(const std::string& pointer, const std::string& token);

// Parses a content file; bad JSON raises ContentError with the line and column.
nlohmann::json ReadContentJson(Assets& assets, const std::string& path);
// Reads a whole content file as text.
std::string ReadContentText(Assets& assets, const std::string& path);

// Small readers for hand-written content parsers: each throws ContentError(file, pointer, ...) on a
// value of the wrong kind.
struct JsonReader {
    std::string file;

    [[noreturn]] void Fail(const std::string& pointer, const std::string& message) const;
    void RefuseUnknown(const nlohmann::json& object, const std::string& pointer,
                       std::initializer_list<const char*> known) const;
    const nlohmann::json& Object(const nlohmann::json& j, const std::string& pointer) const;
    std::string String(const nlohmann::json& j, const std::string& pointer) const;
    float Number(const nlohmann::json& j, const std::string& pointer) const;
    bool Bool(const nlohmann::json& j, const std::string& pointer) const;
    int Integer(const nlohmann::json& j, const std::string& pointer) const;
};

}  // namespace engine
