// SPDX-License-Identifier: MIT
#include "geo/ProjectionList.h"
#include "geo/ProjectionTransverseMercator.h"
#include "geo/ProjectionUTM.h"

#include <gtest/gtest.h>

namespace kalvor::geo {
namespace {

// Checks the shared projection list, which the accessor returns as the same object each time and
// which holds the TMR and UTM kinds in that order, and a local list, where adding a code it
// already holds replaces that entry instead of adding one.
TEST(ProjectionListTest, ProgramWideListHoldsOneOfEachKind) {
    auto& list = kvProjections();
    EXPECT_EQ(&list, &kvProjections());
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.At(0)->GetCode(), "TMR");
    EXPECT_EQ(list.At(1)->GetCode(), "UTM");
    EXPECT_NE(dynamic_cast<TkvProjectionUTM*>(list.Find("UTM").get()), nullptr);
    EXPECT_EQ(list.Find("LCC"), nullptr);
}

TEST(ProjectionListTest, AddingACodeAgainReplacesItAndTheOldObjectStaysUsable) {
    TkvProjectionList list;
    list.Add(std::make_shared<TkvProjectionUTM>());
    auto held = list.Find("UTM");
    list.Add(std::make_shared<TkvProjectionTransverseMercator>());
    list.Add(std::make_shared<TkvProjectionUTM>());
    EXPECT_EQ(list.Count(), 2u);
    // The shared pointer taken before the replacement keeps the old UTM object alive, so it still
    // converts after the list has let it go.
    EXPECT_NE(list.Find("UTM"), held);
    EXPECT_NO_THROW(held->Forward({0.1, 0.5, 0}));
}

} // namespace
} // namespace kalvor::geo
