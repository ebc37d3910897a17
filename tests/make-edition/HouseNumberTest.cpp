// SPDX-License-Identifier: MIT
// OSM house numbers coded as the map's house texts.
#include "osm/HouseNumber.h"
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

namespace kalvor::osm {
namespace {

struct Case {
    const char* osm;
    std::vector<const char*> houses; // UTF-8
    int tooLong = 0, leftOut = 0;
};

class HouseNumberRule : public ::testing::TestWithParam<Case> {};

TEST_P(HouseNumberRule, CodesTheOsmValue) {
    const Case& c = GetParam();
    const HouseNumbers got = codeHouseNumber(c.osm);
    std::vector<std::string> utf8;
    for (const auto& h : got.houses)
        utf8.push_back(cp1251::toUtf8(h));
    EXPECT_EQ(utf8, std::vector<std::string>(c.houses.begin(), c.houses.end())) << c.osm;
    EXPECT_EQ(got.tooLong, c.tooLong) << c.osm;
    EXPECT_EQ(got.leftOut, c.leftOut) << c.osm;
}

INSTANTIATE_TEST_SUITE_P(
    Table, HouseNumberRule,
    ::testing::Values(Case{"13", {"13"}}, Case{"13к1", {"13 к1"}}, // building part gets its blank
                      Case{"13 к 1", {"13 к1"}}, Case{"13 корп. 2", {"13 к2"}},
                      Case{"9с2", {"9 с2"}},                              // строение
                      Case{"9 стр. 2", {"9 с2"}}, Case{"100А", {"100а"}}, // letter lower-cased
                      Case{"9А к2", {"9а к2"}}, Case{"9с", {"9с"}}, // a letter, not a part marker
                      Case{"1/2", {"1/2"}},                         // slash kept
                      Case{"9А/3", {"9а/3"}}, Case{"  5   Б ", {"5 б"}}, // blanks squeezed
                      Case{"12;14", {"12", "14"}},                       // first and second address
                      Case{"21,25", {"21", "25"}},
                      Case{"1;3;5", {"1", "3"}, 0, 1},        // a third is left out
                      Case{"123456789012", {"123456789012"}}, // 12 bytes: the most that fits
                      Case{"1234567890123", {}, 1},           // 13 bytes: too long
                      Case{"123456 корп. 12345", {}, 1},      // too long after coding
                      Case{"1234567890123;7", {"7"}, 1},      // the usable one becomes first
                      Case{";", {}}));

} // namespace
} // namespace kalvor::osm
