// SPDX-License-Identifier: MIT
// TDataBase: opening the directory, the user database, counts, rubric look-up, favourites.
#include "directory/DataBase.h"
#include "directory/ContactRecord.h"
#include "directory/DirectoryError.h"
#include "support/TempDir.h"
#include "support/directory/DirectoryFixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <functional>
#include <thread>

using namespace kalvor::directory;
using kalvor::test::cp;
using kalvor::test::TempDir;

namespace {

// The text SQLite keeps for the user table of a User.kmap.
std::string userTableSql(const std::filesystem::path& userKmap) {
    // sqlite3_open_v2 can hand back a handle even when it fails, so the handle is closed on every
    // path. The result is empty if the file cannot be opened or has no UContacts entry.
    sqlite3* raw = nullptr;
    std::string out;
    if (sqlite3_open_v2(userKmap.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw, "SELECT sql FROM sqlite_master WHERE name = 'UContacts'", -1, &st,
                           nullptr);
        if (st && sqlite3_step(st) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
    }
    sqlite3_close(raw);
    return out;
}

class DataBaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        city = kalvor::test::writeCityKmap(dir.path(), kalvor::test::fiveOrganisations());
        settings = dir / "settings";
        std::filesystem::create_directories(settings);
    }
    // Runs on BQuery, so BQuery is left on that row. Later fieldByName checks read the columns
    // from it.
    int userRows(TDataBase& db, std::int64_t contactId) {
        int n = 0;
        EXPECT_TRUE(db.runQuery(db.BQuery, "SELECT * FROM UContacts WHERE ContactID = " +
                                               std::to_string(contactId)));
        n = db.BQuery.recordCount();
        return n;
    }
    TempDir dir;
    std::filesystem::path city, settings;
};

TEST_F(DataBaseTest, CreatesTheUserDatabaseWithTheExactTableStatementAndAttachesIt) {
    TDataBase db;
    ASSERT_TRUE(db.open(city, settings));
    EXPECT_TRUE(db.userDatabaseAttached());
    // The stored CREATE text must match the constant byte for byte, not just have the same
    // columns.
    EXPECT_EQ(userTableSql(settings / "User.kmap"), std::string(kCreateUserTable));
    EXPECT_TRUE(db.UQuery.active());
    EXPECT_EQ(db.UQuery.recordCount(), 0);
    EXPECT_EQ(db.UQuery.fieldNames(),
              (std::vector<std::string>{"ContactID", "UserFav", "UserComment", "UserCommentFlag"}));
}

TEST_F(DataBaseTest, AttachesFromAFolderWhosePathHoldsQuotes) {
    // The folder name holds a single quote, double quotes, a semicolon, "$" and "%". Attaching
    // must pass the path through intact, and a favourite must then be writable there.
    auto odd = dir / "it's \"my\" folder; $HOME %s";
    std::filesystem::create_directories(odd);
    TDataBase db;
    ASSERT_TRUE(db.open(city, odd));
    EXPECT_TRUE(db.userDatabaseAttached());
    EXPECT_TRUE(std::filesystem::exists(odd / "User.kmap"));
    EXPECT_TRUE(db.setFavourite(3, true));
    EXPECT_EQ(userRows(db, 3), 1);
}

