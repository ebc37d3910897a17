// SPDX-License-Identifier: MIT
#include "online/HelpContents.h"
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

using namespace kalvor;
using namespace kalvor::online;

namespace {

HelpContents parse(const std::string& utf8) {
    return HelpContents::parse(cp1251::fromUtf8(utf8));
}

// "caption<depth" of every node top to bottom.
std::string outline(const HelpContents& c) {
    std::string out;
    for (int i : c.depthFirst()) {
        const auto& n = c.nodes()[static_cast<std::size_t>(i)];
        out += cp1251::toUtf8(n.caption) + "<" + std::to_string(n.depth) + " ";
    }
    return out;
}

} // namespace

TEST(HelpContents, BuildsTheTreeInFileOrderWithTrimmedFields) {
    auto c = parse("ROOT;Начало;index.htm;LEAF\r\n"
                   "ROOT; Глава 1 ;ch1/index.htm;\r\n"
                   "\tГлава 1\t;Раздел;ch1/a.htm; LEAF \r\n"
                   "Нет такой;Сирота;orphan.htm;LEAF\r\n"
                   "Глава 1;Ещё;ch1/b.htm;LEAF");
    ASSERT_FALSE(c.error());
    EXPECT_EQ(outline(c), "Начало<0 Глава 1<0 Раздел<1 Ещё<1 Сирота<0 ");
    ASSERT_EQ(c.pages().size(), 5u);
    EXPECT_EQ(c.pages()[2], "ch1/a.htm");
    EXPECT_EQ(c.nodes()[1].caption, cp1251::fromUtf8("Глава 1"));
    EXPECT_EQ(helpImage(c.nodes()[0], false), kHelpPage);
    EXPECT_EQ(helpImage(c.nodes()[1], false), kChapterClosed);
    EXPECT_EQ(helpImage(c.nodes()[1], true), kChapterOpen);
    EXPECT_EQ(helpImage(c.nodes()[2], true), kHelpPage);
}

TEST(HelpContents, DuplicateCaptionsAttachToTheFirstInTopToBottomOrder) {
    // Two chapters "Общее": the top-level one is created first, but the one nested under
    // "Б" lies above it in the tree.
    auto c = parse("ROOT;Б;b.htm;\n"
                   "ROOT;Общее;g1.htm;\n"
                   "Б;Общее;g2.htm;\n"
                   "Общее;Дочь;d.htm;LEAF\n");
    ASSERT_FALSE(c.error());
    EXPECT_EQ(c.nodes()[3].parent, 2);
    EXPECT_EQ(outline(c), "Б<0 Общее<1 Дочь<2 Общее<0 ");
}

TEST(HelpContents, CaptionsMatchWithLetterCase) {
    auto c = parse("ROOT;Глава;a.htm;\nглава;Раздел;b.htm;LEAF\n");
    EXPECT_EQ(c.nodes()[1].parent, -1);
}

TEST(HelpContents, AShortLineStopsTheReadingKeepingTheNodesBefore) {
    auto c = parse("ROOT;Один;1.htm;LEAF\r\nROOT;Два;2.htm;LEAF\r\nROOT;Три;3.htm\r\nROOT;Четыре;4."
                   "htm;LEAF\r\n");
    ASSERT_TRUE(c.error());
    EXPECT_NE(c.error()->message.find("line 3"), std::string::npos) << c.error()->message;
    EXPECT_EQ(c.nodes().size(), 2u);
    EXPECT_EQ(c.pages().size(), 2u);
    // An empty line is a short line as well.
    EXPECT_EQ(parse("ROOT;Один;1.htm;LEAF\n\nROOT;Два;2.htm;LEAF\n").nodes().size(), 1u);
}

TEST(HelpContents, FindsTheNodeOfAPageAsTheViewNamesIt) {
    auto c = parse(
        "ROOT;Начало;index.htm;LEAF\nROOT;Глава;Ch1/Part 2.htm;\nROOT;Снова;index.htm;LEAF\n");
    EXPECT_EQ(c.nodeOfPage("index.htm"), 0); // the first of two nodes with that page
    EXPECT_EQ(c.nodeOfPage("/ch1/part%202.htm"), 1);
    EXPECT_EQ(c.nodeOfPage("ch1/other.htm"), -1);
}

TEST(HelpContents, AMissingFileGivesAnEmptyTreeAndAnError) {
    auto c = HelpContents::read("/nonexistent/Help.ktv");
    EXPECT_TRUE(c.nodes().empty());
    EXPECT_TRUE(c.error());
}
