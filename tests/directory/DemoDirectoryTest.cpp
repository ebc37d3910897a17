// SPDX-License-Identifier: MIT
// The generator's demo directory, composed on a hand-made city of three streets.
#include "directory/DemoDirectory.h"
#include "directory/DataBase.h"
#include "directory/OrgSearch.h"
#include "platform/Cp1251.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <png.h>

#include <map>
#include <set>

using namespace kalvor::edition;
using kalvor::cp1251::fromUtf8;

namespace {

// Builds a Tiny-preset city with seed 7: three streets coded 0, 1 and 2 in list order, each with
// an upper-case dictionary name, and ten buildings spread over those streets.
City smallCity() {
    City c;
    c.preset = Preset::Tiny;
    c.seed = 7;
    for (const char* name : {"Садовая ул.", "Гагарина пр-т", "2-й Лесной пер."}) {
        Street s;
        s.name = fromUtf8(name);
        s.dictName = kalvor::cp1251::toUpper(s.name);
        s.code = static_cast<std::int16_t>(c.streets.size());
        c.streets.push_back(s);
    }
    const char* houses[] = {"1", "3а", "5/1", "7 к2", "9"};
    for (int i = 0; i < 10; ++i) {
        Building b;
        // Street cycles by i % 3 and house text by i % 5; for example i = 7 gives street 1 and
        // house "5/1".
        b.address = {i % 3, fromUtf8(houses[i % 5])};
        // Buildings 0, 4 and 8 get a second address, house "12" on streets 1, 2 and 0; the other
        // buildings leave `second` as it is, and the first test takes a negative street there as
        // no second address.
        if (i % 4 == 0) b.second = {(i + 1) % 3, "12"};
        c.buildings.push_back(b);
    }
    return c;
}

// Width and height of a PNG, decoded with libpng; {0, 0} when it does not decode.
std::pair<int, int> decodePng(const std::string& bytes) {
    // The simplified libpng API needs a zeroed `png_image` with its version set before reading
    // begins.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {0, 0};
    // Asking for RGB output makes `PNG_IMAGE_SIZE` size the buffer for a full decode, so pixel
    // data is checked as well as the header.
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    // A stride of 0 lets libpng work out the row length; no background and no colormap are given.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return {0, 0};
    return {static_cast<int>(image.width), static_cast<int>(image.height)};
}

// The PNG inside a banner value: from the signature to the end of the IEND chunk.
std::string cutPng(const std::string& blob) {
    // Takes the first signature and the first IEND. The + 8 keeps the four bytes "IEND" and the
    // four-byte CRC after them. If either is missing, the result is empty and `decodePng` then
    // returns {0, 0}.
    auto from = blob.find("\x89PNG");
    auto end = blob.find("IEND\xae\x42\x60\x82");
    if (from == std::string::npos || end == std::string::npos) return {};
    return blob.substr(from, end + 8 - from);
}

TEST(DemoDirectory, AddressesAreCodedAddressesOfTheCitysBuildings) {
    City city = smallCity();
    auto d = composeDemoDirectory(city);
    // The composed directory has 60 organisations for this city and keeps its three streets in
    // city order with their names.
    ASSERT_EQ(d.organisations.size(), 60u);
    ASSERT_EQ(d.streets.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(d.streets[i].name, city.streets[i].name);
    // Directory street ids are the city street index plus one. Each pair is matched together with
    // its house text, second addresses included.
    std::set<std::pair<std::int64_t, std::string>> coded;
    for (const auto& b : city.buildings) {
        coded.insert({b.address.street + 1, b.address.house});
        if (b.second.street >= 0) coded.insert({b.second.street + 1, b.second.house});
    }
    std::map<std::int64_t, int> perOrganisation;
    for (const auto& a : d.addresses) {
        EXPECT_TRUE(coded.count({a.streetId, a.house})) << a.streetId << " " << a.house;
        ++perOrganisation[a.contactId];
    }
    // Every organisation has at least one address, and the last check needs at least one
    // organisation with several.
    EXPECT_EQ(perOrganisation.size(), d.organisations.size());
    int several = 0;
    for (const auto& [id, n] : perOrganisation)
        several += n > 1;
    EXPECT_GT(several, 0);
}

// Rubric names must be unique, each with keywords and a group, at least 240 of them. The rubric
// list given on its own has the same ids and names in the same order.
TEST(DemoDirectory, RubricsPhonesAndBanners) {
    auto d = composeDemoDirectory(smallCity());
    std::set<std::string> names;
    for (const auto& r : d.rubrics) {
        names.insert(r.name);
        EXPECT_FALSE(r.keywords.empty());
        EXPECT_FALSE(r.group.empty());
    }
    EXPECT_EQ(names.size(), d.rubrics.size());
    EXPECT_GE(d.rubrics.size(), 240u);
    auto alone = demoDirectoryRubrics();
    ASSERT_EQ(alone.size(), d.rubrics.size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
        EXPECT_EQ(alone[i].id, d.rubrics[i].id);
        EXPECT_EQ(alone[i].name, d.rubrics[i].name);
    }
    EXPECT_EQ(d.owners.front().text, fromUtf8("Пусто"));

    bool dashed = false, fax = false;
    for (const auto& p : d.phones) {
        std::string digits;
        for (char c : p.number)
            if (c != '-') digits += c;
        // A number counts only with 6 or 7 digits once its dashes are dropped; the directory must
        // hold at least one dashed number and at least one fax.
        EXPECT_TRUE(digits.size() == 6 || digits.size() == 7) << p.number;
        dashed |= digits.size() != p.number.size();
        fax |= p.fax;
    }
    EXPECT_TRUE(dashed);
    EXPECT_TRUE(fax);

    int withBanner = 0;
    for (const auto& o : d.organisations) {
        if (o.bannerSize == 0) continue;
        ++withBanner;
        // A nonzero `bannerSize` equals the banner's byte length, and the PNG inside it decodes to
        // 88 by 31.
        EXPECT_EQ(o.bannerSize, static_cast<std::int64_t>(o.banner.size()));
        EXPECT_EQ(decodePng(cutPng(o.banner)), std::make_pair(88, 31));
    }
    EXPECT_GT(withBanner, 0);
    std::map<std::int64_t, int> rows;
    // Banner rows are counted by type, and each row's PNG must decode to a nonzero width.
    for (const auto& b : d.banners) {
        ++rows[b.type];
        EXPECT_NE(decodePng(cutPng(b.content)).first, 0);
    }
    EXPECT_GE(rows[1], 4); // the splash needs more than three
    EXPECT_GT(rows[2], 0);
    EXPECT_GT(rows[3], 0);
}

// Two compositions of the same city give the same organisation names in the same order. The
// written file opens with the temp folder as the user folder, and both the start list and an exact
// street search return rows.
TEST(DemoDirectory, IsDeterministicAndSearchable) {
    auto a = composeDemoDirectory(smallCity());
    auto b = composeDemoDirectory(smallCity());
    ASSERT_EQ(a.organisations.size(), b.organisations.size());
    for (std::size_t i = 0; i < a.organisations.size(); ++i)
        EXPECT_EQ(a.organisations[i].name, b.organisations[i].name);

    kalvor::test::TempDir dir;
    ASSERT_TRUE(kalvor::directory::writeDirectory(dir / "City.kmap", a));
    kalvor::directory::TDataBase db;
    ASSERT_TRUE(db.open(dir / "City.kmap", dir.path()));
    kalvor::directory::TOrgSearch search(db);
    ASSERT_TRUE(search.showStartList());
    EXPECT_GT(search.list().size(), 0u);
    ASSERT_TRUE(
        search.searchByAddress(fromUtf8("Садовая ул."), "", kalvor::directory::MatchMode::Exact));
    EXPECT_GT(search.list().size(), 0u);
}

} // namespace