TEST_F(DataBaseTest, MissingDirectoryIsAnErrorAndCreatesNoFile) {
    TDataBase db;
    // A missing directory fails with the file's name in the message and creates no folders. Later
    // calls on the unopened object report SQLITE_MISUSE.
    auto s = db.open(dir / "nowhere" / "City.kmap", settings);
    ASSERT_FALSE(s);
    EXPECT_NE(s.error().message.find("City.kmap"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(db.organisationCount().error().code, SQLITE_MISUSE);

    // 4096 bytes of 'x' are not a database file. The open fails and the object stays closed.
    auto garbage = dir.write("garbage/City.kmap", std::string(4096, 'x'));
    s = db.open(garbage, settings);
    ASSERT_FALSE(s);
    EXPECT_NE(s.error().message.find("not a directory database"), std::string::npos);
    EXPECT_FALSE(db.isOpen());
}

TEST_F(DataBaseTest, CountsOfTheAboutBox) {
    TDataBase db;
    ASSERT_TRUE(db.open(city, settings));
    EXPECT_EQ(*db.organisationCount(), 5);
    EXPECT_EQ(*db.phoneCount(), 5);
    EXPECT_EQ(*db.emailOrganisationCount(), 3);

    TempDir empty;
    // An empty data set must count 0 everywhere rather than fail.
    auto emptyCity = kalvor::test::writeCityKmap(empty.path(), DirectoryData{});
    ASSERT_TRUE(db.open(emptyCity, settings));
    EXPECT_EQ(*db.organisationCount(), 0);
    EXPECT_EQ(*db.phoneCount(), 0);
    EXPECT_EQ(*db.emailOrganisationCount(), 0);
}

TEST_F(DataBaseTest, RubricIdentifierByExactName) {
    auto data = kalvor::test::fiveOrganisations();
    data.rubrics.push_back({7, cp("Бюро д'Артаньяна"), "", ""});
    // Writes into the same folder as SetUp, so opening city sees the extra rubric.
    kalvor::test::writeCityKmap(dir.path(), data);
    TDataBase db;
    ASSERT_TRUE(db.open(city, settings));
    EXPECT_EQ(db.rubricId(cp("Аптеки")), 1);
    EXPECT_EQ(db.rubricId(cp("Бюро д'Артаньяна")), 7);
    // The apostrophe is doubled in the literal, so the name matches exactly. The injection text
    // likewise becomes a plain string that matches nothing.
    EXPECT_EQ(db.BQuery.sql(),
              cp("SELECT RubricTree.RubricID FROM RubricTree WHERE RubricTree.RubricName = "
                 "'Бюро д''Артаньяна'"));
    EXPECT_EQ(db.rubricId(cp("аптеки")), -1); // "=" compares bytes
    EXPECT_EQ(db.rubricId("' OR 1=1 --"), -1);
}

TEST_F(DataBaseTest, ContactsAreReadByPosition) {
    TDataBase db;
    ASSERT_TRUE(db.open(city, settings));
    ASSERT_TRUE(db.runQuery(db.RQuery, "SELECT * FROM Contacts WHERE ContactID = 1"));
    // contactAt reads columns by position. The fieldByName call shows that lookup by name ignores
    // letter case.
    ContactRecord r = contactAt(db.RQuery);
    EXPECT_EQ(r.id, 1);
    EXPECT_EQ(r.name, cp("Аптека Луна"));
    EXPECT_EQ(r.www, "www.luna-apteka.ru");
    EXPECT_EQ(r.email, "info@luna.ru");
    EXPECT_EQ(r.icq, "123456");
    EXPECT_EQ(r.bannerSize, static_cast<std::int64_t>(r.banner.size()));
    EXPECT_EQ(r.banner.substr(0, 8), "head\x89PNG");
    EXPECT_TRUE(r.marked);
    EXPECT_EQ(r.note, cp("Заметка 1"));
    EXPECT_EQ(db.RQuery.fieldByName("contactpriority").asInt(), 5);
}

TEST_F(DataBaseTest, FavouriteRowIsWrittenOnceAndClearingKeepsIt) {
    TDataBase db;
    ASSERT_TRUE(db.open(city, settings));
    ASSERT_TRUE(db.setFavourite(2, true));
    // A second mark of the same organisation must not add a row. Unmarking sets UserFav to 0 and
    // keeps the row, and clearFavourites does the same.
    ASSERT_TRUE(db.setFavourite(2, true));
    EXPECT_EQ(userRows(db, 2), 1);
    EXPECT_EQ(db.BQuery.fieldByName("UserFav").asInt(), 1);
    EXPECT_EQ(db.BQuery.fieldByName("UserComment").asText(), "");
    EXPECT_EQ(db.BQuery.fieldByName("UserCommentFlag").asInt(), 0);
    EXPECT_EQ(db.UQuery.recordCount(), 1);

    ASSERT_TRUE(db.setFavourite(2, false));
    EXPECT_EQ(userRows(db, 2), 1);
    EXPECT_EQ(db.BQuery.fieldByName("UserFav").asInt(), 0);

    ASSERT_TRUE(db.setFavourite(4, true));
    ASSERT_TRUE(db.clearFavourites());
    EXPECT_EQ(userRows(db, 4), 1);
    EXPECT_EQ(db.BQuery.fieldByName("UserFav").asInt(), 0);
}

// Two program instances share one User.kmap and mark the same organisations at once.
TEST_F(DataBaseTest, ConcurrentMarkingKeepsOneRowPerOrganisation) {
    // Two handles on one User.kmap mark the same five organisations in opposite directions from
    // two threads. Only the row count is checked, because which value wins depends on timing.
    TDataBase a, b;
    ASSERT_TRUE(a.open(city, settings));
    ASSERT_TRUE(b.open(city, settings));
    auto mark = [](TDataBase* db, bool value) {
        for (int round = 0; round < 10; ++round)
            for (std::int64_t id = 1; id <= 5; ++id)
                (void)db->setFavourite(id, value);
    };
    std::thread ta(mark, &a, true), tb(mark, &b, false);
    ta.join();
    tb.join();
    for (std::int64_t id = 1; id <= 5; ++id)
        EXPECT_EQ(userRows(a, id), 1) << id;
}

TEST_F(DataBaseTest, WithoutUserDatabaseFavouritesReportUnavailable) {
    // A plain file as the settings folder leaves no user database. Queries naming UContacts fail
    // with kNoUserDatabase, while queries on the directory alone still work.
    auto notAFolder = dir.write("settings-file", "x");
    TDataBase db;
    ASSERT_TRUE(db.open(city, notAFolder));
    EXPECT_FALSE(db.userDatabaseAttached());
    auto s = db.runQuery(db.RQuery, "SELECT Contacts.* FROM Contacts, UContacts WHERE "
                                    "(UContacts.UserFav = 1)");
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().code, kNoUserDatabase);
    EXPECT_EQ(db.setFavourite(1, true).error().code, kNoUserDatabase);
    EXPECT_EQ(db.clearFavourites().error().code, kNoUserDatabase);
    EXPECT_TRUE(db.runQuery(db.RQuery, "SELECT * FROM Contacts"));
    EXPECT_EQ(db.RQuery.recordCount(), 5);
}

// What an earlier run, an interrupted creation or another program left as User.kmap.
struct UserFileCase {
    const char* what;
    std::function<void(const std::filesystem::path&)> make; // nullptr: no file
    bool favourites;
};

// sqlite3_open creates the file if it is missing. The ASSERT only returns from this helper.
void runSql(const std::filesystem::path& file, const char* sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &raw), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(raw);
}

