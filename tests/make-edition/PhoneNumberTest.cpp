// SPDX-License-Identifier: MIT
// OSM phone values as the directory stores them: the city's own numbers cut to local digits.
#include "osm/PhoneNumber.h"

#include <gtest/gtest.h>

namespace kalvor::osm {
namespace {

struct Case {
    const char* osm;
    std::vector<std::string> numbers;
};

class PhoneRule : public ::testing::TestWithParam<Case> {};

TEST_P(PhoneRule, SplitsAndCutsTheCitysNumbers) {
    EXPECT_EQ(directoryPhones(GetParam().osm, "8442"), GetParam().numbers) << GetParam().osm;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PhoneRule,
    ::testing::Values(Case{"+7 (8442) 52-65-63", {"526563"}},
                      Case{"+7 844 2599882", {"599882"}}, // the code split across groups
                      Case{"+7-8442-55-11-66", {"551166"}},
                      Case{"8 (8442) 40-72-01", {"407201"}},      // trunk prefix 8
                      Case{"52-65-63", {"526563"}},               // already local
                      Case{"+7 800 2013612", {"+7 800 2013612"}}, // another code: kept as written
                      Case{"+79047708778", {"+79047708778"}},     // a mobile number
                      Case{"+7 499 4551585-3255", {"+7 499 4551585-3255"}}, // with an extension
                      Case{"+7 (8444) 600404, 600440",
                           {"+7 (8444) 600404, 600440"}}, // split at ";" only
                      Case{"+7 8442 461144;+7 8442 461145", {"461144", "461145"}},
                      Case{"+7 844 2599882; +7 961 6611392", {"599882", "+7 961 6611392"}},
                      Case{" ; ", {}}));

TEST(PhoneRule, WithoutAnAreaCodeEveryNumberStaysAsWritten) {
    EXPECT_EQ(directoryPhones("+7 (8442) 52-65-63", ""),
              std::vector<std::string>{"+7 (8442) 52-65-63"});
}

} // namespace
} // namespace kalvor::osm
