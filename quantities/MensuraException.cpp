#include "quantities/MensuraException.h"

#include <utility>

namespace Mensurae {

MensuraException::MensuraException(std::string message, std::exception_ptr innerException)
    : message(std::move(message)), innerException(std::move(innerException)) {}

std::string MensuraException::ToString() const {
    std::string text = std::string(TypeName()) + ": " + message;
    if (!innerException) return text;
    try {
        std::rethrow_exception(innerException);
    } catch (const MensuraException& inner) {
        text += " ---> " + inner.ToString();
    } catch (const std::exception& inner) {
        text += " ---> " + std::string(inner.what());
    } catch (...) {
        text += " ---> unknown exception";
    }
    return text;
}

}  // namespace Mensurae
