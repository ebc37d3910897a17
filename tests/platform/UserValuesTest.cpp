// SPDX-License-Identifier: MIT
#include "platform/UserValues.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace kalvor;

TEST(UserValues, IniStoreKeepsValuesBetweenInstances) {
    test::TempDir dir;
    {
        // The block ends this instance before the second one reads, so the values must reach the
        // file.
        IniUserValues v(dir / "KalvorSoft" / "Edition.ini");
        EXPECT_FALSE(v.readString("UniqueID"));
        EXPECT_TRUE(v.writeString("UniqueID", "{ABC}"));
        EXPECT_TRUE(v.writeInt("Feedback", 1));
    }
    IniUserValues v(dir / "KalvorSoft" / "Edition.ini");
    EXPECT_EQ(v.readString("UniqueID"), "{ABC}");
    EXPECT_EQ(v.readInt("Feedback"), 1);
    // A stored text that is not a number reads as no integer.
    EXPECT_FALSE(v.readInt("UniqueID"));
}
