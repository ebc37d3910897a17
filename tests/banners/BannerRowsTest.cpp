// SPDX-License-Identifier: MIT
// The banner rows of the three places from a directory written for each test.
#include "banners/BannerRows.h"

#include "banners/BannerPng.h"
#include "support/TempDir.h"
#include "support/directory/DirectoryFixture.h"

#include <QBuffer>
#include <gtest/gtest.h>

#include <set>

namespace kalvor::banners {
namespace {

std::string pngOf(int width) {
    QImage image(width, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// A directory whose Banners rows are `rows` (type, contact; the picture `contact` pixels wide,
// a broken one for contact 0).
struct Directory {
    // Fills a copy of the five-organisation directory with only the given banner rows. A good
    // picture is stored as two bytes followed by the PNG, and the tests expect it to decode at the
    // contact's width. Contact 0 gets bytes that only begin like a PNG.
    explicit Directory(std::vector<std::pair<int, int>> rows) {
        auto data = kalvor::test::fiveOrganisations();
        data.banners.clear();
        // Positions count down from 100, so rows given later sort earlier. For example, rows
        // {2,3},{2,1},{3,5},{2,2} get positions 100, 99, 98 and 97.
        int pos = 100;
        for (auto [type, contact] : rows)
            data.banners.push_back(
                {type, pos--, contact > 0 ? "xx" + pngOf(contact) : "\x89PNG broken", contact});
        // A fatal assertion cannot be used in a constructor, so a failed open is recorded and the
        // test goes on.
        EXPECT_TRUE(db.open(kalvor::test::writeCityKmap(dir.path(), data), {}));
    }
    // dir is declared before db, so db is destroyed first, while the directory still exists.
    kalvor::test::TempDir dir;
    directory::TDataBase db;
};

// Keeps the loader's row order, which the ordering tests compare.
std::vector<std::int64_t> contacts(const TBannerLoad& load) {
    std::vector<std::int64_t> out;
    for (const auto& r : load.Rows)
        out.push_back(r.ContactId);
    return out;
}

TEST(BannerRows, EachPlaceTakesItsRowsInPositionOrder) {
    Directory d({{2, 3}, {2, 1}, {3, 5}, {2, 2}});
    TBannerLoader loader(d.db);
    auto top = loader.Top();
    ASSERT_TRUE(top);
    // Positions were given counting down: the last row written comes first.
    EXPECT_EQ(contacts(*top), (std::vector<std::int64_t>{2, 1, 3}));
    EXPECT_EQ(top->Rows[0].Picture.width(), 2);
    EXPECT_TRUE(top->Messages.empty());
    // With one type-3 row, any shuffle yields that single row.
    auto block = loader.Block(seededRandom(1)); // one row: one item
    ASSERT_TRUE(block);
    EXPECT_EQ(contacts(*block), (std::vector<std::int64_t>{5}));
    EXPECT_EQ(TBannerLoader::Statement(btBlock),
              "SELECT * FROM Banners WHERE BannerType = 3 ORDER BY BannerPos");
}

TEST(BannerRows, MissingRowsGiveTheirMessages) {
    struct Row {
        std::vector<std::pair<int, int>> rows;
        const char* splash;
        const char* top;
        const char* block;
    } rows[] = {
        {{}, kNoSplashRows, kNoTopRows, kNoBlockRows},
        {{{1, 1}, {1, 2}, {1, 3}, {2, 1}}, kNoSplashRows, nullptr, kNoBlockRows},
    };
    for (const Row& row : rows) {
        Directory d(row.rows);
        TBannerLoader loader(d.db);
        // A null pointer in the table stands for "no message" and is compared as the empty string.
        const auto first = [](const Result<TBannerLoad>& l) -> std::string {
            return l->Messages.empty() ? "" : l->Messages[0];
        };
        auto splash = loader.Splash(seededRandom(1));
        EXPECT_TRUE(splash->Rows.empty());
        EXPECT_EQ(first(splash), row.splash);
        EXPECT_EQ(first(loader.Top()), row.top ? row.top : "");
        EXPECT_EQ(first(loader.Block(seededRandom(1))), row.block ? row.block : "");
    }
}

TEST(BannerRows, FourSplashZonesShowTheFirstFourRowsEachOnce) {
    Directory d({{1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}});
    TBannerLoader loader(d.db);
    std::set<std::vector<std::int64_t>> arrangements;
    // Each seed must pick the same four lowest-positioned rows. More than five distinct orders
    // over 50 seeds show that the seed drives their arrangement.
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        auto splash = loader.Splash(seededRandom(seed));
        ASSERT_TRUE(splash);
        auto zones = contacts(*splash);
        arrangements.insert(zones);
        std::sort(zones.begin(), zones.end());
        // Positions count down, so the first four rows are contacts 5, 4, 3, 2.
        EXPECT_EQ(zones, (std::vector<std::int64_t>{2, 3, 4, 5}));
    }
    EXPECT_GT(arrangements.size(), 5u);
}

TEST(BannerRows, TheBlockIsAShuffleOfEveryRow) {
    Directory d({{3, 1}, {3, 2}, {3, 3}, {3, 4}, {3, 5}, {3, 6}});
    TBannerLoader loader(d.db);
    // Two sources with the same seed give the same order, so the shuffle depends only on the
    // random source.
    auto a = loader.Block(seededRandom(3)), b = loader.Block(seededRandom(3));
    EXPECT_EQ(contacts(*a), contacts(*b)); // the same source, the same order
    auto sorted = contacts(*a);
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6}));
}

TEST(BannerRows, UndecodablePicturesAreReportedOncePerLoad) {
    // Positions 100, 99 and 98 sort as contact 0 (98), 1 (99) and 0 (100). Two broken pictures
    // still yield a single message in Messages.
    Directory d({{2, 0}, {2, 1}, {2, 0}});
    TBannerLoader loader(d.db);
    auto top = loader.Top();
    ASSERT_TRUE(top);
    ASSERT_EQ(top->Rows.size(), 3u);
    EXPECT_TRUE(top->Rows[0].Picture.isNull());
    EXPECT_FALSE(top->Rows[0].Error.empty());
    EXPECT_FALSE(top->Rows[1].Picture.isNull());
    EXPECT_EQ(top->Messages, (std::vector<std::string>{kBadBannerMessage}));
}

TEST(BannerRows, ADirectoryWithoutTheTableIsAnError) {
    kalvor::test::TempDir dir;
    auto data = kalvor::test::fiveOrganisations();
    const auto file = kalvor::test::writeCityKmap(dir.path(), data);
    {
        auto c = directory::SqliteConnection::open(file, directory::OpenMode::Existing);
        ASSERT_TRUE(c);
        ASSERT_TRUE(c->execute("DROP TABLE Banners"));
    }
    directory::TDataBase db;
    ASSERT_TRUE(db.open(file, {}));
    EXPECT_FALSE(TBannerLoader(db).Top());
}

} // namespace
} // namespace kalvor::banners
