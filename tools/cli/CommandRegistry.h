// SPDX-License-Identifier: MIT
#pragma once
// Sub-commands of kalvor-cli. A command file registers itself at start-up:
//   static const bool registered = kalvor::cli::registerCommand({"tm", "usage...", &runTm});
// Output is UTF-8; data text (CP1251) is converted before printing.
#include <functional>
#include <string>
#include <vector>

namespace kalvor::cli {

struct Command {
    std::string name;
    std::string usage; // one line or more, shown by "kalvor-cli help"
    // Arguments after the command name; returns the process exit code.
    std::function<int(const std::vector<std::string>& args)> run;
};

bool registerCommand(Command command);
const std::vector<Command>& commands();

// Small helpers shared by the commands.
bool hasFlag(const std::vector<std::string>& args, const std::string& flag);
// The value after `option` ("--scale 2"), or the text after "=" ("--scale=2"); empty if absent.
std::string optionValue(const std::vector<std::string>& args, const std::string& option);
// Arguments that are neither options nor option values (options named in `withValue` take one).
std::vector<std::string> positional(const std::vector<std::string>& args,
                                    const std::vector<std::string>& withValue);
// JSON string literal of UTF-8 text.
std::string jsonString(const std::string& utf8);

} // namespace kalvor::cli