TEST_F(DataBaseTest, UserFileStatesDecideWhetherFavouritesWork) {
    // A missing file, an empty file, a database without tables, or a database with another table
    // all end up with favourites working. Bytes that are not a database leave favourites off and
    // the file untouched.
    const UserFileCase cases[] = {
        {"missing", nullptr, true},
        {"empty", [](const auto& f) { std::ofstream(f).close(); }, true},
        {"database without tables", [](const auto& f) { runSql(f, "PRAGMA user_version = 7"); },
         true},
        {"another table", [](const auto& f) { runSql(f, "CREATE TABLE Notes (Text VARCHAR(20))"); },
         true},
        {"no database", [](const auto& f) { std::ofstream(f) << std::string(3000, 'x'); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir folder;
        const auto user = folder / "User.kmap";
        if (c.make) c.make(user);
        // The earlier content is read only when a file was made, to check in the last case that it
        // is unchanged.
        const std::string before = c.make ? kalvor::test::readFile(user) : "";
        TDataBase db;
        ASSERT_TRUE(db.open(city, folder.path()));
        EXPECT_EQ(db.userDatabaseAttached(), c.favourites);
        EXPECT_EQ(bool(db.setFavourite(2, true)), c.favourites);
        if (c.favourites) {
            EXPECT_EQ(userTableSql(user), std::string(kCreateUserTable));
            EXPECT_EQ(userRows(db, 2), 1);
        } else {
            EXPECT_EQ(kalvor::test::readFile(user), before); // left as it was
        }
    }
    // A table another program put beside ours survives.
    TempDir folder;
    // A foreign table stays in the file and is reachable under the UserDB schema name after
    // attaching.
    runSql(folder / "User.kmap", "CREATE TABLE Notes (Text VARCHAR(20)); INSERT INTO Notes "
                                 "VALUES ('kept')");
    TDataBase db;
    ASSERT_TRUE(db.open(city, folder.path()));
    ASSERT_TRUE(db.runQuery(db.BQuery, "SELECT Text FROM UserDB.Notes"));
    EXPECT_EQ(db.BQuery.field(0).asText(), "kept");
}

TEST_F(DataBaseTest, StreetNamesIgnoreLetterCaseAndHousesFollowTheirStreet) {
    auto data = kalvor::test::fiveOrganisations();
    // The expected order puts lowercase "абрикосовая" before "Бульвар". In CP1251 bytes, lowercase
    // а (0xE0) comes after uppercase Б (0xC1), so this order only holds if letter case is ignored.
    data.streets.push_back({4, cp("абрикосовая")});
    data.streets.push_back({5, cp("Бульвар д'Артаньяна")});
    data.streets.push_back({6, "???"});
    data.addresses.push_back({52, 5, 5, "3", ""});
    data.addresses.push_back({53, 4, 5, "1", ""});
    TempDir other;
    auto otherCity = kalvor::test::writeCityKmap(other.path(), data);
    TDataBase db;
    ASSERT_TRUE(db.open(otherCity, settings));
    auto streets = db.streetNames();
    ASSERT_TRUE(streets);
    EXPECT_EQ(*streets, (std::vector<std::string>{cp("абрикосовая"), cp("Бульвар д'Артаньяна"),
                                                  cp("Ленина"), cp("Мира"), cp("Садовая")}));
    // The two houses come back sorted, as "1" before "3". An unknown street gives an empty list
    // rather than an error.
    EXPECT_EQ(*db.housesOf(cp("Бульвар д'Артаньяна")), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(*db.housesOf(cp("Ленина")), (std::vector<std::string>{"10"}));
    EXPECT_TRUE(db.housesOf(cp("Нет такой"))->empty());
}

TEST_F(DataBaseTest, DeletedUserDatabaseIsCreatedEmptyOnTheNextRun) {
    {
        TDataBase db;
        ASSERT_TRUE(db.open(city, settings));
        ASSERT_TRUE(db.setFavourite(1, true));
    }
    // After the file is deleted, the next open recreates it with no rows.
    std::filesystem::remove(settings / "User.kmap");
    TDataBase db;
    ASSERT_TRUE(db.open(city, settings));
    EXPECT_TRUE(db.userDatabaseAttached());
    EXPECT_EQ(db.UQuery.recordCount(), 0);
}

} // namespace
