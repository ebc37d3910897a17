// SPDX-License-Identifier: MIT
#include "app/LayoutStore.h"
#include "TempDir.h"

#include <gtest/gtest.h>

using namespace kalvor;

TEST(LayoutStore, PlacementsRoundTripUnderThePrefix) {
    test::TempDir dir;
    LayoutStore store;
    // Indexing `bars` with a new key adds a default placement under it, so after these two lines
    // the store holds exactly two bars.
    BarPlacement& bar = store.bars["tlbMain"];
    // The chained assignment sets both fields to "Top": `dockedTo` takes the value of `lastDock`
    // after it is assigned.
    bar.dockedTo = bar.lastDock = "Top";
    bar.dockPos = 12;
    BarPlacement& panel = store.bars["dockRubrics"];
    panel.visible = false;
    panel.lastDock = "Right";
    panel.dockRow = 1;
    panel.floatLeft = 300;
    panel.floatTop = 200;
    panel.panel = true;
    panel.dockWidth = 250;
    panel.tabPos = 2;
    panel.tabShown = true;
    ASSERT_TRUE(store.save(dir / "layout.ini", "TBS_"));
    auto text = test::readFile(dir / "layout.ini");
    EXPECT_NE(text.find("[TBS_tlbMain]"), std::string::npos);
    // The same "TBS_" prefix must be passed to `load` as to `save`, or the section names would not
    // match.
    auto back = LayoutStore::load(dir / "layout.ini", "TBS_");
    ASSERT_TRUE(back);
    ASSERT_EQ(back->bars.size(), 2u);
    const auto& d = back->bars.at("dockRubrics");
    EXPECT_FALSE(d.visible);
    EXPECT_EQ(d.lastDock, "Right");
    EXPECT_EQ(d.floatLeft, 300);
    EXPECT_EQ(back->bars.at("tlbMain").dockPos, 12);
    // A panel's own keys come back; a bar's section has none.
    EXPECT_TRUE(d.panel);
    EXPECT_EQ(d.dockWidth, 250);
    EXPECT_EQ(d.tabPos, 2);
    EXPECT_TRUE(d.tabShown);
    // "dockRubrics" sorts before "tlbMain", so its section has to come first in the text.
    ASSERT_LT(text.find("[TBS_dockRubrics]"), text.find("[TBS_tlbMain]")); // sections sorted
    // After sorting, tlbMain's section is the last one, so searching from its header to the end of
    // the text covers only that section.
    EXPECT_EQ(text.find("TabPos", text.find("[TBS_tlbMain]")), std::string::npos);
}

TEST(LayoutStore, NumbersThatDoNotReadAreNamed) {
    // "two" does not read as a number, and neither does an empty value, so both keys are named in
    // `unreadable`.
    const auto ini = IniFile::fromBytes("[TBS_dock]\r\nDockRow=two\r\nDockPos=5\r\nDockWidth=\r\n");
    const BarPlacement b = LayoutStore::fromIni(ini, "TBS_").bars.at("dock");
    EXPECT_EQ(b.unreadable, (std::set<std::string>{"DockRow", "DockWidth"}));
    // An unreadable key leaves its field at zero, while the readable DockPos beside it still gives
    // 5.
    EXPECT_EQ(b.dockRow, 0);
    EXPECT_EQ(b.dockPos, 5);
}

TEST(LayoutStore, ASectionSpelledAgainInOtherLetterCaseIsTheFirstBar) {
    // The two section names differ only in letter case, and only the first one becomes a bar; the
    // second one's DockRow=2 is dropped.
    const auto ini = IniFile::fromBytes("[TBS_dock]\r\nDockRow=1\r\n[TBS_DOCK]\r\nDockRow=2\r\n");
    const LayoutStore store = LayoutStore::fromIni(ini, "TBS_");
    ASSERT_EQ(store.bars.size(), 1u);
    EXPECT_EQ(store.bars.at("dock").dockRow, 1);
    // Writing the store out and reading it back keeps the single bar with its first value, 1.
    const LayoutStore again =
        LayoutStore::fromIni(IniFile::fromBytes(store.toIni("TBS_").toBytes()), "TBS_");
    ASSERT_EQ(again.bars.size(), 1u);
    EXPECT_EQ(again.bars.at("dock").dockRow, 1);
}
