// SPDX-License-Identifier: MIT
#include "app/Config.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace kalvor;

// Checks TConfig, an ordered list of name and value pairs. A new store holds only Version, lookups
// take the first pair of a name exactly, and load matches file keys without case and appends
// unknown ones. Save writes one line per name with its last value, the decimal written with a
// comma, and ConfigValue turns a text into bool, int or number, giving nullopt where the text does
// not fit.
TEST(Config, NewStoreHoldsOnlyTheVersion) {
    TConfig c;
    ASSERT_EQ(c.pairs().size(), 1u);
    EXPECT_EQ(c.get("Version").toText(), "0.1.1");
    EXPECT_TRUE(c.get("Missing").empty());
}

TEST(Config, FirstPairWinsAndSetIgnoresAbsentNames) {
    TConfig c;
    c.append("K", ConfigValue::integer(1));
    c.append("K", ConfigValue::integer(2));
    EXPECT_EQ(c.get("K").toInt(), 1);
    c.set("K", ConfigValue::integer(3));
    // set changes only the first pair of the name, at index 1 after Version; the duplicate at
    // index 2 keeps 2.
    EXPECT_EQ(c.pairs()[1].second.toInt(), 3);
    EXPECT_EQ(c.pairs()[2].second.toInt(), 2);
    c.set("Absent", ConfigValue::integer(1));
    EXPECT_FALSE(c.contains("Absent"));
    EXPECT_TRUE(c.get("k").empty()); // code looks names up exactly
}

TEST(Config, LoadMatchesNamesWithoutCaseAndAppendsUnknownKeys) {
    test::TempDir dir;
    auto path = dir.write("config.ini", "[Config]\r\nscroll_skip=3\r\nMyKey=abc\r\n");
    TConfig c;
    c.append("SCROLL_SKIP", ConfigValue::integer(5));
    ASSERT_TRUE(c.load(path));
    EXPECT_EQ(c.get("SCROLL_SKIP").toInt(), 3);
    EXPECT_EQ(c.get("MyKey").toText(), "abc");
    // Version, SCROLL_SKIP and the appended MyKey: the loaded scroll_skip updated the existing
    // pair rather than adding one.
    EXPECT_EQ(c.pairs().size(), 3u);
}

TEST(Config, SaveWritesOneLinePerNameWithTheLastValue) {
    test::TempDir dir;
    TConfig c;
    c.append("A", ConfigValue::boolean(true));
    c.append("Zoom", ConfigValue::currency(1.2));
    c.append("A", ConfigValue::boolean(false));
    ASSERT_TRUE(c.save(dir / "config.ini"));
    EXPECT_EQ(test::readFile(dir / "config.ini"),
              "[Config]\r\nVersion=0.1.1\r\nA=False\r\nZoom=1,2\r\n");
}

TEST(Config, ConversionsFollowTheSettingTexts) {
    struct Case {
        const char* text;
        std::optional<bool> b;
        std::optional<int> i;
        std::optional<double> n;
    };
    // "7" is the one text that is a bool, an int and a number at once; decimals with either
    // separator are numbers only, and the last text converts to nothing.
    const Case cases[] = {
        {"True", true, std::nullopt, std::nullopt},
        {"Y", true, std::nullopt, std::nullopt},
        {"False", false, std::nullopt, std::nullopt},
        {"N", false, std::nullopt, std::nullopt},
        {"1.3", std::nullopt, std::nullopt, 1.3},
        {"1,3", std::nullopt, std::nullopt, 1.3},
        {"7", true, 7, 7.0},
        {"\x01\xFF", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        auto v = ConfigValue::text(c.text);
        EXPECT_EQ(v.toBool(), c.b) << c.text;
        EXPECT_EQ(v.toInt(), c.i) << c.text;
        EXPECT_EQ(v.toNumber(), c.n) << c.text;
    }
}
