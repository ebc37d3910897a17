// SPDX-License-Identifier: MIT
#pragma once
// Reads the searchable documents of an edition from its data set: organisations (name,
// e-mail, site), rubrics (name, key words) and phones (digits, with organisation and owner)
// from the directory database; streets and houses from Houses.kdb (and the directory's street
// table); stops from Stations.kdb. The data set is only read. Safe to run on a worker thread:
// it opens its own connection and shares nothing with the caller.
#include "gazetteer/Gazetteer.h"
#include "platform/Result.h"
#include "unisearch/DocumentSet.h"

#include <atomic>
#include <filesystem>

namespace kalvor::unisearch {

struct IndexSources {
    std::filesystem::path cityKmap; // the directory database
    std::filesystem::path houses;   // Houses.kdb; streets and their houses
    std::filesystem::path stations; // Stations.kdb; stop names
};

// The files of an installed edition: City.kmap in the data-set folder, the side files in its
// database folder. `resolve` as for gazetteerPaths (kalvor::resolveNoCase finds installed
// names in another letter case).
IndexSources indexSources(const std::filesystem::path& dataSet,
                          const std::filesystem::path& database,
                          const gazetteer::ResolveFile& resolve = {});

inline constexpr int kBuildCancelled = 2601;

// Fails when the directory cannot be read, or with kBuildCancelled once `cancel` is set. A
// missing or damaged side file only leaves its streets, houses or stops out.
Result<DocumentSet> buildDocuments(const IndexSources& sources,
                                   const std::atomic<bool>* cancel = nullptr);

} // namespace kalvor::unisearch
