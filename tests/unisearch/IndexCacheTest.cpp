// SPDX-License-Identifier: MIT
// The index cache of the settings folder: written once, read back the same, and built anew
// when it is stale or damaged.
#include "unisearch/IndexCache.h"
#include "platform/Cp1251.h"
#include "support/TempDir.h"
#include "support/directory/DirectoryFixture.h"
#include "support/unisearch/UniSearchFixture.h"
#include "unisearch/PrepareIndex.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using namespace kalvor::unisearch;
using kalvor::test::cp;

// Truncates and replaces the whole file with `bytes`.
void overwrite(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class IndexCache : public ::testing::Test {
protected:
    // Each test gets a fresh temporary folder, so the cache file never exists when a test starts.
    void SetUp() override {
        sources_ = kalvor::test::writeUniSearchEdition(dir_ / "edition");
        options_.editionVersion = "1.0";
        options_.cacheFile = dir_ / std::string(kCacheFileName);
    }
    kalvor::test::TempDir dir_;
    IndexSources sources_;
    PrepareOptions options_;
};

// The first call builds and writes the cache; the second must load it. The two indexes are
// compared document by document and by the group totals of searches, including a phone number and
// a word typed in the other layout.
TEST_F(IndexCache, IsWrittenOnceAndReadBackWithTheSameHits) {
    auto first = prepareIndex(sources_, options_);
    ASSERT_TRUE(first) << first.error().message;
    EXPECT_FALSE(first->fromCache);
    EXPECT_GT(first->cacheBytes, 0u);
    auto second = prepareIndex(sources_, options_);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->fromCache);
    EXPECT_EQ(second->cacheProblem, "");
    const auto& a = first->index->documents();
    const auto& b = second->index->documents();
    ASSERT_EQ(a.documents.size(), b.documents.size());
    for (std::size_t i = 0; i < a.documents.size(); ++i) {
        EXPECT_EQ(a.strings.at(a.documents[i].words), b.strings.at(b.documents[i].words));
        EXPECT_EQ(a.documents[i].id, b.documents[i].id);
        EXPECT_EQ(a.documents[i].kind, b.documents[i].kind);
    }
    for (const char* q : {"кафе", "ленина 12а", "223344", "ktybyf"}) {
        const auto x = first->index->search(cp(q), 10), y = second->index->search(cp(q), 10);
        ASSERT_EQ(x.groups.size(), y.groups.size()) << q;
        for (std::size_t g = 0; g < x.groups.size(); ++g)
            EXPECT_EQ(x.groups[g].total, y.groups[g].total) << q;
    }
}

// The edition version and the data files both decide whether the cache is reused. Appending to
// Stations.kdb changes its size, and the new stop must be found, which only a rebuild from the
// files can give.
TEST_F(IndexCache, IsBuiltAnewForAnotherEditionOrChangedDataFiles) {
    ASSERT_TRUE(prepareIndex(sources_, options_));
    options_.editionVersion = "1.1";
    auto other = prepareIndex(sources_, options_);
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->fromCache);
    // A stop more in Stations.kdb: its size and time change.
    std::ofstream(sources_.stations, std::ios::app) << cp("Новая остановка") << "\r\n";
    auto changed = prepareIndex(sources_, options_);
    ASSERT_TRUE(changed);
    EXPECT_FALSE(changed->fromCache);
    EXPECT_FALSE(changed->index->search(cp("новая остановка"), 10).empty());
}

// Each byte of a valid cache is XORed with a fixed nonzero mask, which always changes it, and
// decoding must fail at every position.
TEST_F(IndexCache, EveryDamageIsNoticedAndTheIndexIsBuiltAnew) {
    auto built = buildDocuments(sources_);
    ASSERT_TRUE(built);
    const std::string key = "k";
    ASSERT_TRUE(saveCache(options_.cacheFile, key, *built));
    const std::string good = kalvor::test::readFile(options_.cacheFile);
    // Every byte flipped in turn (the checksum, the key or the structure notices it).
    for (std::size_t i = 0; i < good.size(); ++i) {
        std::string bad = good;
        bad[i] = static_cast<char>(bad[i] ^ 0x5A);
        ASSERT_FALSE(decodeCache(bad, key, options_.cacheFile)) << "byte " << i;
    }
    // Truncations and an empty, bare or short header must read as damaged. The eight-byte header
    // is expected to report stale instead.
    const std::pair<std::string, int> damages[] = {
        {good.substr(0, good.size() - 1), kCacheDamaged},
        {good.substr(0, 20), kCacheDamaged},
        {"", kCacheDamaged},
        {"KUSI", kCacheDamaged},
        {std::string("KUSI\x02\0\0\0", 8), kCacheStale},
    };
    for (const auto& [bytes, code] : damages) {
        auto loaded = decodeCache(bytes, key, options_.cacheFile);
        ASSERT_FALSE(loaded) << bytes.size();
        EXPECT_EQ(loaded.error().code, code) << bytes.size();
    }
    // A file that does not exist reports kCacheMissing, which is told apart from damage.
    EXPECT_EQ(loadCache(dir_ / "none", key).error().code, kCacheMissing);
    // prepareIndex reads the data set instead, says why, and mends the cache.
    overwrite(options_.cacheFile, good.substr(0, good.size() / 2));
    auto prepared = prepareIndex(sources_, options_);
    ASSERT_TRUE(prepared);
    EXPECT_FALSE(prepared->fromCache);
    EXPECT_NE(prepared->cacheProblem, "");
    EXPECT_TRUE(prepareIndex(sources_, options_)->fromCache);
}

// The parent folder does not exist, so the cache cannot be written. prepareIndex still returns a
// searchable index and reports the problem instead of failing.
TEST_F(IndexCache, AFolderThatCannotBeWrittenLeavesTheIndexUsable) {
    options_.cacheFile = dir_ / "missing-folder" / "unisearch.cache";
    auto prepared = prepareIndex(sources_, options_);
    ASSERT_TRUE(prepared);
    EXPECT_NE(prepared->cacheProblem, "");
    EXPECT_FALSE(prepared->index->search(cp("кафе"), 10).empty());
}

} // namespace
