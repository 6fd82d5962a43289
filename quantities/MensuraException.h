#pragma once

#include <exception>
#include <string>

namespace Mensurae {

// The library's own failure: a message and, optionally, the failure that caused it.
class MensuraException : public std::exception {
  public:
    explicit MensuraException(std::string message, std::exception_ptr innerException = nullptr);

    const char* what() const noexcept override { return message.c_str(); }
    const std::string& Message() const { return message; }
    const std::exception_ptr& InnerException() const { return innerException; }

    // The standard text form: the type name, the message, and the cause's message if there is one.
    virtual std::string ToString() const;

  protected:
    virtual const char* TypeName() const { return "Mensurae::MensuraException"; }

  private:
    std::string message;
    std::exception_ptr innerException;
};

}  // namespace Mensurae
