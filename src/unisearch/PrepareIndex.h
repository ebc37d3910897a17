// SPDX-License-Identifier: MIT
#pragma once
// Makes the index of an edition ready: from the cache file when it was made for this edition
// and these data files, else read from the data set and then written to the cache. Takes a
// second or so on a big edition when it reads the data set: run it on a worker thread.
#include "unisearch/IndexBuilder.h"
#include "unisearch/UniSearchIndex.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

namespace kalvor::unisearch {

struct PrepareOptions {
    std::string editionVersion;      // part of the cache key
    std::filesystem::path cacheFile; // empty: no cache, always read the data set
    bool rebuild = false;            // read the data set even when the cache is current
};

struct PreparedIndex {
    std::unique_ptr<TUniSearchIndex> index;
    bool fromCache = false;
    double readSeconds = 0;        // reading the data set, or the cache
    double indexSeconds = 0;       // building the in-memory index from the documents
    std::uintmax_t cacheBytes = 0; // size of the cache file (0 when none was written)
    std::string cacheProblem;      // why the cache was not used or not written (UTF-8), or empty
};

Result<PreparedIndex> prepareIndex(const IndexSources& sources, const PrepareOptions& options,
                                   const std::atomic<bool>* cancel = nullptr);

} // namespace kalvor::unisearch
