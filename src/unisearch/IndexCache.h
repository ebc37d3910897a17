// SPDX-License-Identifier: MIT
#pragma once
// The index cache: an edition's documents (DocumentSet.h) in one file of the settings folder,
// so that the data set is read once per edition and never written. The file carries a key
// made of the edition's version and the sizes and times of the data files it was read from;
// a cache with another key is stale and is built anew. Layout: docs/unisearch-cache.md.
#include "platform/Result.h"
#include "unisearch/DocumentSet.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kalvor::unisearch {

inline constexpr std::string_view kCacheFileName = "unisearch.cache";

enum CacheError {
    kCacheMissing = 2611, // no file, or it cannot be read
    kCacheStale = 2612,   // made for another edition or other data files
    kCacheDamaged = 2613, // not a cache file, cut short, or its checksum fails
    kCacheNotWritten = 2614,
};

// "<version>|<file name>:<size>:<modification time>|..." for the files given (a missing file
// counts with size and time -1).
std::string cacheKey(std::string_view editionVersion,
                     const std::vector<std::filesystem::path>& dataFiles);

// Replaces the file as a whole (a temporary file renamed over it).
Status saveCache(const std::filesystem::path& file, const std::string& key,
                 const DocumentSet& documents);
Result<DocumentSet> loadCache(const std::filesystem::path& file, const std::string& key);
// The file's bytes, already read; `file` only names it in messages.
Result<DocumentSet> decodeCache(std::string_view bytes, const std::string& key,
                                const std::filesystem::path& file);

} // namespace kalvor::unisearch
