// SPDX-License-Identifier: MIT
#include "platform/NumberText.h"

#include <gtest/gtest.h>

using namespace kalvor;

TEST(NumberText, ParsesPointFirstThenComma) {
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // A text must be one whole number with a single separator. Mixing '.' and ',', trailing
    // letters, and "inf" or "nan" are all refused.
    const Case cases[] = {
        {"1.3", 1.3},
        {"1,3", 1.3},
        {" 400 ", 400.0},
        {"-0,5", -0.5},
        {"+2", 2.0},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1,2.3", std::nullopt},
        {"1,3x", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberText, WritesCommaAsDecimalSeparator) {
    EXPECT_EQ(formatNumber(1.2), "1,2");
    EXPECT_EQ(formatNumber(400), "400");
    EXPECT_EQ(formatNumber(-1234.5625), "-1234,5625");
    // The formatted text keeps enough digits for the parsed value to be equal exactly.
    EXPECT_EQ(parseNumber(formatNumber(123.456789)), 123.456789);
}

TEST(NumberText, IntegersAreWholeDecimalTexts) {
    EXPECT_EQ(parseInteger(" 5"), 5);
    EXPECT_EQ(parseInteger("-3"), -3);
    EXPECT_EQ(parseInteger("5.0"), std::nullopt);
    // 99999999999 would fit in 64 bits, so refusing it shows that the integer range is narrower
    // than that.
    EXPECT_EQ(parseInteger("99999999999"), std::nullopt);
}
