// SPDX-License-Identifier: MIT
// Banners.kban: written and read back, the load order, and damaged files with their exact
// outcome.
#include "banners/BannerFile.h"

#include "Cp1251Text.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kalvor::banners {
namespace {

using kalvor::test::cp;

// Every field gets a value that stands out, so a round trip that drops or swaps a field fails the
// comparison; the address's length follows the name's UTF-8 size mod 7, so "Кафе", at 8 bytes,
// gets one 'a'.
TLogoRecord logo(std::string_view utf8Name, bool placed = true) {
    TLogoRecord r;
    r.Name = cp(utf8Name);
    r.Address = "http://example.org/" + std::string(utf8Name.size() % 7, 'a');
    r.Icon = "LOGO1";
    r.X = 120.5f;
    r.Y = -3.25f;
    r.Organisation = 42;
    r.Placed = placed;
    r.Object = 0;
    r.Rubrics = ":12::15:";
    r.WithOrganisation = true;
    r.MinScale = 400;
    return r;
}

// Only the names are kept, so that order checks compare short lists.
std::vector<std::string> names(const std::vector<TLogoRecord>& records) {
    std::vector<std::string> out;
    for (const auto& r : records)
        out.push_back(r.Name);
    return out;
}

TEST(BannerFile, RecordsComeBackAsWritten) {
    // The three records are a normal one, an unplaced one that also gets the no-organisation and
    // any-scale markers, and one with a 255-character name, the most a name slot holds.
    std::vector<TLogoRecord> records = {logo("Аптека Луна"), logo("Кафе", false), logo("")};
    records[1].Organisation = kNoOrganisation;
    records[1].MinScale = kAnyScale;
    records[2].Name = std::string(255, 'n');
    const auto bytes = WriteBannerFile(records);
    // The file is a 4-byte count followed by one fixed-size record per logo, which gives 4 + 3 ×
    // kLogoRecordSize bytes.
    ASSERT_EQ(bytes.size(), 4 + 3 * kLogoRecordSize);
    auto read = ReadBannerFile(bytes, {});
    ASSERT_TRUE(read);
    // An empty Damage string is how a file read without trouble is reported.
    EXPECT_EQ(read->Damage, "");
    EXPECT_EQ(read->Records, records);
}

TEST(BannerFile, FrontAndBackFragmentsOrderTheRecords) {
    const std::vector<TLogoRecord> records = {logo("a Заречье 1"),  logo("b"),
                                              logo("c Калворсофт"), logo("d Заречье 2"),
                                              logo("e Калворсофт"), logo("f")};
    // Names holding the first fragment are moved to the front and names holding the second to the
    // back; "b" and "f" hold neither and keep their place between them.
    auto read = ReadBannerFile(WriteBannerFile(records), {cp("Калворсофт"), cp("Заречье")});
    ASSERT_TRUE(read);
    // Front ones in reverse file order, then the others, then every back one in file order.
    EXPECT_EQ(names(read->Records),
              (std::vector<std::string>{cp("e Калворсофт"), cp("c Калворсофт"), "b", "f",
                                        cp("a Заречье 1"), cp("d Заречье 2")}));
    // Empty fragments match nothing: the file order stays.
    auto plain = ReadBannerFile(WriteBannerFile(records), {});
    EXPECT_EQ(names(plain->Records), names(records));
}

TEST(BannerFile, DamagedFilesKeepTheWholeRecordsBeforeTheDamage) {
    const auto two = WriteBannerFile(std::vector<TLogoRecord>{logo("one"), logo("two")});
    // Keeps the first `keep` bytes of the two-record file and, when at least four are left,
    // overwrites the count in host byte order.
    auto withCount = [&](std::int32_t count, std::size_t keep) {
        std::vector<std::uint8_t> b(two.begin(), two.begin() + static_cast<long>(keep));
        if (b.size() >= 4) std::memcpy(b.data(), &count, 4);
        return b;
    };
    // Each row gives the input, whether it is refused outright, how many records survive and
    // whether Damage is set; for example, a count of 2 over a file one byte short keeps one whole
    // record and reports damage.
    struct Row {
        const char* why;
        std::vector<std::uint8_t> bytes;
        bool refused;
        std::size_t records;
        bool damaged;
    } rows[] = {
        {"empty file", {}, true, 0, false},
        {"three bytes", withCount(0, 3), true, 0, false},
        {"no records", withCount(0, 4), false, 0, false},
        {"count past the file", withCount(1000000, two.size()), false, 2, true},
        {"last record cut", withCount(2, two.size() - 1), false, 1, true},
        {"negative count", withCount(-1, two.size()), false, 0, true},
        {"largest count", withCount(INT32_MAX, two.size()), false, 2, true},
    };
    for (const Row& row : rows) {
        auto read = ReadBannerFile(row.bytes, {});
        // Fewer than four bytes leave no count and are refused, while four bytes holding a zero
        // count read as an empty, undamaged file.
        ASSERT_EQ(!read, row.refused) << row.why;
        if (!read) {
            EXPECT_EQ(read.error().code, kBannerFileTooShort);
            continue;
        }
        EXPECT_EQ(read->Records.size(), row.records) << row.why;
        EXPECT_EQ(!read->Damage.empty(), row.damaged) << row.why;
    }
}

TEST(BannerFile, LengthBytesAreKeptWithinTheirSlots) {
    auto bytes = WriteBannerFile(std::vector<TLogoRecord>{logo("x")});
    // r points at the first record, just past the 4-byte count; the offsets below are the length
    // bytes of its name, icon and rubrics slots.
    std::uint8_t* r = bytes.data() + 4;
    r[0] = 255;   // name: 255 characters fit its 256-byte slot
    r[512] = 255; // icon: only 30 are used
    r[564] = 255; // rubrics
    // A length byte that is larger than its field is cut to the field: the icon reads as 30 bytes
    // with the written "LOGO1" still at its start.
    auto read = ReadBannerFile(bytes, {});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Records[0].Name.size(), 255u);
    EXPECT_EQ(read->Records[0].Icon.size(), 30u);
    EXPECT_EQ(read->Records[0].Icon.substr(0, 5), "LOGO1");
    EXPECT_EQ(read->Records[0].Rubrics.size(), 255u);
}

} // namespace
} // namespace kalvor::banners
