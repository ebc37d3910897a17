// SPDX-License-Identifier: MIT
#include "unisearch/PrepareIndex.h"

#include "unisearch/IndexCache.h"

#include <chrono>
#include <system_error>

namespace kalvor::unisearch {
namespace {

double secondsSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

// The key covers all three data files whether or not a cache is used. The cache is tried unless it
// is disabled or a rebuild is asked for. Any failure other than a missing file records its message
// and falls through to reading the data set. readSeconds covers both the cache attempt and the
// build. A fresh build is written back, and a failed write is only reported. The documents are
// then moved into the index.
Result<PreparedIndex> prepareIndex(const IndexSources& sources, const PrepareOptions& options,
                                   const std::atomic<bool>* cancel) {
    PreparedIndex out;
    const std::string key =
        cacheKey(options.editionVersion, {sources.cityKmap, sources.houses, sources.stations});
    auto t0 = std::chrono::steady_clock::now();
    std::optional<DocumentSet> documents;
    if (!options.cacheFile.empty() && !options.rebuild) {
        auto cached = loadCache(options.cacheFile, key);
        if (cached) {
            documents = std::move(*cached);
            out.fromCache = true;
        } else if (cached.error().code != kCacheMissing) {
            out.cacheProblem = cached.error().message;
        }
    }
    if (!documents) {
        auto built = buildDocuments(sources, cancel);
        // A build failure ends the call with its error, and any cache message gathered so far is
        // dropped.
        if (!built) return built.error();
        documents = std::move(*built);
    }
    out.readSeconds = secondsSince(t0);
    if (!out.fromCache && !options.cacheFile.empty()) {
        if (auto saved = saveCache(options.cacheFile, key, *documents); !saved)
            out.cacheProblem = saved.error().message;
    }
    std::error_code ec;
    if (!options.cacheFile.empty()) {
        // This is the size of whatever file exists now, including one just loaded. Any filesystem
        // error gives 0.
        const auto size = std::filesystem::file_size(options.cacheFile, ec);
        out.cacheBytes = ec ? 0 : size;
    }
    t0 = std::chrono::steady_clock::now();
    out.index = std::make_unique<TUniSearchIndex>(std::move(*documents));
    out.indexSeconds = secondsSince(t0);
    return out;
}

} // namespace kalvor::unisearch
