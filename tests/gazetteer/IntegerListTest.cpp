// SPDX-License-Identifier: MIT
#include "gazetteer/IntegerList.h"
#include "gazetteer/GazetteerError.h"

#include <gtest/gtest.h>

namespace kalvor::gazetteer {
namespace {

// Only EIntegerListError is caught and turned into its message; any other exception still reaches
// the test.
std::string thrownBy(const std::function<void()>& f) {
    try {
        f();
    } catch (const EIntegerListError& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

TEST(IntegerList, IndexOutsideTheListNamesTheIndexAndTheLastValidOne) {
    TIntegerList list;
    list.add(7);
    list.add(9);
    EXPECT_EQ(list.at(1), 9);
    // The message gives the bad index and the valid range [0, count-1]. Removal checks the same
    // range.
    EXPECT_EQ(thrownBy([&] { list.at(2); }), "Индекс массива 2 выходит за пределы [0, 1]");
    EXPECT_EQ(thrownBy([&] { list.remove(-1); }), "Индекс массива -1 выходит за пределы [0, 1]");
    TIntegerList empty;
    // An empty list reports the range [0, -1].
    EXPECT_EQ(thrownBy([&] { empty.at(0); }), "Индекс массива 0 выходит за пределы [0, -1]");
}

// Capacity stays 0 until the first add. It then grows by 16 at a time: the 17th value raises it to
// 32.
TEST(IntegerList, CapacityGrowsInStepsOfSixteen) {
    TIntegerList list;
    EXPECT_EQ(list.capacity(), 0);
    list.add(1);
    EXPECT_EQ(list.capacity(), 16);
    for (int i = 0; i < 16; ++i)
        list.add(i);
    EXPECT_EQ(list.capacity(), 32);
}

struct DuplicateCase {
    TDuplicates rule;
    // Every case adds 5, 1, 5 and 3, so only the second 5 tests the rule.
    std::vector<std::int32_t> expected; // after adding 5, 1, 5, 3
    bool throws;
};

class SortedDuplicates : public ::testing::TestWithParam<DuplicateCase> {};

TEST_P(SortedDuplicates, SortedAddFollowsTheDuplicatesRule) {
    TIntegerList list;
    list.setSorted(true);
    list.setDuplicates(GetParam().rule);
    list.add(5);
    list.add(1);
    std::string error;
    try {
        // Under dupError, the second 5 throws and is not stored, and the list stays usable for the
        // add that follows.
        list.add(5);
    } catch (const EIntegerListError& e) {
        error = e.what();
    }
    list.add(3);
    EXPECT_EQ(list.values(), GetParam().expected);
    EXPECT_EQ(error, GetParam().throws ? "Значение уже имеется в списке" : "");
}

INSTANTIATE_TEST_SUITE_P(Rules, SortedDuplicates,
                         ::testing::Values(DuplicateCase{dupIgnore, {1, 3, 5}, false},
                                           DuplicateCase{dupAccept, {1, 3, 5, 5}, false},
                                           DuplicateCase{dupError, {1, 3, 5}, true}));

TEST(IntegerList, SortingWithACustomOrderAndWithoutAnyComparison) {
    TIntegerList list;
    for (int v : {2, 9, -4})
        list.add(v);
    // The comparator returns a negative value when a sorts first; b - a puts larger values first.
    list.setCompare([](std::int32_t a, std::int32_t b) { return b - a; }); // descending
    // Turning sorting on reorders the values already held, and indexOf then searches in that
    // order.
    list.setSorted(true);
    EXPECT_EQ(list.values(), (std::vector<std::int32_t>{9, 2, -4}));
    EXPECT_EQ(list.indexOf(-4), 2);

    // With no comparator, sort, an add to the sorted list and indexOf all throw.
    list.setCompare({});
    EXPECT_EQ(thrownBy([&] { list.sort(); }), "Не установлена функция сравнения у TIntegerList");
    EXPECT_EQ(thrownBy([&] { list.add(1); }), "Не установлена функция сравнения у TIntegerList");
    EXPECT_EQ(thrownBy([&] { list.indexOf(2); }),
              "Не установлена функция сравнения у TIntegerList");
}

TEST(IntegerList, StreamFormRoundTripsIncludingNegativeValues) {
    TIntegerList list;
    for (int v : {0, -1, 70000, 2147483647})
        list.add(v);
    std::string bytes;
    ASSERT_TRUE(list.writeTo(bytes));
    // The stream form is a 2-byte little-endian count followed by 4 bytes per value: 2 + 4 × 4 =
    // 18 bytes here.
    EXPECT_EQ(bytes.substr(0, 2), std::string("\x04\x00", 2));
    EXPECT_EQ(bytes.size(), 2u + 4 * 4);
    TIntegerList back;
    ASSERT_TRUE(back.readFrom(bytes));
    EXPECT_EQ(back.values(), list.values());
}

TEST(IntegerList, ReadingKeepsWhatIsPresentAndReportsAShortPayload) {
    TIntegerList list;
    // Count 3, but only one whole value and two stray bytes.
    std::string payload("\x03\x00\x0A\x00\x00\x00\xFF\xFF", 8);
    // The count promises 3 values, but only the value 10 is whole. It is kept, and the two stray
    // bytes are reported as kIntListShort.
    auto status = list.readFrom(payload);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().code, kIntListShort);
    EXPECT_EQ(list.values(), std::vector<std::int32_t>{10});

    // A single byte cannot hold the count, so the read fails and the list ends empty.
    status = list.readFrom(std::string("\x01", 1));
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().code, kIntListNoCount);
    EXPECT_TRUE(list.empty());

    // An empty payload and an explicit count of 0 both read as an empty list, without error.
    EXPECT_TRUE(list.readFrom(""));                         // no payload: empty list
    EXPECT_TRUE(list.readFrom(std::string("\x00\x00", 2))); // count 0
    EXPECT_TRUE(list.empty());
}

TEST(IntegerList, MoreValuesThanTheSixteenBitCountCannotBeWritten) {
    TIntegerList list;
    // The count field has 16 bits, so kMaxStreamed + 1 values are one too many.
    for (int i = 0; i <= TIntegerList::kMaxStreamed; ++i)
        list.add(i);
    std::string bytes;
    auto status = list.writeTo(bytes);
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().code, kIntListTooLong);
    // A list that is too long writes nothing at all, not even the count.
    EXPECT_TRUE(bytes.empty());
}

} // namespace
} // namespace kalvor::gazetteer
