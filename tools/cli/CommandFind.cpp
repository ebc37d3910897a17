// SPDX-License-Identifier: MIT
// kalvor-cli find: the universal search box without the window, printing the grouped hits.
// The index comes from the cache in the settings folder when that folder exists (it is
// written there when missing or stale), else it is read from the data set for this run.
#include "CommandRegistry.h"
#include "app/EditionInfo.h"
#include "platform/Cp1251.h"
#include "platform/FileLookup.h"
#include "platform/UserFolders.h"
#include "unisearch/IndexCache.h"
#include "unisearch/PrepareIndex.h"

#include <cstdio>
#include <cstdlib>

namespace kalvor::cli {
namespace {

using namespace kalvor::unisearch;

// Returns an empty path when the settings folder does not exist, and that empty cacheFile is how
// the index is read from the data set for this run only; --settings overrides the per-user data
// folder named after the edition's data set.
std::filesystem::path cacheFileOf(const std::vector<std::string>& args) {
    std::filesystem::path folder = optionValue(args, "--settings");
    if (folder.empty())
        folder = xdgDataHome() / "Kalvor" / std::string(editionInfo().dataSetFolderName);
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return {};
    return folder / std::string(kCacheFileName);
}

std::string u8(const std::string& cp) {
    return cp1251::toUtf8(cp);
}

// Builds the whole JSON object in one string and prints it once; "detail" is written only for hits
// that have one, and "layout" only when the query was read in the other keyboard layout.
void printJson(const SearchResult& r) {
    std::string out = "{\"groups\": [";
    for (std::size_t g = 0; g < r.groups.size(); ++g) {
        const auto& group = r.groups[g];
        out += (g ? ", " : "") + std::string("{\"kind\": ") +
               jsonString(std::string(kindName(group.kind))) +
               ", \"total\": " + std::to_string(group.total) + ", \"hits\": [";
        for (std::size_t i = 0; i < group.hits.size(); ++i) {
            const auto& h = group.hits[i];
            out += (i ? ", " : "") + std::string("{\"id\": ") + std::to_string(h.id) +
                   ", \"text\": " + jsonString(u8(h.text)) +
                   ", \"field\": " + jsonString(std::string(fieldName(h.field))) +
                   ", \"match\": " + jsonString(std::string(matchName(h.match))) +
                   (h.detail.empty() ? "" : ", \"detail\": " + jsonString(u8(h.detail))) + "}";
        }
        out += "]}";
    }
    out += "]";
    if (!r.layoutReading.empty()) out += ", \"layout\": " + jsonString(u8(r.layoutReading));
    // The closing brace is added by the format, since "layout" may still follow the groups array.
    std::printf("%s}\n", out.c_str());
}

// Prints the layout reading first, then each group as "kind (total)" followed by its hits,
// indented, with the match and field names padded to columns.
void printText(const SearchResult& r) {
    if (!r.layoutReading.empty())
        std::printf("read in the other layout: %s\n", u8(r.layoutReading).c_str());
    for (const auto& group : r.groups) {
        std::printf("%s (%d)\n", std::string(kindName(group.kind)).c_str(), group.total);
        for (const auto& h : group.hits)
            std::printf("  %-6s %-8s %8lld  %s%s\n", std::string(matchName(h.match)).c_str(),
                        std::string(fieldName(h.field)).c_str(), static_cast<long long>(h.id),
                        u8(h.text).c_str(),
                        h.detail.empty() ? "" : ("  [" + u8(h.detail) + "]").c_str());
    }
}

// Reads the options, prepares the index (from cache or data set), optionally reports how it was
// built, then runs one search over the joined query words and prints the groups as JSON or text.
int runFind(const std::vector<std::string>& args) {
    const auto paths = editionPaths(args);
    const auto resolve = [](const std::filesystem::path& folder, std::string_view name) {
        return resolveNoCase(folder, name);
    };
    PrepareOptions options;
    options.editionVersion = std::string(editionInfo().version);
    options.cacheFile = cacheFileOf(args);
    options.rebuild = hasFlag(args, "--build-index");
    // Every word that is not one of these options or their values is a query word; several words
    // are joined with single spaces below.
    const auto query = positional(args, {"--edition", "--settings", "--limit"});
    // A bare --build-index is allowed without a query: it only rebuilds and reports.
    if (query.empty() && !options.rebuild) {
        std::fprintf(stderr, "kalvor-cli find: give a query (see kalvor-cli help)\n");
        return 2;
    }
    int limit = 10;
    if (auto text = optionValue(args, "--limit"); !text.empty()) {
        char* end = nullptr;
        // The end pointer rejects trailing characters, so "5x" is refused; the limit < 1 test
        // refuses 0 and negative numbers, and the option is only read when non-empty.
        limit = static_cast<int>(std::strtol(text.c_str(), &end, 10));
        if (!end || *end || limit < 1) {
            std::fprintf(stderr, "kalvor-cli find: --limit needs a number of 1 or more\n");
            return 2;
        }
    }
    auto prepared = prepareIndex(indexSources(paths.dataSet, paths.database, resolve), options);
    if (!prepared) {
        std::fprintf(stderr, "kalvor-cli find: %s\n", prepared.error().message.c_str());
        // Failing to prepare the index is exit code 1, kept apart from the usage errors that
        // return 2.
        return 1;
    }
    // A cache problem is only a warning: the index was still prepared and the search goes on.
    if (!prepared->cacheProblem.empty())
        std::fprintf(stderr, "kalvor-cli find: %s\n", prepared->cacheProblem.c_str());
    // After a rebuild the counts, timings, memory size and cache size are printed; "none" stands
    // for the cache path when there is no settings folder.
    if (options.rebuild) {
        const auto& index = *prepared->index;
        std::printf("documents: %zu\nwords: %zu\nread: %.3f s\nindex: %.3f s\nmemory: %zu "
                    "bytes\ncache: %s (%ju bytes)\n",
                    index.documents().documents.size(), index.vocabularySize(),
                    prepared->readSeconds, prepared->indexSeconds, index.memoryBytes(),
                    options.cacheFile.empty() ? "none" : options.cacheFile.c_str(),
                    prepared->cacheBytes);
        // With --build-index and no query the command ends after the report.
        if (query.empty()) return 0;
    }
    std::string text;
    for (const auto& q : query)
        text += (text.empty() ? "" : " ") + q;
    // The query is converted to CP1251 for the index, whose hit texts are converted back to UTF-8
    // when printed.
    const auto result = prepared->index->search(cp1251::fromUtf8(text), limit);
    if (hasFlag(args, "--json"))
        printJson(result);
    else
        printText(result);
    return 0;
}

const bool registered = registerCommand(
    {"find",
     "find [--edition DIR] [--settings DIR] \"QUERY\" [--limit N] [--json] | --build-index\n"
     "      the universal search: organisations, rubrics, streets, houses, stops and phones\n"
     "      grouped, at most N (10) a group; --build-index reads the data set anew into the\n"
     "      index cache of the settings folder and reports the time and size",
     &runFind});

} // namespace
} // namespace kalvor::cli
