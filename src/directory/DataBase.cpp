// SPDX-License-Identifier: MIT
#include "directory/DataBase.h"

#include "directory/DirectoryError.h"
#include "directory/SqlQuote.h"
#include "platform/Cp1251.h"

#include <algorithm>

namespace kalvor::directory {
namespace {

// Re-run into UQuery after every change to the user table, so that the list sees the new user
// rows.
constexpr std::string_view kUserView = "SELECT UContacts.* FROM UContacts;";

// Makes the user file hold the user table: a missing file is created with it, and so is a
// database without it (an empty file, which an interrupted creation leaves behind, counts
// as one). A file that is no SQLite database fails to be read here and stays as it is.
Status ensureUserTable(const std::filesystem::path& path) {
    std::error_code ec;
    // Checked before opening, because OpenMode::Create makes the file; only a file this call made
    // is removed on failure.
    const bool existed = std::filesystem::exists(path, ec);
    auto user = SqliteConnection::open(path, OpenMode::Create);
    if (!user) return user.error();
    {
        auto table = user->prepare(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'UContacts'");
        if (!table) return table.error();
        auto found = table->step();
        if (!found) return found.error();
        // The table is there: the file is left unchanged.
        if (*found) return Ok{};
    }
    if (auto made = user->execute(kCreateUserTable); !made) {
        // The connection is closed before the file is removed, so the handle no longer holds it.
        user->close();
        if (!existed) std::filesystem::remove(path, ec);
        return made.error();
    }
    return Ok{};
}

// The path is bound as a parameter, so quotes and other characters in it reach SQLite as they
// are; it is absolute, so it is never taken for a "file:" address.
Status attachAsUserDb(const SqliteConnection& connection, const std::filesystem::path& path) {
    // Attached under the name UserDB; the statements below and openReader rely on that name.
    auto attach = connection.prepare("ATTACH DATABASE ? AS UserDB");
    if (!attach) return attach.error();
    if (auto b = attach->bind(1, path.string()); !b) return b.error();
    if (auto s = attach->step(); !s) return s.error();
    return Ok{};
}

} // namespace

TDataBase::TDataBase() = default;

Status TDataBase::open(const std::filesystem::path& cityKmap,
                       const std::filesystem::path& settingsFolder) {
    // Any earlier database and its queries are closed first, so a failed open leaves nothing open.
    close();
    auto connection = SqliteConnection::open(cityKmap, OpenMode::Existing);
    if (!connection) return connection.error();
    // cityFile_ is set only after adopt succeeds, so openReader refuses when opening failed.
    if (auto s = adopt(std::move(*connection), cityKmap.string()); !s) return s;
    cityFile_ = cityKmap;
    // Errors here only mean: no favourites and comments in this run.
    (void)attachUserDatabase(settingsFolder);
    return Ok{};
}

Status TDataBase::openImage(std::string_view cityKmap) {
    close();
    auto connection = SqliteConnection::openImage(cityKmap);
    if (!connection) return connection.error();
    // An image leaves cityFile_ empty and attaches no user file, so openReader fails for it.
    return adopt(std::move(*connection), "a database image");
}

Status TDataBase::adopt(SqliteConnection connection, const std::string& what) {
    DBConnection = std::move(connection);
    // SQLite reads the file lazily; a file that is no database fails here, not in a search.
    if (auto check = countRows("SELECT name FROM sqlite_master"); !check) {
        DBConnection.close();
        return Error{check.error().code,
                     "not a directory database: " + what + ": " + check.error().message};
    }
    return Ok{};
}

void TDataBase::close() {
    // Every query is closed before the connection it runs on.
    for (TDataQuery* q : {&RQuery, &CQuery, &BQuery, &AQuery, &SQuery, &RubricQuery, &PhoneQuery,
                          &BanQuery, &UQuery})
        q->close();
    DBConnection.close();
    userAttached_ = false;
    cityFile_.clear();
    userFile_.clear();
}

Result<SqliteConnection> TDataBase::openReader() const {
    // A separate read-only connection to the same file, with the user file attached when it was,
    // and query_only set so it cannot write.
    if (cityFile_.empty()) return Error{kNotOpen, "the directory is not open from a file"};
    auto reader = SqliteConnection::open(cityFile_, OpenMode::ReadOnly);
    if (!reader) return reader.error();
    if (!userFile_.empty())
        if (auto s = attachAsUserDb(*reader, userFile_); !s) return s.error();
    if (auto s = reader->execute("PRAGMA query_only = 1"); !s) return s.error();
    return reader;
}

Error TDataBase::statementError(std::string_view sql, Error failure) const {
    // Any statement whose text contains "UContacts" while no user file is attached reports the
    // no-user-database error instead of SQLite's own.
    if (!userAttached_ && sql.find("UContacts") != std::string_view::npos)
        return noUserDatabase().error();
    return failure;
}

Status TDataBase::attachUserDatabase(const std::filesystem::path& settingsFolder) {
    if (settingsFolder.empty()) return Error{kNoUserDatabase, "no settings folder"};
    std::error_code ec;
    // Made absolute because attachAsUserDb needs an absolute path.
    auto folder = std::filesystem::absolute(settingsFolder, ec);
    if (ec) return Error{ec.value(), ec.message()};
    auto path = folder / std::string(kUserFileName);
    if (auto ready = ensureUserTable(path); !ready) return ready;
    if (auto s = attachAsUserDb(DBConnection, path); !s) return s;

    // The table may have gone since (another program instance); then there is no user data.
    auto hasTable = countRows(
        "SELECT name FROM UserDB.sqlite_master WHERE type = 'table' AND name = 'UContacts'");
    // A failed count or no table detaches the file again; userAttached_ stays false and userFile_
    // stays empty.
    if (!hasTable || *hasTable == 0) {
        (void)DBConnection.execute("DETACH DATABASE UserDB");
        return Error{kNoUserDatabase, "User.kmap holds no UContacts table"};
    }
    userAttached_ = true;
    userFile_ = path;
    // After a successful attach the user rows are loaded into UQuery; a failure here is returned
    // although the file stays attached.
    return runQuery(UQuery, std::string(kUserView));
}

Status TDataBase::noUserDatabase() const {
    return Error{kNoUserDatabase,
                 "Избранное и комментарии недоступны: пользовательская база не подключена"};
}

// Counts by stepping through every row; an empty result gives 0, and an error on any step is
// returned instead of a partial count.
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
    // Returns -1 when the query fails or finds no row, and the first row's id when several match.
    if (!runQuery(BQuery, std::move(sql)) || BQuery.eof()) return -1;
    return BQuery.field(0).asInt();
}

Result<std::vector<std::string>> TDataBase::streetNames() {
    TDataQuery streets("Streets");
    if (auto s = runQuery(streets, "SELECT StreetName FROM Streets ORDER BY StreetName"); !s)
        return s.error();
    std::vector<std::string> names;
    for (const auto& row : streets.rows())
        if (row[0].asText() != "???") names.push_back(row[0].asText());
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return cp1251::compareNoCase(a, b) < 0;
    });
    return names;
}

