#pragma once
// A fault in a content file: names the file and the JSON pointer of the value at fault.
#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
  public:
    ContentError(const std::string& file, const std::string& pointer, const std::string& message)
        : std::runtime_error(file + (pointer.empty() ? "" : ": " + pointer) + ": " + message),
          file_(file),
          pointer_(pointer) {}

    const std::string& File() const { return file_; }
    const std::string& Pointer() const { return pointer_; }

  private:
    std::string file_;
    std::string pointer_;
};

}  // namespace engine
