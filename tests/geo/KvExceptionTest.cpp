// SPDX-License-Identifier: MIT
#include "geo/KvException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace kalvor::geo {
namespace {

struct FormatCase {
    const char* pattern;
    int integer;
    const char* text;
    const char* expected;
};

class MessageFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(MessageFormatTest, BuildsTheMessageFromPatternAndArguments) {
    const auto& c = GetParam();
    const EkvException e(c.pattern, c.integer, c.text);
    EXPECT_STREQ(e.what(), c.expected);
    EXPECT_EQ(e.Pattern(), c.pattern);
    EXPECT_EQ(e.IntArgument(), c.integer);
    EXPECT_EQ(e.TextArgument(), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, MessageFormatTest,
    ::testing::Values(
        // One "%" takes the text.
        FormatCase{msg::EastingOutOfScope, 7, "1.5", "0215 Easting 1.5 out of scope"},
        // Two take the integer and the text; the quotation marks belong to the text.
        FormatCase{msg::ZoneOutOfScope, 61, "", "0225 Zone \"61\" out of scope"},
        FormatCase{msg::ZoneOutOfScope, -3, "x", "0225 Zone \"-3x\" out of scope"},
        // Any other count leaves the pattern as it is.
        FormatCase{msg::Distorted, 1, "t", "0236 Result will be distorted for current parameters"},
        FormatCase{"a %s %s %d", 1, "t", "a %s %s %d"},
        // Conversions that do not fit the arguments: the message is the pattern unchanged.
        FormatCase{"one %d", 1, "t", "one %d"}, FormatCase{"%s then %d", 1, "t", "%s then %d"},
        FormatCase{"ends in %", 1, "t", "ends in %"}));

TEST(EkvExceptionTest, NumberIsTheFourDigitsAtTheStart) {
    EXPECT_EQ(EkvException(msg::ZoneOutOfScope, 61, "").Number(), 225);
    EXPECT_EQ(EkvException(msg::LatitudeOutOfScope, 0, "2").Number(), 210);
    EXPECT_EQ(EkvException(msg::NoEllipsoid, 0, "XX").Number(), 0);
    EXPECT_EQ(EkvException("12 short", 0, "").Number(), 0);
}

TEST(RealTextTest, GeneralFormatWithFifteenSignificantDigits) {
    EXPECT_EQ(RealText(M_PI / 4), "0.785398163397448");
    EXPECT_EQ(RealText(1.4835298641951802), "1.48352986419518");
    EXPECT_EQ(RealText(500000.0), "500000");
    EXPECT_EQ(RealText(-1.5), "-1.5");
    EXPECT_EQ(RealText(1e-5), "1e-05");
    EXPECT_EQ(RealText(123456789012345678.0), "1.23456789012346e+17");
    EXPECT_EQ(RealText(std::numeric_limits<double>::quiet_NaN()), "nan");
}

} // namespace
} // namespace kalvor::geo
