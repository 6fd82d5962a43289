#pragma once
// Runs a command as a user would from a shell, for the end-to-end tests: its exit code and everything it
// printed on either stream.
#include <sys/wait.h>

#include <cstdio>
#include <string>

struct ShellResult {
    int code = -1;
    std::string output;
};

inline ShellResult Shell(const std::string& command) {
    ShellResult r;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return r;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        r.output.append(buffer, n);
    const int status = pclose(pipe);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The tenfold program of this build.
inline std::string Tenfold() {
    return std::string(TENFOLD_BINARY_DIR) + "/tenfold";
}
