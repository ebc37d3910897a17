// SPDX-License-Identifier: MIT
#pragma once
// One prepared SQLite statement, finalised by its destructor. Movable, not copyable. Column
// access is by position (0-based) or by name; text and blobs come back as the stored bytes
// (CP1251 for text). The statement must not outlive its connection.
#include "platform/Result.h"

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace kalvor::directory {

class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool valid() const { return stmt_ != nullptr; }
    sqlite3_stmt* handle() const { return stmt_; }

    // Parameters are numbered from 1, as SQLite numbers them.
    Status bind(int index, std::int64_t value);
    Status bind(int index, std::string_view text);
    Status bindBlob(int index, std::string_view bytes); // empty bytes bind NULL
    Status bindNull(int index);

    // One step: true with a row, false when done; an Error when SQLite fails.
    Result<bool> step();
    Status reset();

    int columnCount() const;
    std::string columnName(int column) const;
    int columnIndex(std::string_view name) const; // ASCII letter case ignored; -1 when absent
    bool isNull(int column) const;
    int columnType(int column) const; // SQLITE_INTEGER, SQLITE_TEXT, ...
    std::int64_t columnInt(int column) const;
    double columnDouble(int column) const;
    std::string columnText(int column) const; // bytes; empty for NULL
    std::string columnBlob(int column) const; // bytes; empty for NULL

private:
    Error lastError(std::string_view what) const;

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

} // namespace kalvor::directory
