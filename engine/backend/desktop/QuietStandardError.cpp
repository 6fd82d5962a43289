#include "engine/backend/desktop/QuietStandardError.h"

#include <fcntl.h>
#include <unistd.h>

namespace engine {

QuietStandardError::QuietStandardError() : saved(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY);
    if (null < 0) return;
    dup2(null, STDERR_FILENO);
    close(null);
}

QuietStandardError::~QuietStandardError() {
    if (saved < 0) return;
    dup2(saved, STDERR_FILENO);
    close(saved);
}

}  // namespace engine
