// SPDX-License-Identifier: MIT
#include "directory/rubrics/RubricTreeFile.h"
#include "Cp1251Text.h"
#include "TempDir.h"
#include "directory/rubrics/RubricList.h"

#include <gtest/gtest.h>

using namespace kalvor;
using namespace kalvor::rubrics;

using test::cp;

namespace {

// Only "Больницы" has the flag set. The last name contains a quote and a slash, to test that such
// characters survive the file.
std::vector<RubricSource> sources() {
    return {{cp("Аптеки"), cp("аптека, лекарства"), cp("Медицина"), false},
            {cp("Больницы"), cp("больница"), cp("Медицина"), true},
            {cp("Кафе"), cp("кафе, кофе"), cp("Питание"), false},
            {cp("\"Ёлка\" и др./прочее"), cp("ёлка"), cp("Питание"), false}};
}

// Recursively compares every stored field of two node lists. A failed size ASSERT returns from
// this helper only, and the caller goes on.
void expectSameNodes(const std::vector<TRubricNode>& a, const std::vector<TRubricNode>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].name, b[i].name);
        EXPECT_EQ(a[i].keywords, b[i].keywords);
        EXPECT_EQ(a[i].isRubric, b[i].isRubric);
        EXPECT_EQ(a[i].emphasised, b[i].emphasised);
        EXPECT_EQ(a[i].imageIndex, b[i].imageIndex);
        expectSameNodes(a[i].children, b[i].children);
    }
}

} // namespace

// The same file path is written and read back for each form in turn, so the second write replaces
// the first file.
TEST(RubricTreeFile, BothFormsRoundTripThroughTheFiles) {
    test::TempDir dir;
    for (auto tree : {buildTreeForm(sources()), buildListForm(sources())}) {
        ASSERT_TRUE(writeRubricTree(dir / "t.ktv", tree));
        auto back = readRubricTree(dir / "t.ktv");
        ASSERT_TRUE(back) << back.error().message;
        EXPECT_EQ(back->form, tree.form);
        expectSameNodes(back->roots, tree.roots);
    }
}

// Tree form produces one non-rubric root per group, with kGroupImage, sorted by name. Children are
// also sorted by name, where '"' comes before 'К'. List form has one root per rubric, here 4.
TEST(RubricTreeFile, TreeFormGroupsAndSortsByName) {
    auto tree = buildTreeForm(sources());
    ASSERT_EQ(tree.roots.size(), 2u);
    EXPECT_EQ(tree.roots[0].name, cp("Медицина"));
    EXPECT_FALSE(tree.roots[0].isRubric);
    EXPECT_EQ(tree.roots[0].imageIndex, kGroupImage);
    ASSERT_EQ(tree.roots[1].children.size(), 2u);
    EXPECT_EQ(tree.roots[1].children[0].name, cp("\"Ёлка\" и др./прочее")); // '"' before 'К'
    EXPECT_EQ(tree.roots[1].children[1].imageIndex, kRubricImage);
    EXPECT_EQ(buildListForm(sources()).roots.size(), 4u);
}

// The expected bytes pin down the whole encoding of a one-node list, so any change to the layout
// shows up here.
TEST(RubricTreeFile, NodeFieldsAreStoredAsWideStringsAndBooleans) {
    TRubricTree tree;
    tree.form = RubricForm::List;
    TRubricNode n;
    n.name = cp("Я");
    n.keywords = "k";
    n.isRubric = true;
    n.imageIndex = 4;
    tree.roots.push_back(n);
    auto bytes = serialiseRubricTree(tree);
    const std::string expected =
        std::string("KRTV\x01\x00\x01\x00\x01\x00\x00\x00\x01\x00\x00\x00", 16) +
        std::string("\x00\x00\x00\x00\x04\x00\x00\x00\x10\x00\x00\x00", 12) +
        std::string("\x12\x01\x00\x00\x00\x2F\x04", 7) + // "Я" is U+042F
        std::string("\x12\x01\x00\x00\x00k\x00", 7) + std::string("\x09\x08", 2);
    EXPECT_EQ(bytes, expected);
}

// Each damaged input must be refused with kBadRubricFile, and its message must name a byte offset
// ("at byte").
TEST(RubricTreeFile, DamagedFilesAreRefusedWithAnOffset) {
    const auto good = serialiseRubricTree(buildTreeForm(sources()));
    ASSERT_TRUE(parseRubricTree(good));
    struct Case {
        const char* what;
        std::string bytes;
    };
    // Copies the good bytes and overwrites the single byte at `at`.
    auto patched = [&](std::size_t at, char v) {
        auto b = good;
        b[at] = v;
        return b;
    };
    // Puts a huge value into the four bytes at offset 12, which the "root count" case refers to.
    std::string hugeCount = good;
    hugeCount.replace(12, 4, std::string("\xFF\xFF\xFF\x7F", 4));
    // A header followed by 100 repeated 24-byte groups, making the input the "deep nesting" case
    // refers to.
    std::string deep = "KRTV" + std::string("\x01\x00\x00\x00\x64\x00\x00\x00\x01\x00\x00\x00", 12);
    for (int i = 0; i < 100; ++i)
        deep += std::string("\x01\x00\x00\x00\x00\x00\x00\x00\x0C\x00\x00\x00", 12) +
                std::string("\x12\x00\x00\x00\x00\x12\x00\x00\x00\x00\x08\x08", 12);
    // Each case changes one thing: a single patched byte, a cut or extended tail, an oversized
    // count, excessive depth, or no bytes at all.
    const Case cases[] = {
        {"signature", patched(0, 'X')},
        {"version", patched(4, 2)},
        {"form", patched(6, 7)},
        {"cut tail", good.substr(0, good.size() - 3)},
        {"trailing bytes", good + "x"},
        {"root count", hugeCount},
        {"total count", patched(8, static_cast<char>(good[8] + 1))},
        {"value marker", patched(16 + 12, 0x06)},
        {"boolean marker", patched(16 + 12 + 5 + 2 * 8 + 5 + 2 * 0, 0x07)},
        {"deep nesting", deep},
        {"empty", ""},
    };
    // Every case must fail parsing.
    for (const auto& c : cases) {
        auto r = parseRubricTree(c.bytes);
        ASSERT_FALSE(r) << c.what;
        EXPECT_EQ(r.error().code, kBadRubricFile) << c.what;
        EXPECT_NE(r.error().message.find("at byte"), std::string::npos) << c.what;
    }
}

// Every name is written followed by CRLF, including the last one. The reader also accepts bare LF,
// skips empty lines, and reports a missing file as an error.
TEST(RubricList, LinesRoundTripAndForeignLineEndsAreRead) {
    test::TempDir dir;
    std::vector<std::string> names{cp("Аптеки"), cp("Кафе")};
    ASSERT_TRUE(writeRubricList(dir / "Rubrics.klst", names));
    EXPECT_EQ(test::readFile(dir / "Rubrics.klst"), names[0] + "\r\n" + names[1] + "\r\n");
    auto back = readRubricList(dir / "Rubrics.klst");
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, names);
    EXPECT_EQ(parseRubricList("a\n\nb"), (std::vector<std::string>{"a", "b"}));
    EXPECT_FALSE(readRubricList(dir / "missing.klst"));
}
