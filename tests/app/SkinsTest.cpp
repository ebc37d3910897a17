// SPDX-License-Identifier: MIT
// Theme folders: what makes a skin, what is refused, and where its style sheet's urls point.
#include "app/Skins.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace kalvor;

namespace {

// Relative urls get the folder's path in front. In the second case the spaces around the quoted
// path are dropped, while the quotes and the space inside the path are kept.
TEST(Skins, RelativeUrlsPointIntoTheSkinsFolderAndOthersAreKept) {
    const std::filesystem::path folder = "/opt/k/Data/Skins/Blue";
    const struct {
        const char* sheet;
        const char* resolved;
    } cases[] = {
        {"a { image: url(tick.png); }", "a { image: url(/opt/k/Data/Skins/Blue/tick.png); }"},
        {"url( \"img/x y.png\" )", "url(\"/opt/k/Data/Skins/Blue/img/x y.png\")"},
        {"url('/abs.png') url(:/res.png) url(http://h/x.png)",
         "url('/abs.png') url(:/res.png) url(http://h/x.png)"},
        {"no urls, and an unclosed url(x.png", "no urls, and an unclosed url(x.png"},
    };
    // Absolute paths, resource paths starting with :/, urls with a scheme, and a url( with no
    // closing bracket all come back unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(resolveSkinUrls(c.sheet, folder), c.resolved) << c.sheet;
}

TEST(Skins, AFolderNeedsANameAndASheetOfItsOwnFolder) {
    test::TempDir dir;
    const struct {
        const char* folder;
        const char* ini;
        const char* problem; // empty: read
    } cases[] = {
        {"Good", "[Skin]\r\nName= Blue \r\nStyleSheet=s.qss\r\n", ""},
        {"NoName", "[Skin]\r\nStyleSheet=s.qss\r\n", "no Name"},
        {"Outside", "[Skin]\r\nName=X\r\nStyleSheet=../Good/s.qss\r\n", "StyleSheet must"},
        {"Dots", "[Skin]\r\nName=X\r\nStyleSheet=..\r\n", "StyleSheet must"},
        {"NoSheet", "[Skin]\r\nName=X\r\nStyleSheet=gone.qss\r\n", "missing"},
    };
    // Every case writes its own subfolder of one temporary folder, with an ini and an s.qss that
    // holds the relative url b.png.
    for (const auto& c : cases) {
        dir.write(std::string(c.folder) + "/SKIN.INI", c.ini); // found without regard to case
        dir.write(std::string(c.folder) + "/s.qss", "QWidget { background: url(b.png); }");
        auto skin = readSkin(dir / c.folder);
        // An empty problem means the folder must read. The name comes back trimmed of its spaces,
        // and the sheet's url points into Good.
        if (*c.problem == 0) {
            ASSERT_TRUE(skin) << skin.error().message;
            EXPECT_EQ(skin->name, "Blue");
            EXPECT_NE(skin->styleSheet.find((dir / "Good" / "b.png").generic_string()),
                      std::string::npos);
        } else {
            // Each failure must name its reason. Outside is refused even though ../Good/s.qss
            // exists by then, because the path leaves the skin's folder.
            ASSERT_FALSE(skin) << c.folder;
            EXPECT_NE(skin.error().message.find(c.problem), std::string::npos)
                << skin.error().message;
        }
    }
}

TEST(Skins, AScanListsEachNameOnceAndReportsBrokenFolders) {
    test::TempDir dir;
    // A and B carry the same name bytes. Only A's skin is listed, and B's duplicate adds no
    // problem. C has no Name and is the one problem, and Pictures, without a Skin.ini, is passed
    // over silently.
    dir.write("Skins/A/Skin.ini", "[Skin]\r\nName=\xcc\xee\xf0\xe5\r\nStyleSheet=a.qss\r\n");
    dir.write("Skins/A/a.qss", "");
    dir.write("Skins/B/Skin.ini", "[Skin]\r\nName=\xcc\xee\xf0\xe5\r\nStyleSheet=a.qss\r\n");
    dir.write("Skins/B/a.qss", "");
    dir.write("Skins/C/Skin.ini", "[Skin]\r\n");
    dir.write("Skins/Pictures/x.png", "not a skin");
    const TSkinScan scan = findSkins(dir / "Skins");
    ASSERT_EQ(scan.skins.size(), 1u);
    EXPECT_EQ(scan.skins[0].name, "Море"); // CP1251 in the file, UTF-8 in the program
    EXPECT_EQ(scan.skins[0].folder, dir / "Skins" / "A");
    ASSERT_EQ(scan.problems.size(), 1u);
    EXPECT_NE(scan.problems[0].find("C"), std::string::npos);
    // A folder that does not exist gives an empty list rather than a failure.
    EXPECT_TRUE(findSkins(dir / "none").skins.empty());
}

} // namespace
