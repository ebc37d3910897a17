// SPDX-License-Identifier: MIT
#include "platform/FileLookup.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace kalvor;

TEST(FileLookup, FindsFilesWhateverTheirLetterCase) {
    test::TempDir dir;
    dir.write("DataSet/DATABASE/RTree.ktv", "x");
    dir.write("DataSet/City.KMAP", "x");
    // Both the folder and the file differ in case from their spelling on disk.
    auto tree = findNoCase(dir.path() / "DataSet", "Database/rtree.ktv");
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->filename(), "RTree.ktv");
    // Backslash separators are accepted too.
    EXPECT_TRUE(findNoCase(dir.path() / "DataSet", "Database\\RTREE.KTV"));
    EXPECT_TRUE(findNoCase(dir.path() / "DataSet", "city.kmap"));
    EXPECT_FALSE(findNoCase(dir.path() / "DataSet", "Database/rlist.ktv"));
}

TEST(FileLookup, ExactSpellingWinsAndParentFoldersAreRefused) {
    test::TempDir dir;
    dir.write("a/Name.txt", "upper");
    dir.write("a/name.txt", "lower");
    dir.write("secret.txt", "x");
    // When two entries differ only in case, the one spelled exactly as asked is chosen.
    EXPECT_EQ(test::readFile(*findNoCase(dir.path() / "a", "name.txt")), "lower");
    // A ".." step is refused even though the file it points to exists.
    EXPECT_FALSE(findNoCase(dir.path() / "a", "../secret.txt"));
    // Parts that are not found keep the spelling they were asked with.
    EXPECT_EQ(resolveNoCase(dir.path() / "a", "Sub/missing.txt"),
              dir.path() / "a" / "Sub" / "missing.txt");
}
