// SPDX-License-Identifier: MIT
#include "platform/IniFile.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace kalvor;

TEST(IniFile, WriteReplacesTheFirstMatchingKeyAndKeepsEverythingElse) {
    test::TempDir dir;
    // The file uses CRLF endings and a lower-case section name. One key has spaces around its "="
    // and a trailing space in its value.
    auto path = dir.write("x.ini", "; note\r\n[Other]\r\nA=1\r\n[config]\r\nscroll_skip=3\r\nB = "
                                   "two \r\n\r\n[Last]\r\nC=3\r\n");
    auto ini = IniFile::load(path);
    ASSERT_TRUE(ini);
    // Section names match in any case, and keys come back in file order with the spelling they
    // have in the file.
    EXPECT_EQ(ini->keys("Config"), (std::vector<std::string>{"scroll_skip", "B"}));
    EXPECT_EQ(ini->value("CONFIG", "b"), "two");
    // The matching line is rewritten in place, taking the key spelling of the write. The spaced "B
    // = two " line stays byte for byte.
    ini->write("Config", "SCROLL_SKIP", "4");
    // A new key goes after the section's last key, before the blank line that ends the section.
    ini->write("Config", "New", "x");
    // A new section is appended at the end of the file.
    ini->write("Fresh", "K", "v");
    ASSERT_TRUE(ini->save(path));
    EXPECT_EQ(test::readFile(path), "; note\r\n[Other]\r\nA=1\r\n[config]\r\nSCROLL_SKIP=4\r\nB = "
                                    "two \r\nNew=x\r\n\r\n[Last]\r\nC=3\r\n"
                                    "[Fresh]\r\nK=v\r\n");
}

TEST(IniFile, MissingFileIsEmptyAndUnwritableFolderIsAnError) {
    test::TempDir dir;
    // A missing file loads as an empty file, not as an error.
    auto ini = IniFile::load(dir / "none.ini");
    ASSERT_TRUE(ini);
    EXPECT_TRUE(ini->sections().empty());
    ini->write("S", "k", "v");
    auto saved = ini->save(dir / "no-such-folder" / "x.ini");
    // Saving does not create missing folders; it fails with code 1.
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().code, 1);
}

TEST(IniFile, ValuesTheReaderWouldTrimOrUnquoteAreWrittenInQuotes) {
    struct Case {
        std::string value, line;
    };
    // Values with leading or trailing whitespace, or fully wrapped in quotes, are written inside
    // double quotes without escaping. "\"half" has no closing quote, so it is written as it is.
    const Case cases[] = {
        {"plain", "k=plain"},
        {" lead", "k=\" lead\""},
        {"trail\t", "k=\"trail\t\""},
        {"\"quoted\"", "k=\"\"quoted\"\""},
        {"'single'", "k=\"'single'\""},
        {"\"half", "k=\"half"},
        {"", "k="},
    };
    for (const auto& c : cases) {
        IniFile ini;
        ini.write("S", "k", c.value);
        EXPECT_EQ(ini.toBytes(), "[S]\r\n" + c.line + "\r\n") << c.value;
        // Reading the bytes back must give the exact value, so the quoting loses nothing.
        EXPECT_EQ(IniFile::fromBytes(ini.toBytes()).value("S", "k"), c.value) << c.value;
    }
}
