// SPDX-License-Identifier: MIT
#include "app/LayoutStore.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace kalvor;

TEST(LayoutStore, PlacementsRoundTripUnderThePrefix) {
    test::TempDir dir;
    LayoutStore store;
    store.bars["tlbMain"] = BarPlacement{6, true, "Top", "Top", 0, 12, 0, 0};
    store.bars["dockRubrics"] = BarPlacement{6, false, "", "Right", 1, 0, 300, 200};
    ASSERT_TRUE(store.save(dir / "layout.ini", "TBS_"));
    auto text = test::readFile(dir / "layout.ini");
    EXPECT_NE(text.find("[TBS_tlbMain]"), std::string::npos);
    auto back = LayoutStore::load(dir / "layout.ini", "TBS_");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->bars.size(), 2u);
    const auto& d = back->bars.at("dockRubrics");
    EXPECT_FALSE(d.visible);
    EXPECT_EQ(d.lastDock, "Right");
    EXPECT_EQ(d.floatLeft, 300);
    EXPECT_EQ(back->bars.at("tlbMain").dockPos, 12);
}

TEST(LayoutStore, ASectionSpelledAgainInOtherLetterCaseIsTheFirstBar) {
    const auto ini = IniFile::fromBytes("[TBS_dock]\r\nDockRow=1\r\n[TBS_DOCK]\r\nDockRow=2\r\n");
    const LayoutStore store = LayoutStore::fromIni(ini, "TBS_");
    ASSERT_EQ(store.bars.size(), 1u);
    EXPECT_EQ(store.bars.at("dock").dockRow, 1);
    const LayoutStore again =
        LayoutStore::fromIni(IniFile::fromBytes(store.toIni("TBS_").toBytes()), "TBS_");
    ASSERT_EQ(again.bars.size(), 1u);
    EXPECT_EQ(again.bars.at("dock").dockRow, 1);
}
