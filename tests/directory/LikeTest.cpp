// SPDX-License-Identifier: MIT
// LIKE over CP1251: Latin letters without regard to case, every other byte exactly.
#include "directory/Cp1251Like.h"
#include "directory/SqlQuote.h"
#include "directory/SqliteConnection.h"
#include "support/TempDir.h"
#include "support/directory/DirectoryFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace kalvor::directory;
using kalvor::test::cp;

namespace {

struct LikeCase {
    const char* pattern; // UTF-8, stored as CP1251
    const char* text;
    bool match;
};

const LikeCase kCases[] = {
    {"Луна", "Луна", true},                 // the same word
    {"Луна", "Лира", false},                // another word of the same length
    {"луна", "Луна", false},                // another letter case: Cyrillic compares exactly
    {"ёж", "Ёж", false},                    //   Ё included
    {"%Луна%", "Аптека Луна", true},        // contains
    {"%Луна%", "Аптека Лира", false},       //   only that word
    {"Апт%", "Аптека Луна", true},          // starts with
    {"абв", "фхц", false},                  // what SQLite's own LIKE gets wrong on CP1251
    {"LIRA@cafe.RU", "Lira@Cafe.ru", true}, // Latin letters ignore case
    {"_ира", "Лира", true},                 // "_" is one CP1251 byte
    {"Л_а", "Лира", false},
    {"%", "", true},
    {"", "", true},
    {"", "x", false},
    {"a%b%c", "aXXbYYc", true},
    {"a%b%c", "aXXbYY", false},
    {"%a%a", "aaa", true},
};

TEST(LikeCp1251, FollowsTheDirectoryRule) {
    for (const auto& c : kCases) {
        EXPECT_EQ(likeCp1251(cp(c.pattern), cp(c.text)), c.match) << c.pattern << " / " << c.text;
    }
}

TEST(LikeCp1251, EscapeMakesTheNextByteLiteral) {
    EXPECT_TRUE(likeCp1251("100!%", "100%", '!'));
    EXPECT_FALSE(likeCp1251("100!%", "1000", '!'));
    EXPECT_TRUE(likeCp1251("a!_c", "a_c", '!'));
    EXPECT_FALSE(likeCp1251("a!_c", "abc", '!'));
}

// The function registered on every connection answers the LIKE operator of statements, in its
// two- and three-argument forms, and NULL stays NULL.
TEST(LikeCp1251, ReplacesTheOperatorOnOurConnections) {
    kalvor::test::TempDir dir;
    auto c = SqliteConnection::open(dir / "t.db", OpenMode::Create);
    ASSERT_TRUE(c);
    auto value = [&](const std::string& sql) {
        auto st = c->prepare(sql);
        EXPECT_TRUE(st) << (st ? "" : st.error().message);
        if (!st) return std::string("error");
        auto row = st->step();
        EXPECT_TRUE(row && *row);
        return st->isNull(0) ? std::string("null") : std::to_string(st->columnInt(0));
    };
    for (const auto& k : kCases) {
        auto sql = "SELECT " + quoteSql(cp(k.text)) + " LIKE " + quoteSql(cp(k.pattern));
        EXPECT_EQ(value(sql), k.match ? "1" : "0") << k.pattern << " / " << k.text;
    }
    EXPECT_EQ(value("SELECT '5%' LIKE '5!%' ESCAPE '!'"), "1");
    EXPECT_EQ(value("SELECT '55' LIKE '5!%' ESCAPE '!'"), "0");
    EXPECT_EQ(value("SELECT NULL LIKE 'a'"), "null");
    EXPECT_FALSE(c->prepare("SELECT 'a' LIKE 'a' ESCAPE 'xy'")->step());
}

// Why the function exists: SQLite's own LIKE takes CP1251 Cyrillic words of one length for
// equal. Should a later SQLite read these bytes differently, this test tells us.
TEST(LikeCp1251, SqliteOwnLikeConfusesCyrillicWords) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    auto sql = "SELECT " + quoteSql(cp("абв")) + " LIKE " + quoteSql(cp("фхц"));
    ASSERT_EQ(sqlite3_prepare_v2(raw, sql.c_str(), -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 1);
    sqlite3_finalize(st);
    sqlite3_close(raw);
}

TEST(SqlQuote, QuotesAndDoublesInnerQuotes) {
    EXPECT_EQ(quoteSql(""), "''");
    EXPECT_EQ(quoteSql("abc"), "'abc'");
    EXPECT_EQ(quoteSql("д'Арк"), "'д''Арк'");
    EXPECT_EQ(quoteSql("'); DROP TABLE Contacts; --"), "'''); DROP TABLE Contacts; --'");
    EXPECT_EQ(quoteSql(std::string("ab\0cd", 5)), "'ab'");
    EXPECT_EQ(formatSql("a %s b %d c %x", {"1", "2"}), "a 1 b 2 c %x");
    EXPECT_EQ(formatSql("%s", {"100%s"}), "100%s"); // values are not scanned again
}

} // namespace
