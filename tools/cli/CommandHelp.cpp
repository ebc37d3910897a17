// SPDX-License-Identifier: MIT
// kalvor-cli commands of the help and the articles:
//   chm FILE [--read-all] [--json]        every object of a compiled help file
//   help-contents [--edition DIR] [--json] the help contents and whether each page exists
//   article NAME [--edition DIR] [--json]  where an organisation's article lies
#include "CommandRegistry.h"
#include "online/ArticleFile.h"
#include "online/ChmFile.h"
#include "online/HelpContents.h"
#include "online/HelpFile.h"
#include "platform/Cp1251.h"

#include <iostream>
#include <sstream>

namespace kalvor::cli {
namespace {

// An absent value becomes the JSON literal null; a present one becomes a quoted string.
std::string jsonOrNull(const std::optional<std::string>& text) {
    return text ? jsonString(*text) : "null";
}

// Exit code 1 means only that the file could not be opened. A failed read of a single entry is
// reported but still ends with 0.
int runChm(const std::vector<std::string>& args) {
    const auto files = positional(args, {});
    if (files.size() != 1) {
        std::cerr << "usage: kalvor-cli chm FILE [--read-all] [--json]\n";
        return 2;
    }
    const bool json = hasFlag(args, "--json"), readAll = hasFlag(args, "--read-all");
    auto chm = online::ChmFile::open(files[0]);
    std::ostringstream out;
    // The JSON is opened before the open result is checked, so a file that cannot be opened still
    // gives a complete document with no entries and an error.
    if (json) out << "{\"file\":" << jsonString(files[0]) << ",\"entries\":[";
    bool first = true;
    if (chm) {
        for (const auto& e : chm->entries()) {
            std::optional<std::string> error;
            std::size_t read = 0;
            // With --read-all every entry is read in full, and either its byte count or its error
            // is reported. Without it only the sizes from the directory are shown.
            if (readAll) {
                auto bytes = chm->read(e.path);
                if (bytes)
                    read = bytes->size();
                else
                    error = bytes.error().message;
            }
            if (json) {
                out << (first ? "" : ",") << "{\"path\":" << jsonString(e.path)
                    << ",\"size\":" << e.size;
                if (readAll)
                    out << (error ? ",\"error\":" + jsonString(*error)
                                  : ",\"read\":" + std::to_string(read));
                out << "}";
            } else {
                out << e.size << "\t" << e.path;
                if (readAll)
                    out << "\t" << (error ? "error: " + *error : "read " + std::to_string(read));
                out << "\n";
            }
            first = false;
        }
    }
    std::optional<std::string> error;
    if (!chm) error = chm.error().message;
    // In text mode the error goes to stderr and the (empty) listing to stdout. In JSON mode the
    // error sits inside the document.
    if (json)
        out << "],\"error\":" << jsonOrNull(error) << "}\n";
    else if (error)
        std::cerr << *error << "\n";
    std::cout << out.str();
    return chm ? 0 : 1;
}

// The exit code depends only on whether the contents file could be read. A missing help file or
// missing pages are reported but do not fail the command.
int runHelpContents(const std::vector<std::string>& args) {
    const auto paths = editionPaths(args);
    const bool json = hasFlag(args, "--json");
    auto contents =
        online::HelpContents::read(paths.program / "Data" / std::string(online::kHelpContentsFile));
    auto helpFile = online::findHelpFile(paths.program);
    std::optional<online::ChmFile> chm;
    // A help file that is found but cannot be opened leaves chm empty, so every page reports as
    // not found while helpFile still shows its path.
    if (helpFile)
        if (auto opened = online::ChmFile::open(*helpFile)) chm.emplace(std::move(opened).value());
    std::ostringstream out;
    if (json)
        out << "{\"helpFile\":"
            << jsonOrNull(helpFile ? std::optional(helpFile->string()) : std::nullopt)
            << ",\"nodes\":[";
    const auto& nodes = contents.nodes();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const auto& n = nodes[i];
        // Captions and pages are stored in CP1251 and converted to UTF-8 for lookup and output.
        const std::string page = cp1251::toUtf8(n.page);
        const bool found = chm && chm->resolve(page);
        if (json) {
            out << (i ? "," : "") << "{\"caption\":" << jsonString(cp1251::toUtf8(n.caption))
                << ",\"page\":" << jsonString(page) << ",\"depth\":" << n.depth
                << ",\"leaf\":" << (n.leaf ? "true" : "false")
                << ",\"found\":" << (found ? "true" : "false") << "}";
        } else {
            // Two spaces of indent are added per level, so depth 2 gives four spaces. Nodes that
            // are not leaves are marked as chapters.
            out << std::string(static_cast<std::size_t>(n.depth) * 2, ' ')
                << cp1251::toUtf8(n.caption) << "  " << page << (n.leaf ? "" : "  [chapter]")
                << (found ? "" : "  [missing]") << "\n";
        }
    }
    const auto& error = contents.error();
    if (json)
        out << "],\"error\":" << jsonOrNull(error ? std::optional(error->message) : std::nullopt)
            << "}\n";
    else if (error)
        std::cerr << error->message << "\n";
    // Text mode alone gets this note; JSON shows the same fact as a null helpFile.
    if (!json && !helpFile)
        std::cerr << "no " << online::kHelpFileName << " in " << paths.program << "\n";
    std::cout << out.str();
    return error ? 1 : 0;
}

// The name is converted from UTF-8 to CP1251 to find the article file in the data-set folder. That
// file must then open as a compiled help file, and its start page must be readable. The first step
// that fails supplies the error, and on success the path is printed.
int runArticle(const std::vector<std::string>& args) {
    const auto names = positional(args, {"--edition"});
    if (names.size() != 1) {
        std::cerr << "usage: kalvor-cli article NAME [--edition DIR] [--json]\n";
        return 2;
    }
    const auto paths = editionPaths(args);
    auto file = online::articleFile(paths.dataSet, cp1251::fromUtf8(names[0]));
    std::optional<std::string> error;
    if (!file) {
        error = file.error().message;
    } else if (auto chm = online::ChmFile::open(*file); !chm) {
        error = chm.error().message;
    } else if (auto start = chm->read(online::kArticleStartPage); !start) {
        error = start.error().message;
    }
    // The file field keeps the path even when opening or reading it failed later.
    if (hasFlag(args, "--json")) {
        std::cout << "{\"name\":" << jsonString(names[0])
                  << ",\"file\":" << jsonOrNull(file ? std::optional(file->string()) : std::nullopt)
                  << ",\"ok\":" << (error ? "false" : "true") << ",\"error\":" << jsonOrNull(error)
                  << "}\n";
    } else if (error) {
        std::cerr << *error << "\n";
    } else {
        std::cout << file->string() << "\n";
    }
    return error ? 1 : 0;
}

// The && chain registers the commands in order, and short-circuit evaluation skips the rest if one
// registration returns false.
const bool registered =
    registerCommand({"chm", "chm FILE [--read-all] [--json]", &runChm}) &&
    registerCommand(
        {"help-contents", "help-contents [--edition DIR] [--json]", &runHelpContents}) &&
    registerCommand({"article", "article NAME [--edition DIR] [--json]", &runArticle});

} // namespace
} // namespace kalvor::cli
