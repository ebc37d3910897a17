// SPDX-License-Identifier: MIT
#pragma once
// A named statement object of the data module: a statement text and, once opened, all the
// rows it returned with a current-row cursor. Rows are copied out of SQLite when the query is
// opened, so a list can be walked, counted and searched while other queries run.
// Fields are read by position (0-based, in the statement's column order) or by name.
#include "directory/SqliteConnection.h"
#include "platform/Result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kalvor::directory {

// One value of a row. Text and blobs hold the stored bytes (CP1251 for text).
struct SqlValue {
    enum class Type { Null, Integer, Real, Text, Blob };
    Type type = Type::Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string bytes;
    // A blob not copied into the rows (TDataQuery::leaveOutBlobs): `bytes` is empty and the
    // value has to be read again by its row's key.
    bool leftOut = false;

    bool isNull() const { return type == Type::Null; }
    std::int64_t asInt() const; // numbers as they are; text parsed as decimal; else 0
    std::string asText() const; // text and blobs as bytes, numbers in decimal, NULL empty
    bool asBool() const { return asInt() != 0; }
};

using SqlRow = std::vector<SqlValue>;

class TDataQuery {
public:
    explicit TDataQuery(std::string name = {}) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // The statement text; assigning it closes the query.
    const std::string& sql() const { return sql_; }
    void setSql(std::string sql);

    // Blobs of the rows opened from now on are left out (SqlValue::leftOut) instead of copied:
    // a long list then holds what it shows, not every picture.
    void leaveOutBlobs(bool leaveOut) { leaveOutBlobs_ = leaveOut; }

    // Runs the statement and keeps its rows; the cursor is on the first row. On failure the
    // query is closed and the error carries SQLite's message.
    Status open(const SqliteConnection& connection);
    void close();
    // Takes over the statement, rows and cursor of `other` (opened elsewhere, e.g. on another
    // thread's connection); keeps its own name.
    void takeRows(TDataQuery&& other);
    bool active() const { return active_; }

    int recordCount() const { return static_cast<int>(rows_.size()); }
    bool eof() const { return cursor_ >= rows_.size(); }
    void first() { cursor_ = 0; }
    void next() {
        if (cursor_ < rows_.size()) ++cursor_;
    }
    int recNo() const { return static_cast<int>(cursor_); }
    void moveTo(int row) { cursor_ = static_cast<std::size_t>(row); }

    const std::vector<std::string>& fieldNames() const { return names_; }
    int fieldIndex(std::string_view name) const; // ASCII letter case ignored; -1 when absent

    // Fields of the current row; a position or name out of range yields a NULL value.
    const SqlValue& field(int position) const;
    const SqlValue& fieldByName(std::string_view name) const;

    const std::vector<SqlRow>& rows() const { return rows_; }

private:
    std::string name_;
    std::string sql_;
    bool active_ = false;
    std::vector<std::string> names_;
    std::vector<SqlRow> rows_;
    std::size_t cursor_ = 0;
    bool leaveOutBlobs_ = false;
};

} // namespace kalvor::directory
