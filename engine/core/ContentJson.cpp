#include "engine/core/ContentJson.h"

#include <fstream>
#include <sstream>

#include "engine/core/Assets.h"
#include "engine/core/ContentError.h"
#include "engine/core/NearestName.h"

namespace engine {

namespace {

std::string LineAndColumn(const std::string& text, size_t byte) {
    size_t line = 1, column = 1;
    for (size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string Shorten(const nlohmann::json& j) {
    std::string text = j.dump();
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

}  // namespace

std::string JoinPointer(const std::string& pointer, const std::string& token) {
    std::string out = pointer + "/";
    for (char c : token) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

std::string ReadContentText(Assets& assets, const std::string& path) {
    const auto file = assets.Resolve(path);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(path, "", "cannot be read");
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

nlohmann::json ReadContentJson(Assets& assets, const std::string& path) {
    const std::string text = ReadContentText(assets, path);
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        std::string what = e.what();
        if (auto colon = what.rfind(": "); colon != std::string::npos) what = what.substr(colon + 2);
        throw ContentError(path, "",
                           "bad JSON at " + LineAndColumn(text, e.byte ? e.byte - 1 : 0) + ": " + what);
    }
}

void JsonReader::Fail(const std::string& pointer, const std::string& message) const {
    throw ContentError(file, pointer, message);
}

void JsonReader::RefuseUnknown(const nlohmann::json& object, const std::string& pointer,
                               std::initializer_list<const char*> known) const {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool found = false;
        for (const char* k : known)
            found = found || it.key() == k;
        if (!found) Fail(pointer + "/" + it.key(), UnknownKeyMessage(it.key(), known));
    }
}

const nlohmann::json& JsonReader::Object(const nlohmann::json& j, const std::string& pointer) const {
    if (!j.is_object()) Fail(pointer, "expected an object, got " + Shorten(j));
    return j;
}

std::string JsonReader::String(const nlohmann::json& j, const std::string& pointer) const {
    if (!j.is_string()) Fail(pointer, "expected text, got " + Shorten(j));
    return j.get<std::string>();
}

float JsonReader::Number(const nlohmann::json& j, const std::string& pointer) const {
    if (!j.is_number()) Fail(pointer, "expected a number, got " + Shorten(j));
    return j.get<float>();
}

bool JsonReader::Bool(const nlohmann::json& j, const std::string& pointer) const {
    if (!j.is_boolean()) Fail(pointer, "expected true or false, got " + Shorten(j));
    return j.get<bool>();
}

int JsonReader::Integer(const nlohmann::json& j, const std::string& pointer) const {
    if (!j.is_number_integer()) Fail(pointer, "expected an integer, got " + Shorten(j));
    return j.get<int>();
}

}  // namespace engine
