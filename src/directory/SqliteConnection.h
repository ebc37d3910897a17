// SPDX-License-Identifier: MIT
#pragma once
// One SQLite connection, closed by its destructor. Movable, not copyable. Every connection
// opened here carries the CP1251 "like" (Cp1251Like.h). Statement text is CP1251 bytes and
// goes to SQLite unchanged; only file paths are UTF-8.
#include "directory/SqliteStatement.h"
#include "platform/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace kalvor::directory {

enum class OpenMode {
    Existing, // read and write an existing file (read-only when the file is write-protected)
    Create,   // read and write, creating the file when missing
    ReadOnly, // only read an existing file
};

class SqliteConnection {
public:
    SqliteConnection() = default;
    ~SqliteConnection();
    SqliteConnection(SqliteConnection&& other) noexcept;
    SqliteConnection& operator=(SqliteConnection&& other) noexcept;
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Fails with a message naming the file when it cannot be opened (a missing file with
    // OpenMode::Existing included: nothing is created then).
    static Result<SqliteConnection> open(const std::filesystem::path& file, OpenMode mode);
    // A read-only connection to a database image held in memory (the bytes of a database
    // file, copied). Fails when SQLite cannot take the image; damage shows in later calls.
    static Result<SqliteConnection> openImage(std::string_view image);

    bool isOpen() const { return db_ != nullptr; }
    sqlite3* handle() const { return db_; }
    void close();
    // Makes a running statement of this connection stop with SQLITE_INTERRUPT. The one call
    // that may come from another thread than the one using the connection.
    void interrupt() const;

    // Runs one or more statements that return no rows of interest.
    Status execute(std::string_view sql);
    // Compiles the first statement of `sql`.
    Result<SqliteStatement> prepare(std::string_view sql) const;
    // Rows changed by the last insert, update or delete.
    int changes() const;

private:
    explicit SqliteConnection(sqlite3* db) : db_(db) {}
    // Gives a freshly opened handle what every connection carries; closes it on failure.
    static Result<SqliteConnection> configure(sqlite3* db, const std::string& what);
    sqlite3* db_ = nullptr;
};

} // namespace kalvor::directory
