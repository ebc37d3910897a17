// SPDX-License-Identifier: MIT
// kalvor-cli: the headless front door to the directory's libraries.
#include "CommandRegistry.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace kalvor::cli;
    // The arguments without the program name.
    std::vector<std::string> args(argv + 1, argv + argc);
    // A bare call prints usage and exits 2, while an explicit help exits 0.
    if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
        std::printf("Usage: kalvor-cli COMMAND [OPTIONS]\n\nCommands:\n");
        for (const auto& c : commands())
            std::printf("  %s\n", c.usage.c_str());
        return args.empty() ? 2 : 0;
    }
    // The first command whose name matches gets the remaining arguments, and its result is the
    // exit code.
    for (const auto& c : commands()) {
        if (c.name == args[0]) return c.run(std::vector<std::string>(args.begin() + 1, args.end()));
    }
    std::fprintf(stderr, "kalvor-cli: unknown command '%s' (see 'kalvor-cli help')\n",
                 args[0].c_str());
    return 2;
}
