// SPDX-License-Identifier: MIT
// The text rules that index and query share: folding, keyboard layouts, slips of a finger.
#include "platform/Cp1251.h"
#include "support/directory/DirectoryFixture.h"
#include "unisearch/KeyboardLayout.h"
#include "unisearch/Normalise.h"
#include "unisearch/QueryText.h"
#include "unisearch/Typo.h"

#include <gtest/gtest.h>

namespace {

using namespace kalvor::unisearch;
using kalvor::test::cp;
namespace cp1251 = kalvor::cp1251;

// Covers all 256 bytes. The folded byte folds to itself and is a blank, a digit, or a lower-case
// letter that has an upper-case form. No byte that has case is folded to a blank.
TEST(Normalise, FoldsEveryByteToABreakADigitOrASmallLetterAndIsIdempotent) {
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        const unsigned char f = foldByte(byte);
        SCOPED_TRACE(b);
        EXPECT_EQ(foldByte(f), f);
        const bool digit = f >= '0' && f <= '9';
        EXPECT_TRUE(f == ' ' || digit || (cp1251::toLower(f) == f && cp1251::toUpper(f) != f));
        // Every letter keeps being a letter: no letter is lost to a word break.
        if (cp1251::toUpper(byte) != cp1251::toLower(byte)) EXPECT_NE(f, ' ');
    }
    // Ё and ё both fold to е, so words with and without the dieresis match.
    const unsigned char ye = static_cast<unsigned char>(cp("е")[0]);
    EXPECT_EQ(foldByte(static_cast<unsigned char>(cp("Ё")[0])), ye);
    EXPECT_EQ(foldByte(static_cast<unsigned char>(cp("ё")[0])), ye);
}

// Runs of breaks collapse to one blank and the ends are trimmed: "  «Кафе»  Лира! " gives "кафе
// лира". Punctuation alone gives an empty string.
TEST(Normalise, TurnsPunctuationAndQuotesIntoSingleBlanks) {
    const std::pair<const char*, const char*> cases[] = {
        {"  «Кафе»  Лира! ", "кафе лира"}, {"ООО \"Ёлка-2000\"", "ооо елка 2000"},
        {"info@Luna.RU", "info luna ru"},  {"Военкомат № 15", "военкомат 15"},
        {"ул. Мира, 5/1", "ул мира 5 1"},  {"!?.,;:«»\"'", ""},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(cp1251::toUtf8(normalise(cp(in))), out) << in;
    const std::string once = normalise(cp("«ЁЛКА» — Ёж"));
    EXPECT_EQ(normalise(once), once);
}

// phoneDigits keeps only digits, so "+7 (8442) 22-33-44" gives 11 of them. A phone query has only
// digits and separators and at least five digits: "12-34" has four, and any letter disqualifies
// the text.
TEST(Normalise, PhoneQueriesAreDigitsAndSeparatorsWithFiveDigitsOrMore) {
    EXPECT_EQ(phoneDigits("+7 (8442) 22-33-44"), "78442223344");
    const std::pair<const char*, bool> cases[] = {
        {"22-33-44", true}, {"223344", true}, {"+7 8442 22-33-44", true}, {"(8442) 22.33.44", true},
        {"12-34", false},   {"1234", false},  {"22-33-44 а", false},      {"12a345", false},
    };
    for (auto [text, phone] : cases)
        EXPECT_EQ(isPhoneQuery(text), phone) << text;
}

// Switching the layout twice gives every byte back, so a reading in the other layout can always be
// turned back into the typed one.
TEST(KeyboardLayout, SwitchingTwiceGivesEveryByteBack) {
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        EXPECT_EQ(switchLayout(switchLayout(byte)), byte) << b;
    }
    EXPECT_EQ(switchLayout(cp("ktybyf")), cp("ленина"));
    EXPECT_EQ(switchLayout(cp("ыфьыгтп")), "samsung");
    EXPECT_EQ(switchLayout(cp("[kt,")), cp("хлеб"));
    EXPECT_EQ(switchLayout(cp("`krf;")), cp("ёлкаж"));
    // Digits and blanks stay as they are; Cyrillic capitals map to Latin capitals.
    EXPECT_EQ(switchLayout(cp("12 ДОМ")), "12 LJV");
}

// Tokens with no letter in either layout are dropped, so "!!" adds none. "[kt," is one token: as
// typed it reads as the word "kt", since brackets and commas break words. In the other layout
// those keys are letters, so it reads "хлеб".
TEST(QueryText, ReadsEachTokenAsTypedAndInTheOtherLayout) {
    const auto tokens = parseQuery(cp("ktybyf 12а [kt, !!"));
    ASSERT_EQ(tokens.size(), 3u); // "!!" stands for no word in either layout
    EXPECT_EQ(tokens[0].typed, std::vector<std::string>{"ktybyf"});
    EXPECT_EQ(tokens[0].layout, std::vector<std::string>{cp("ленина")});
    EXPECT_EQ(tokens[1].typed, std::vector<std::string>{cp("12а")});
    EXPECT_EQ(tokens[2].typed, std::vector<std::string>{"kt"});
    EXPECT_EQ(tokens[2].layout, std::vector<std::string>{cp("хлеб")});
    // A token of digits has no other-layout reading.
    EXPECT_TRUE(parseQuery("12 345")[0].layout.empty()); // digits read the same
}

// At most one insertion, deletion, substitution or swap of neighbours is accepted. "линена" needs
// two substitutions and "лен" three insertions, so both fail.
TEST(Typo, OneEditInsertDeleteReplaceOrSwapOfNeighbours) {
    struct Case {
        const char *a, *b;
        bool near;
    };
    const Case cases[] = {
        {"ленина", "ленина", true},  {"ленена", "ленина", true},  {"лениан", "ленина", true},
        {"ленин", "ленина", true},   {"леннина", "ленина", true}, {"елнина", "ленина", true},
        {"лнеина", "ленина", true},  {"леина", "ленина", true},   {"ленанн", "ленина", false},
        {"линена", "ленина", false}, {"лен", "ленина", false},    {"аленин", "ленина", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withinOneEdit(cp(c.a), cp(c.b)), c.near) << c.a << " " << c.b;
    // The query is matched against the start of the longer word: "ленен" is one edit from "ленин",
    // the start of "ленинградская", but "лен" is shorter than the query.
    EXPECT_TRUE(prefixWithinOneEdit(cp("ленен"), cp("ленинградская")));
    EXPECT_FALSE(prefixWithinOneEdit(cp("ленен"), cp("лен")));
    // The test expects correction for "ленин" but not for the four-letter "кафа" or for "дом12",
    // which mixes letters and digits.
    EXPECT_TRUE(typoCorrectable(cp("ленин")));
    EXPECT_FALSE(typoCorrectable(cp("кафа")));
    EXPECT_FALSE(typoCorrectable(cp("дом12")));
    EXPECT_TRUE(mayBeSlip(cp("слон"))); // "салон" with a letter lost
    EXPECT_FALSE(mayBeSlip(cp("кот")));
    EXPECT_FALSE(mayBeSlip(cp("12345")));
}

} // namespace
