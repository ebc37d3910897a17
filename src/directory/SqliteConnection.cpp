// SPDX-License-Identifier: MIT
#include "directory/SqliteConnection.h"

#include "directory/Cp1251Like.h"

#include <sqlite3.h>

#include <cstring>

namespace kalvor::directory {

SqliteConnection::~SqliteConnection() {
    close();
}

// The source keeps a null handle, so its destructor closes nothing and each handle has exactly one
// owner.
SqliteConnection::SqliteConnection(SqliteConnection&& other) noexcept : db_(other.db_) {
    other.db_ = nullptr;
}

SqliteConnection& SqliteConnection::operator=(SqliteConnection&& other) noexcept {
    // Without the self check, close() would close the very handle about to be taken back.
    if (this != &other) {
        close();
        db_ = other.db_;
        other.db_ = nullptr;
    }
    return *this;
}

// Extended result codes, a wait for another instance's write lock and the CP1251 "like".
Result<SqliteConnection> SqliteConnection::configure(sqlite3* db, const std::string& what) {
    // With extended codes on, errors carry their detailed form, which prepare() and
    // SqliteStatement report through sqlite3_extended_errcode.
    sqlite3_extended_result_codes(db, 1);
    // Another instance may be writing the user database at the same moment.
    sqlite3_busy_timeout(db, 2000);
    int rc = registerCp1251Like(db);
    if (rc != SQLITE_OK) {
        // No SqliteConnection owns the handle yet, so it must be closed here or it would leak.
        sqlite3_close(db);
        return Error{rc, "cannot register like on " + what};
    }
    return SqliteConnection(db);
}

Result<SqliteConnection> SqliteConnection::open(const std::filesystem::path& file, OpenMode mode) {
    // Existing and Create both open read-write; only Create adds SQLITE_OPEN_CREATE, so a missing
    // file with Existing fails instead of being created.
    int flags = mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
    if (mode == OpenMode::Create) flags |= SQLITE_OPEN_CREATE;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // sqlite3_open_v2 can hand back a handle even when it fails; its message is then the more
        // specific one, and the generic text for the code is used only when no handle came back.
        std::string message =
            "cannot open " + file.string() + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close(db);
        return Error{rc, message};
    }
    return configure(db, file.string());
}

Result<SqliteConnection> SqliteConnection::openImage(std::string_view image) {
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close(db);
        return Error{rc, std::string("cannot open a database in memory: ") + sqlite3_errstr(rc)};
    }
    // SQLite owns the copy and frees it with the connection.
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(image.size() + 1));
    if (!copy) {
        sqlite3_close(db);
        return Error{SQLITE_NOMEM, "no memory for a database image"};
    }
    std::memcpy(copy, image.data(), image.size());
    // The buffer size passed is one byte larger than the database size; READONLY makes every write
    // on this connection fail.
    rc = sqlite3_deserialize(db, "main", copy, static_cast<sqlite3_int64>(image.size()),
                             static_cast<sqlite3_int64>(image.size() + 1),
                             SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
    if (rc != SQLITE_OK) {
        std::string message = std::string("cannot take a database image: ") + sqlite3_errmsg(db);
        sqlite3_close(db);
        return Error{rc, message};
    }
    return configure(db, "a database image");
}

void SqliteConnection::close() {
    // sqlite3_close_v2 does not fail on statements still unfinalised: the connection is freed when
    // the last of them is finalised. Setting db_ to null makes a second close and the destructor
    // do nothing.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqliteConnection::interrupt() const {
    // On a closed connection this does nothing.
    if (db_) sqlite3_interrupt(db_);
}

Status SqliteConnection::execute(std::string_view sql) {
    if (!db_) return Error{SQLITE_MISUSE, "database is not open"};
    // sqlite3_exec needs NUL-terminated text, which a string_view does not promise, so the text is
    // copied first.
    std::string text(sql);
    char* message = nullptr;
    int rc = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        // The message is allocated by SQLite; it is copied into the Error before being freed.
        Error e{rc, message ? message : sqlite3_errstr(rc)};
        sqlite3_free(message);
        return e;
    }
    return Ok{};
}

Result<SqliteStatement> SqliteConnection::prepare(std::string_view sql) const {
    if (!db_) return Error{SQLITE_MISUSE, "database is not open"};
    sqlite3_stmt* stmt = nullptr;
    // The explicit length means the text needs no terminating NUL; only the first statement is
    // compiled and any text after it is ignored.
    int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) return Error{sqlite3_extended_errcode(db_), sqlite3_errmsg(db_)};
    // Text holding only whitespace or comments compiles with SQLITE_OK but gives no statement.
    if (!stmt) return Error{SQLITE_MISUSE, "empty statement"};
    return SqliteStatement(db_, stmt);
}

int SqliteConnection::changes() const {
    // A closed connection reports zero changes.
    return db_ ? sqlite3_changes(db_) : 0;
}

} // namespace kalvor::directory