Result<std::vector<std::string>> TDataBase::housesOf(std::string_view streetName) {
    TDataQuery houses("Houses");
    auto sql = formatSql(
        "SELECT DISTINCT Addresses.House1 FROM Addresses, Streets WHERE (Addresses.Street1 = "
        "Streets.StreetID) AND (Streets.StreetName = %s) ORDER BY Addresses.House1",
        {quoteSql(streetName)});
    // The houses are returned in the query's order, with no filtering or re-sorting.
    if (auto s = runQuery(houses, std::move(sql)); !s) return s.error();
    std::vector<std::string> items;
    for (const auto& row : houses.rows())
        items.push_back(row[0].asText());
    return items;
}

Status TDataBase::runQuery(TDataQuery& query, std::string sql) {
    // The statement is set before the open check, so query.sql() holds it even when the query
    // fails.
    query.setSql(std::move(sql));
    if (!isOpen()) return Error{kNotOpen, "the directory database is not open"};
    auto status = query.open(DBConnection);
    if (!status) return statementError(query.sql(), status.error());
    // On success the query is positioned on its first row.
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
    // UQuery is re-run so that the list reads the new mark.
    return runQuery(UQuery, std::string(kUserView));
}

Status TDataBase::clearFavourites() {
    if (!isOpen()) return Error{kNotOpen, "the directory database is not open"};
    if (!userAttached_) return noUserDatabase();
    // The update runs through BQuery, and then UQuery is refreshed from the view.
    if (auto s = runQuery(BQuery, "UPDATE UContacts SET UserFav = 0"); !s) return s;
    return runQuery(UQuery, std::string(kUserView));
}

} // namespace kalvor::directory
