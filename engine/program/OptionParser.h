#pragma once
// Reads the program's command line into ProgramOptions. Errors name the option and the value at fault.
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/program/ProgramOptions.h"

namespace engine {

struct ProgramHooks;

class UsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct ParsedCommandLine {
    ProgramOptions options;
    bool help = false;
};

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args, const ProgramHooks& hooks);
std::string HelpText(const ProgramHooks& hooks);

}  // namespace engine
