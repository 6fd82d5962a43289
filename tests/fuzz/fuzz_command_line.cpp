// The command line: arguments separated by zero bytes, parsed as the program parses its own.
#include <string>
#include <vector>

#include "FuzzContent.h"
#include "engine/program/OptionParser.h"
#include "engine/program/Program.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            args.emplace_back();
        else
            args.back() += static_cast<char>(data[i]);
    }
    engine::ProgramHooks hooks;
    hooks.extraOptionsWithValue = {"--units"};
    fuzz::Expecting([&] { engine::ParseCommandLine(args, hooks); });
    return 0;
}
