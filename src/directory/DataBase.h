// SPDX-License-Identifier: MIT
#pragma once
// The data module: owns the one connection to the directory database City.kmap (with the
// user database User.kmap of the settings folder attached as "UserDB") and the named
// statement objects through which the rest of the program reads the directory.
// The directory is only read; the user table UContacts is written through setFavourite and
// clearFavourites. Statement text is CP1251 bytes, built with quoteSql (SqlQuote.h).
// Main thread only.
#include "directory/DataQuery.h"
#include "directory/SQLUndoRedo.h"
#include "directory/SqliteConnection.h"
#include "platform/Result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kalvor::directory {

// Exactly the statement that creates the user table of a new User.kmap.
inline constexpr std::string_view kCreateUserTable =
    "CREATE TABLE UContacts (ContactID INTEGER, UserFav INTEGER DEFAULT 0, UserComment "
    "VARCHAR(255), UserCommentFlag INTEGER DEFAULT 0)";
inline constexpr std::string_view kUserFileName = "User.kmap";

class TDataBase {
public:
    TDataBase();

    // Closes any open connection, opens `cityKmap` (it must exist) and attaches
    // settingsFolder/User.kmap, creating it with an empty UContacts when missing, and adding
    // UContacts to a User.kmap that is an SQLite database without it (an empty file
    // included). A failure to create or attach the user database is swallowed: favourites
    // and comments are then unavailable (userDatabaseAttached() is false) and everything else
    // works; a User.kmap that is no SQLite database is left untouched. An empty settings
    // folder opens the directory without a user database.
    Status open(const std::filesystem::path& cityKmap, const std::filesystem::path& settingsFolder);
    // The same for the bytes of a directory database, read-only and without a user database.
    Status openImage(std::string_view cityKmap);
    void close();
    // A second connection to the same files for reading on another thread: the directory
    // read-only, the user database attached as "UserDB" when this one has it, and no writes
    // through it (query_only). Fails for a database opened from an image.
    Result<SqliteConnection> openReader() const;
    // The error a failed statement reports: kNoUserDatabase when it needs UContacts while no
    // user database is attached, else `failure` itself.
    Error statementError(std::string_view sql, Error failure) const;
    bool isOpen() const { return DBConnection.isOpen(); }
    bool userDatabaseAttached() const { return userAttached_; }

    // The three counts of the about box (numbers of rows of their statements).
    Result<int> organisationCount();
    Result<int> phoneCount();
    Result<int> emailOrganisationCount();

    // The identifier of the rubric of exactly this name (bytes compared), or -1.
    std::int64_t rubricId(std::string_view rubricName);

    // The names of the Streets table without the placeholder "???", ordered without regard
    // to letter case (CP1251 rules; equal names keep the table's order).
    Result<std::vector<std::string>> streetNames();
    // The distinct first-address houses of the street of exactly this name, ordered as
    // SQLite orders them; empty for an unknown street.
    Result<std::vector<std::string>> housesOf(std::string_view streetName);

    // Assigns the text, opens the query and moves to its first row. A failure of a statement
    // that needs UContacts while the user database is not attached is reported with
    // kNoUserDatabase ("no favourites/comments available"), not as an empty result.
    Status runQuery(TDataQuery& query, std::string sql);

    // Marks (or unmarks) an organisation as a favourite. Keeps at most one UContacts row per
    // organisation, also when two program instances mark at once; reopens UQuery.
    Status setFavourite(std::int64_t contactId, bool favourite);
    // "UPDATE UContacts SET UserFav = 0" through BQuery's connection; reopens UQuery.
    Status clearFavourites();

    SqliteConnection DBConnection;         // City.kmap, with User.kmap attached as UserDB
    TDataQuery RQuery{"RQuery"};           // the current list (text: the last search statement)
    TDataQuery CQuery{"CQuery"};           // a refinement's matches in the current list
    TDataQuery BQuery{"BQuery"};           // one-off look-ups and counts; clearing favourites
    TDataQuery AQuery{"AQuery"};           // addresses of a rubric's organisations (markers)
    TDataQuery SQuery{"SQuery"};           // addresses of one organisation (a card)
    TDataQuery RubricQuery{"RubricQuery"}; // rubrics of one address (a card)
    TDataQuery PhoneQuery{"PhoneQuery"};   // phones of one address (a card)
    TDataQuery BanQuery{"BanQuery"};       // banner rows
    TDataQuery UQuery{"UQuery"};           // the user table, reopened after every write
    TSQLUndoRedo SQLUndoRedo;              // the search history

private:
    Status adopt(SqliteConnection connection, const std::string& what);
    Status attachUserDatabase(const std::filesystem::path& settingsFolder);
    Result<int> countRows(std::string_view sql);
    Status noUserDatabase() const;

    bool userAttached_ = false;
    std::filesystem::path cityFile_; // empty when opened from an image
    std::filesystem::path userFile_; // empty unless attached
};

} // namespace kalvor::directory
