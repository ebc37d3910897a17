// SPDX-License-Identifier: MIT
#include "online/UpdateInfo.h"
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

namespace kalvor::online {
namespace {

// One row: the info file text, the installed version, and the offer expected from them.
struct OfferCase {
    const char* why;
    std::string file; // UTF-8, written to the parser as CP1251
    const char* installed;
    bool newer;
    UpdateOutcome outcome;
    const char* package;
};

// The rows show that newer needs a Version that differs from the installed one and is not shown to
// be older, and that a package is offered only from the File_ line of the installed version; the
// value SITE gives a Site offer, LF line ends read like CR LF, the first of repeated keys wins,
// and a value keeps everything after its first "=".
TEST(UpdateInfo, OffersFollowTheVersionAndThePackageLines) {
    const std::string p = "File_1.57.4.4=http://h/kalvor-1.58.deb\r\n";
    const OfferCase cases[] = {
        {"equal version", "Version=1.57.4.4\r\n" + p, "1.57.4.4", false, UpdateOutcome::Nothing,
         ""},
        {"older version", "Version=1.56.9\r\n" + p, "1.57.4.4", false, UpdateOutcome::Nothing, ""},
        {"newer version", "Version=1.58\r\n" + p, "1.57.4.4", true, UpdateOutcome::Package,
         "http://h/kalvor-1.58.deb"},
        {"letter case only", "Version=1.57.4.4-RC\r\nFile_1.57.4.4-rc=http://h/x.deb\r\n",
         "1.57.4.4-rc", true, UpdateOutcome::Package, "http://h/x.deb"},
        {"numbers written differently cannot be ordered", "Version=1.57.04.4\r\n" + p, "1.57.4.4",
         true, UpdateOutcome::Package, "http://h/kalvor-1.58.deb"},
        {"no package line", "Version=2.0\r\n", "1.57.4.4", true, UpdateOutcome::Nothing, ""},
        {"package only for another version", "Version=2.0\r\nFile_1.57.4.3=http://h/x.deb\r\n",
         "1.57.4.4", true, UpdateOutcome::Nothing, ""},
        {"fetch by hand", "Version=2.0\nFile_1.57.4.4=SITE\n", "1.57.4.4", true,
         UpdateOutcome::Site, "SITE"},
        {"junk", std::string("\x01\x02 garbage\nno equals sign here", 30), "1.57.4.4", true,
         UpdateOutcome::Nothing, ""},
        {"repeated keys: the first wins",
         "Version=2.0\nVersion=1.0\nFile_1.57.4.4=http://h/a.deb\nFile_1.57.4.4=http://h/b.deb\n",
         "1.57.4.4", true, UpdateOutcome::Package, "http://h/a.deb"},
        {"a value keeps its own equals signs", "Version=2.0\nFile_1.57.4.4=http://h/p?a=b\n",
         "1.57.4.4", true, UpdateOutcome::Package, "http://h/p?a=b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // The UTF-8 text is converted to CP1251 first, the encoding the parser reads.
        auto offer = readOffer(TUpdateInfo::parse(cp1251::fromUtf8(c.file)), c.installed);
        EXPECT_EQ(offer.newer, c.newer);
        EXPECT_EQ(offer.outcome, c.outcome);
        EXPECT_EQ(offer.package, c.package);
    }
}

TEST(UpdateInfo, PackageOfferCarriesSizeSignatureAndDisplayTextInUtf8) {
    auto info = TUpdateInfo::parse(cp1251::fromUtf8(
        "Version=1.58\r\nVersionStr=Выпуск №13, январь 2027\r\nFile_1.57.4.4=http://h/p.deb\r\n"
        "Size_1.57.4.4=12,5 МБ\r\nSign_1.57.4.4=c2lnbg==\r\nSize_1.57.4.3=1 МБ\r\n"));
    auto offer = readOffer(info, "1.57.4.4");
    EXPECT_EQ(offer.versionStr, "Выпуск №13, январь 2027");
    EXPECT_EQ(offer.size, "12,5 МБ");
    EXPECT_EQ(offer.signature, "c2lnbg==");
    // An absent key reads as an empty string.
    EXPECT_EQ(info.value("Missing"), "");
}

// Parts compare as numbers, so 10 beats 9, and a missing part counts as 0, making 1.57.4 equal to
// 1.57.4.0.
TEST(UpdateInfo, DottedNumbersAreOrderedPartByPart) {
    EXPECT_EQ(compareVersions("1.58", "1.57.4.4"), 1);
    EXPECT_EQ(compareVersions("1.57.10", "1.57.9"), 1);
    EXPECT_EQ(compareVersions("1.57.4", "1.57.4.0"), 0);
    EXPECT_EQ(compareVersions("0.9", "1"), -1);
    // Empty text, empty parts, letters or blanks give no result at all.
    for (const char* notNumbers : {"1.x", "", "1..2", "1.2.", " 1.2", "1.2a"})
        EXPECT_FALSE(compareVersions(notNumbers, "1.0")) << notNumbers;
    EXPECT_FALSE(isNewerVersion("1.57.4.4", "1.57.4.4"));
    // isNewerVersion asks whether the first argument is above the second, so 1.9 is not newer than
    // 1.10.
    EXPECT_FALSE(isNewerVersion("1.9", "1.10"));
    EXPECT_TRUE(isNewerVersion("1.57.4.4", "1.57.4"));
}

} // namespace
} // namespace kalvor::online
