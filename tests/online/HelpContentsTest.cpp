// SPDX-License-Identifier: MIT
#include "online/HelpContents.h"
#include "platform/Cp1251.h"

#include <gtest/gtest.h>

#include <random>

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

namespace {

// The parent rule read literally: before each line, walk the tree built so far top to bottom
// and take the first node with the line's parent caption.
std::vector<int> referenceParents(const std::vector<std::pair<std::string, std::string>>& lines) {
    std::vector<int> parent;
    std::vector<std::vector<int>> children;
    std::vector<std::string> caption;
    for (const auto& [wanted, own] : lines) {
        std::vector<int> order, stack;
        for (int i = static_cast<int>(parent.size()) - 1; i >= 0; --i)
            if (parent[static_cast<std::size_t>(i)] < 0) stack.push_back(i);
        int found = -1;
        while (!stack.empty() && found < 0) {
            const int i = stack.back();
            stack.pop_back();
            if (caption[static_cast<std::size_t>(i)] == wanted) found = i;
            const auto& kids = children[static_cast<std::size_t>(i)];
            stack.insert(stack.end(), kids.rbegin(), kids.rend());
        }
        if (found >= 0) children[static_cast<std::size_t>(found)].push_back(int(parent.size()));
        parent.push_back(found);
        children.emplace_back();
        caption.push_back(own);
    }
    return parent;
}

} // namespace

TEST(HelpContents, ParentsFollowTheTopToBottomRuleInDeepTreesWithRepeatedCaptions) {
    // Few captions over many lines: chains, repeats above and below the first of a caption.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        const int captions = 2 + static_cast<int>(random() % 6);
        std::vector<std::pair<std::string, std::string>> lines;
        std::string file;
        for (int i = 0; i < 120; ++i) {
            const std::string parent = "c" + std::to_string(random() % (captions + 1));
            const std::string own = "c" + std::to_string(random() % captions);
            lines.emplace_back(parent, own);
            file += parent + ";" + own + ";p" + std::to_string(i) + ".htm;\n";
        }
        const auto c = HelpContents::parse(file);
        ASSERT_EQ(c.nodes().size(), lines.size());
        const auto expected = referenceParents(lines);
        for (std::size_t i = 0; i < lines.size(); ++i)
            ASSERT_EQ(c.nodes()[i].parent, expected[i]) << "seed " << seed << ", line " << i + 1;
    }
}

TEST(HelpContents, TwoDeepBranchesSharingCaptionsAttachBelowTheUpperOne) {
    // Two chains of 3000 chapters, then children of the caption both chains end in: every one
    // goes below the end of the first chain, which lies higher in the tree.
    std::string file;
    for (const char* branch : {"a", "b"})
        for (int i = 0; i < 3000; ++i)
            file += (i == 0 ? std::string("ROOT") : branch + std::to_string(i - 1)) + ";" +
                    (i == 2999 ? std::string("end") : branch + std::to_string(i)) + ";x.htm;\n";
    for (int i = 0; i < 2000; ++i)
        file += "end;leaf;y.htm;LEAF\n";
    const auto c = HelpContents::parse(file);
    ASSERT_FALSE(c.error());
    ASSERT_EQ(c.nodes().size(), 8000u);
    EXPECT_EQ(c.nodes()[6000].parent, 2999);
    EXPECT_EQ(c.nodes()[7999].parent, 2999);
    EXPECT_EQ(c.nodes()[7999].depth, 3000);
    EXPECT_EQ(c.nodes()[2999].children.size(), 2000u);
    EXPECT_TRUE(c.nodes()[5999].children.empty());
}
