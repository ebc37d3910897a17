// SPDX-License-Identifier: MIT
#include "CommandRegistry.h"

#include <QGuiApplication>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace kalvor::cli {
namespace {
// A function-local static, so commands registering from other files' static initialisers find the
// list already constructed, whatever order those files initialise in.
std::vector<Command>& registry() {
    static std::vector<Command> list;
    return list;
}
} // namespace

bool registerCommand(Command command) {
    registry().push_back(std::move(command));
    return true;
}

// Sorts the shared list by name in place on every call, so registration order never shows. The
// returned reference is to that same list.
const std::vector<Command>& commands() {
    auto& list = registry();
    std::sort(list.begin(), list.end(),
              [](const Command& a, const Command& b) { return a.name < b.name; });
    return list;
}

bool hasFlag(const std::vector<std::string>& args, const std::string& flag) {
    return std::find(args.begin(), args.end(), flag) != args.end();
}

// The first matching argument wins in either form: {"--scale", "2"} and {"--scale=2"} both give
// "2". A bare option as the last argument has no value, and the search goes on to later arguments.
std::string optionValue(const std::vector<std::string>& args, const std::string& option) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == option && i + 1 < args.size()) return args[i + 1];
        if (args[i].rfind(option + "=", 0) == 0) return args[i].substr(option.size() + 1);
    }
    return {};
}

// Anything starting with "--" is skipped, and an option listed in withValue also swallows the next
// argument unless written with "=". With withValue {"--speed"}, {"a", "--speed", "3", "--json",
// "b"} gives {"a", "b"}. A single-dash argument counts as positional.
std::vector<std::string> positional(const std::vector<std::string>& args,
                                    const std::vector<std::string>& withValue) {
    std::vector<std::string> out;
    for (size_t i = 0; i < args.size(); ++i) {
        const auto& a = args[i];
        if (a.rfind("--", 0) == 0) {
            if (a.find('=') == std::string::npos &&
                std::find(withValue.begin(), withValue.end(), a) != withValue.end())
                ++i;
            continue;
        }
        out.push_back(a);
    }
    return out;
}

std::string numberText(double value) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", value);
    return buf;
}

// Only the quote, the backslash and control bytes are escaped. Bytes of 0x80 and above are copied
// unchanged, so valid UTF-8 stays valid.
std::string jsonString(const std::string& utf8) {
    std::string out = "\"";
    for (unsigned char c : utf8) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out.push_back(static_cast<char>(c));
            }
        }
    }
    return out + "\"";
}

// One leading "+" is skipped because from_chars does not accept it, and the whole text must be
// consumed. So "+2.5" gives 2.5, while "2.5km", "" or "inf" give nothing.
std::optional<double> parseNumber(const std::string& text) {
    double value = 0;
    const char* begin = text.data() + (!text.empty() && text.front() == '+' ? 1 : 0);
    const auto r = std::from_chars(begin, text.data() + text.size(), value);
    if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Returns null when an application already exists, so the caller keeps using that one and the
// pointer only ever owns an application made here.
std::unique_ptr<QGuiApplication> makeGuiApplication() {
    if (QGuiApplication::instance() != nullptr) return nullptr;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps references to argc and argv, so they are static to outlive the
    // returned object.
    static int argc = 1;
    static char name[] = "kalvor-cli";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace kalvor::cli

#include "app/EditionInfo.h"

#include <unistd.h>

namespace kalvor::cli {
namespace {
std::vector<InfoSection>& sections() {
    static std::vector<InfoSection> list;
    return list;
}

// Resolves /proc/self/exe, a Linux path. If that fails, the current working directory stands in
// for the program folder.
std::filesystem::path executableFolder() {
    std::error_code ec;
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : self.parent_path();
}
} // namespace

// --edition replaces only the program folder; the data-set and database folders are always derived
// below whichever folder is chosen.
EditionPaths editionPaths(const std::vector<std::string>& args) {
    EditionPaths p;
    auto given = optionValue(args, "--edition");
    p.program = given.empty() ? executableFolder() : std::filesystem::path(given);
    p.dataSet = p.program / std::string(editionInfo().dataSetFolderName);
    p.database = p.dataSet / "Database";
    return p;
}

bool registerInfoSection(InfoSection section) {
    sections().push_back(std::move(section));
    return true;
}

// Returns a sorted copy and leaves the registered list untouched. stable_sort keeps sections of
// equal order in registration order.
std::vector<InfoSection> infoSections() {
    auto list = sections();
    std::stable_sort(list.begin(), list.end(),
                     [](const InfoSection& a, const InfoSection& b) { return a.order < b.order; });
    return list;
}

} // namespace kalvor::cli
