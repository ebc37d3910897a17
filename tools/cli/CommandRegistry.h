// SPDX-License-Identifier: MIT
#pragma once
// Sub-commands of kalvor-cli. A command file registers itself at start-up:
//   static const bool registered = kalvor::cli::registerCommand({"tm", "usage...", &runTm});
// Output is UTF-8; data text (CP1251) is converted before printing.
#include <QGuiApplication>

#include <functional>
#include <memory>
#include <optional>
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
// A number as text with up to 10 significant digits ("25", "458000", "2712.812744"), for
// JSON and for people alike.
std::string numberText(double value);
// A finite number written in full ("+" allowed in front); none for anything else.
std::optional<double> parseNumber(const std::string& text);
// A QGuiApplication for fonts, on the offscreen platform unless one is chosen; null when one
// exists already.
std::unique_ptr<QGuiApplication> makeGuiApplication();

} // namespace kalvor::cli

#include <filesystem>

namespace kalvor::cli {

// Where the edition that a command reads lies: the folder of kalvor-cli itself (build/bin),
// or the folder named by "--edition DIR".
struct EditionPaths {
    std::filesystem::path program;  // License.txt, Data/
    std::filesystem::path dataSet;  // program/<data-set folder name>
    std::filesystem::path database; // dataSet/Database
};
EditionPaths editionPaths(const std::vector<std::string>& args);

// "kalvor-cli info" prints the edition and then one section per area that registers one.
struct InfoOutput {
    std::string text; // lines for people (UTF-8), each ending with "\n"
    std::string json; // one JSON value, printed as the section's member; empty = left out
};
struct InfoSection {
    int order = 0;   // sections print in this order
    std::string key; // JSON member name
    std::function<void(const EditionPaths& paths, InfoOutput& out)> fill;
};
bool registerInfoSection(InfoSection section);
std::vector<InfoSection> infoSections(); // sorted by order

} // namespace kalvor::cli
