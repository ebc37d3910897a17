// SPDX-License-Identifier: MIT
#include "directory/DataBase.h"

#include "directory/DirectoryError.h"
#include "directory/SqlQuote.h"

namespace kalvor::directory {
namespace {
constexpr std::string_view kUserView = "SELECT UContacts.* FROM UContacts;";
} // namespace

TDataBase::TDataBase() = default;

Status TDataBase::open(const std::filesystem::path& cityKmap,
                       const std::filesystem::path& settingsFolder) {
    close();
    auto connection = SqliteConnection::open(cityKmap, OpenMode::Existing);
    if (!connection) return connection.error();
    DBConnection = std::move(*connection);
    // SQLite reads the file lazily; a file that is no database fails here, not in a search.
    if (auto check = countRows("SELECT name FROM sqlite_master"); !check) {
        DBConnection.close();
        return Error{check.error().code, "not a directory database: " + cityKmap.string() + ": " +
                                             check.error().message};
    }
    // Errors here only mean: no favourites and comments in this run.
    (void)attachUserDatabase(settingsFolder);
    return Ok{};
}

void TDataBase::close() {
    for (TDataQuery* q : {&RQuery, &CQuery, &BQuery, &AQuery, &SQuery, &RubricQuery, &PhoneQuery,
                          &BanQuery, &UQuery})
        q->close();
    DBConnection.close();
    userAttached_ = false;
}

Status TDataBase::attachUserDatabase(const std::filesystem::path& settingsFolder) {
    if (settingsFolder.empty()) return Error{kNoUserDatabase, "no settings folder"};
    std::error_code ec;
    auto folder = std::filesystem::absolute(settingsFolder, ec);
    if (ec) return Error{ec.value(), ec.message()};
    auto path = folder / std::string(kUserFileName);
    if (!std::filesystem::exists(path, ec)) {
        auto created = SqliteConnection::open(path, OpenMode::Create);
        if (!created) return created.error();
        auto made = created->execute(kCreateUserTable);
        if (!made) {
            created->close();
            std::filesystem::remove(path, ec);
            return made.error();
        }
    }
    // The path is bound as a parameter, so quotes and other characters in it reach SQLite
    // as they are; it is absolute, so it is never taken for a "file:" address.
    {
        auto attach = DBConnection.prepare("ATTACH DATABASE ? AS UserDB");
        if (!attach) return attach.error();
        if (auto b = attach->bind(1, path.string()); !b) return b.error();
        if (auto s = attach->step(); !s) return s.error();
    }

    // A User.kmap without the user table (an empty file, say) is as good as none.
    auto hasTable = countRows(
        "SELECT name FROM UserDB.sqlite_master WHERE type = 'table' AND name = 'UContacts'");
    if (!hasTable || *hasTable == 0) {
        (void)DBConnection.execute("DETACH DATABASE UserDB");
        return Error{kNoUserDatabase, "User.kmap holds no UContacts table"};
    }
    userAttached_ = true;
    return runQuery(UQuery, std::string(kUserView));
}

Status TDataBase::noUserDatabase() const {
    return Error{kNoUserDatabase,
                 "Избранное и комментарии недоступны: пользовательская база не подключена"};
}

Result<int> TDataBase::countRows(std::string_view sql) {
    auto st = DBConnection.prepare(sql);
    if (!st) return st.error();
    int rows = 0;
    for (;;) {
        auto more = st->step();
        if (!more) return more.error();
        if (!*more) return rows;
        ++rows;
    }
}

Result<int> TDataBase::organisationCount() {
    return countRows("SELECT Contacts.ContactID FROM Contacts");
}

Result<int> TDataBase::phoneCount() {
    return countRows("SELECT Phones.PhonesID FROM Phones");
}

Result<int> TDataBase::emailOrganisationCount() {
    return countRows("SELECT Contacts.ContactName FROM Contacts WHERE Contacts.ContactEMail <> ''");
}

std::int64_t TDataBase::rubricId(std::string_view rubricName) {
    auto sql =
        formatSql("SELECT RubricTree.RubricID FROM RubricTree WHERE RubricTree.RubricName = %s",
                  {quoteSql(rubricName)});
    if (!runQuery(BQuery, std::move(sql)) || BQuery.eof()) return -1;
    return BQuery.field(0).asInt();
}

Status TDataBase::runQuery(TDataQuery& query, std::string sql) {
    query.setSql(std::move(sql));
    if (!isOpen()) return Error{kNotOpen, "the directory database is not open"};
    auto status = query.open(DBConnection);
    if (!status) {
        if (!userAttached_ && query.sql().find("UContacts") != std::string::npos)
            return noUserDatabase();
        return status;
    }
    query.first();
    return Ok{};
}

Status TDataBase::setFavourite(std::int64_t contactId, bool favourite) {
    if (!isOpen()) return Error{kNotOpen, "the directory database is not open"};
    if (!userAttached_) return noUserDatabase();
    // Each statement is atomic on its own: the insert adds the row only when no row of this
    // organisation exists, so repeated or concurrent marking never makes a second row.
    auto update = DBConnection.prepare("UPDATE UContacts SET UserFav = ?1 WHERE ContactID = ?2");
    if (!update) return update.error();
    (void)update->bind(1, favourite ? 1 : 0);
    (void)update->bind(2, contactId);
    if (auto s = update->step(); !s) return s.error();
    auto insert = DBConnection.prepare(
        "INSERT INTO UContacts (ContactID, UserFav, UserComment, UserCommentFlag) "
        "SELECT ?2, ?1, '', 0 WHERE NOT EXISTS (SELECT 1 FROM UContacts WHERE ContactID = ?2)");
    if (!insert) return insert.error();
    (void)insert->bind(1, favourite ? 1 : 0);
    (void)insert->bind(2, contactId);
    if (auto s = insert->step(); !s) return s.error();
    return runQuery(UQuery, std::string(kUserView));
}

Status TDataBase::clearFavourites() {
    if (!isOpen()) return Error{kNotOpen, "the directory database is not open"};
    if (!userAttached_) return noUserDatabase();
    if (auto s = runQuery(BQuery, "UPDATE UContacts SET UserFav = 0"); !s) return s;
    return runQuery(UQuery, std::string(kUserView));
}

} // namespace kalvor::directory
