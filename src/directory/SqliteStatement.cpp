// SPDX-License-Identifier: MIT
#include "directory/SqliteStatement.h"

#include "directory/SqliteConnection.h"

#include <sqlite3.h>
#include <strings.h>

namespace kalvor::directory {

SqliteStatement::~SqliteStatement() {
    // A moved-from statement holds null, so each statement is finalised exactly once.
    if (stmt_) sqlite3_finalize(stmt_);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : db_(other.db_), stmt_(other.stmt_) {
    other.db_ = nullptr;
    other.stmt_ = nullptr;
}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        // The statement already held is finalised before the other is taken, so it is not leaked.
        if (stmt_) sqlite3_finalize(stmt_);
        db_ = other.db_;
        stmt_ = other.stmt_;
        other.db_ = nullptr;
        other.stmt_ = nullptr;
    }
    return *this;
}

// Builds "what: message" from the connection's most recent error, e.g. "bind: column index out of
// range"; without a connection the code is SQLITE_MISUSE.
Error SqliteStatement::lastError(std::string_view what) const {
    return Error{db_ ? sqlite3_extended_errcode(db_) : SQLITE_MISUSE,
                 std::string(what) + ": " + (db_ ? sqlite3_errmsg(db_) : "no statement")};
}

Status SqliteStatement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) return lastError("bind");
    return Ok{};
}

Status SqliteStatement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the viewed text may end before the
    // statement is stepped.
    if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
        return lastError("bind");
    return Ok{};
}

Status SqliteStatement::bindBlob(int index, std::string_view bytes) {
    // Binding NULL for empty bytes keeps the round trip consistent: columnBlob gives an empty
    // string for NULL as well.
    if (bytes.empty()) return bindNull(index);
    if (sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
        return lastError("bind");
    return Ok{};
}

Status SqliteStatement::bindNull(int index) {
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) return lastError("bind");
    return Ok{};
}

Result<bool> SqliteStatement::step() {
    if (!stmt_) return Error{SQLITE_MISUSE, "step: no statement"};
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Any code other than ROW and DONE, SQLITE_BUSY and SQLITE_INTERRUPT included, becomes an
    // Error carrying the extended code.
    return lastError("step");
}

Status SqliteStatement::reset() {
    if (sqlite3_reset(stmt_) != SQLITE_OK) return lastError("reset");
    return Ok{};
}

int SqliteStatement::columnCount() const {
    return stmt_ ? sqlite3_column_count(stmt_) : 0;
}

std::string SqliteStatement::columnName(int column) const {
    const char* n = sqlite3_column_name(stmt_, column);
    return n ? n : "";
}

// Returns the first column whose name matches, so with two columns both named Phone the earlier
// wins; "addressid" finds "AddressID".
int SqliteStatement::columnIndex(std::string_view name) const {
    int n = columnCount();
    for (int i = 0; i < n; ++i) {
        const char* c = sqlite3_column_name(stmt_, i);
        // Comparing lengths first keeps strncasecmp from accepting a mere prefix such as "Address"
        // for "AddressID".
        if (c && std::string_view(c).size() == name.size() &&
            strncasecmp(c, name.data(), name.size()) == 0)
            return i;
    }
    return -1;
}

bool SqliteStatement::isNull(int column) const {
    // Meaningful only after step() returned true; the type is that of the value in the current
    // row.
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

int SqliteStatement::columnType(int column) const {
    return sqlite3_column_type(stmt_, column);
}

std::int64_t SqliteStatement::columnInt(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

double SqliteStatement::columnDouble(int column) const {
    return sqlite3_column_double(stmt_, column);
}

std::string SqliteStatement::columnText(int column) const {
    // The byte count is read after the text pointer, as SQLite requires, and is used in place of
    // the terminating NUL, so text with embedded NULs is kept whole.
    const auto* p = sqlite3_column_text(stmt_, column);
    if (!p) return {};
    return std::string(reinterpret_cast<const char*>(p),
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::string SqliteStatement::columnBlob(int column) const {
    const void* p = sqlite3_column_blob(stmt_, column);
    // A zero-length blob also gives a null pointer, so an empty blob and NULL both come back as an
    // empty string.
    if (!p) return {};
    return std::string(static_cast<const char*>(p),
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

} // namespace kalvor::directory
