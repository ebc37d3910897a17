// SPDX-License-Identifier: MIT
#include "directory/SqliteConnection.h"

#include "directory/Cp1251Like.h"

#include <sqlite3.h>

namespace kalvor::directory {

SqliteConnection::~SqliteConnection() {
    close();
}

SqliteConnection::SqliteConnection(SqliteConnection&& other) noexcept : db_(other.db_) {
    other.db_ = nullptr;
}

SqliteConnection& SqliteConnection::operator=(SqliteConnection&& other) noexcept {
    if (this != &other) {
        close();
        db_ = other.db_;
        other.db_ = nullptr;
    }
    return *this;
}

Result<SqliteConnection> SqliteConnection::open(const std::filesystem::path& file, OpenMode mode) {
    int flags = SQLITE_OPEN_READWRITE;
    if (mode == OpenMode::Create) flags |= SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        std::string message =
            "cannot open " + file.string() + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        return Error{rc, message};
    }
    sqlite3_extended_result_codes(db, 1);
    // Another instance may be writing the user database at the same moment.
    sqlite3_busy_timeout(db, 2000);
    rc = registerCp1251Like(db);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        return Error{rc, "cannot register like on " + file.string()};
    }
    return SqliteConnection(db);
}

void SqliteConnection::close() {
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

Status SqliteConnection::execute(std::string_view sql) {
    if (!db_) return Error{SQLITE_MISUSE, "database is not open"};
    std::string text(sql);
    char* message = nullptr;
    int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        Error e{rc, message ? message : sqlite3_errstr(rc)};
        sqlite3_free(message);
        return e;
    }
    return Ok{};
}

Result<SqliteStatement> SqliteConnection::prepare(std::string_view sql) const {
    if (!db_) return Error{SQLITE_MISUSE, "database is not open"};
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) return Error{sqlite3_extended_errcode(db_), sqlite3_errmsg(db_)};
    if (!stmt) return Error{SQLITE_MISUSE, "empty statement"};
    return SqliteStatement(db_, stmt);
}

int SqliteConnection::changes() const {
    return db_ ? sqlite3_changes(db_) : 0;
}

} // namespace kalvor::directory
