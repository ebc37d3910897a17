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
#include <thread>

using namespace kalvor::directory;
using kalvor::test::cp;
using kalvor::test::TempDir;

namespace {

// The text SQLite keeps for the user table of a User.kmap.
std::string userTableSql(const std::filesystem::path& userKmap) {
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
    EXPECT_EQ(userTableSql(settings / "User.kmap"), std::string(kCreateUserTable));
    EXPECT_TRUE(db.UQuery.active());
    EXPECT_EQ(db.UQuery.recordCount(), 0);
    EXPECT_EQ(db.UQuery.fieldNames(),
              (std::vector<std::string>{"ContactID", "UserFav", "UserComment", "UserCommentFlag"}));
}

TEST_F(DataBaseTest, AttachesFromAFolderWhosePathHoldsQuotes) {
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
    auto s = db.open(dir / "nowhere" / "City.kmap", settings);
    ASSERT_FALSE(s);
    EXPECT_NE(s.error().message.find("City.kmap"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "nowhere"));
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(db.organisationCount().error().code, SQLITE_MISUSE);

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
    auto emptyCity = kalvor::test::writeCityKmap(empty.path(), DirectoryData{});
    ASSERT_TRUE(db.open(emptyCity, settings));
    EXPECT_EQ(*db.organisationCount(), 0);
    EXPECT_EQ(*db.phoneCount(), 0);
    EXPECT_EQ(*db.emailOrganisationCount(), 0);
}

TEST_F(DataBaseTest, RubricIdentifierByExactName) {
    auto data = kalvor::test::fiveOrganisations();
    data.rubrics.push_back({7, cp("Бюро д'Артаньяна"), "", ""});
    kalvor::test::writeCityKmap(dir.path(), data);
    TDataBase db;
    ASSERT_TRUE(db.open(city, settings));
    EXPECT_EQ(db.rubricId(cp("Аптеки")), 1);
    EXPECT_EQ(db.rubricId(cp("Бюро д'Артаньяна")), 7);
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

TEST_F(DataBaseTest, UserFileWithoutTheTableCountsAsNoUserDatabase) {
    std::ofstream(settings / "User.kmap").close(); // an empty file
    TDataBase db;
    ASSERT_TRUE(db.open(city, settings));
    EXPECT_FALSE(db.userDatabaseAttached());
    EXPECT_EQ(db.setFavourite(1, true).error().code, kNoUserDatabase);
}

TEST_F(DataBaseTest, DeletedUserDatabaseIsCreatedEmptyOnTheNextRun) {
    {
        TDataBase db;
        ASSERT_TRUE(db.open(city, settings));
        ASSERT_TRUE(db.setFavourite(1, true));
    }
    std::filesystem::remove(settings / "User.kmap");
    TDataBase db;
    ASSERT_TRUE(db.open(city, settings));
    EXPECT_TRUE(db.userDatabaseAttached());
    EXPECT_EQ(db.UQuery.recordCount(), 0);
}

} // namespace
