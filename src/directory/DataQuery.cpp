// SPDX-License-Identifier: MIT
#include "directory/DataQuery.h"

#include <charconv>
#include <sqlite3.h>
#include <strings.h>

namespace kalvor::directory {

// Fills and reads the rows of a TDataQuery. open runs the prepared statement to its end, copying
// each column of each row into an SqlValue according to the type SQLite reports for that value,
// and only then marks the query active with the cursor on row 0. setSql and open both begin with
// close, so old rows never survive a new text or a failed run.
std::int64_t SqlValue::asInt() const {
    switch (type) {
    case Type::Integer:
        return integer;
    case Type::Real:
        return static_cast<std::int64_t>(real);
    case Type::Text: {
        std::int64_t v = 0;
        // Parses a leading decimal number and stops at the first other character, so "12b" gives
        // 12; text that does not start with a digit or minus sign leaves v at 0.
        std::from_chars(bytes.data(), bytes.data() + bytes.size(), v);
        return v;
    }
    default:
        return 0;
    }
}

std::string SqlValue::asText() const {
    switch (type) {
    case Type::Integer:
        return std::to_string(integer);
    case Type::Real:
        return std::to_string(real);
    case Type::Text:
    case Type::Blob:
        return bytes;
    default:
        return {};
    }
}

void TDataQuery::setSql(std::string sql) {
    close();
    sql_ = std::move(sql);
}

void TDataQuery::close() {
    active_ = false;
    names_.clear();
    rows_.clear();
    cursor_ = 0;
}

Status TDataQuery::open(const SqliteConnection& connection) {
    // Closing first means a failed prepare leaves the query inactive and empty rather than still
    // holding the previous rows.
    close();
    auto prepared = connection.prepare(sql_);
    if (!prepared) return prepared.error();
    SqliteStatement& st = *prepared;
    int columns = st.columnCount();
    names_.reserve(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c)
        names_.push_back(st.columnName(c));
    sqlite3_stmt* h = st.handle();
    for (;;) {
        auto more = st.step();
        if (!more) {
            close();
            return more.error();
        }
        if (!*more) break;
        SqlRow& row = rows_.emplace_back(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            SqlValue& v = row[static_cast<std::size_t>(c)];
            switch (sqlite3_column_type(h, c)) {
            case SQLITE_INTEGER:
                v.type = SqlValue::Type::Integer;
                v.integer = sqlite3_column_int64(h, c);
                break;
            case SQLITE_FLOAT:
                v.type = SqlValue::Type::Real;
                v.real = sqlite3_column_double(h, c);
                break;
            case SQLITE_TEXT:
                v.type = SqlValue::Type::Text;
                v.bytes = st.columnText(c);
                break;
            case SQLITE_BLOB:
                v.type = SqlValue::Type::Blob;
                // Only a blob of at least one byte is marked leftOut, so an empty blob reads the
                // same either way.
                if (leaveOutBlobs_)
                    v.leftOut = sqlite3_column_bytes(h, c) > 0;
                else
                    v.bytes = st.columnBlob(c);
                break;
            default:
                break;
            }
        }
    }
    active_ = true;
    cursor_ = 0;
    return Ok{};
}

void TDataQuery::takeRows(TDataQuery&& other) {
    // The move assignment replaces every member, including the leave-out setting, so only the name
    // is saved and restored.
    std::string name = std::move(name_);
    *this = std::move(other);
    name_ = std::move(name);
}

int TDataQuery::fieldIndex(std::string_view name) const {
    for (std::size_t i = 0; i < names_.size(); ++i) {
        // The length test plus strncasecmp gives a whole-name, ASCII case-insensitive match; with
        // duplicate column names the first one wins.
        if (names_[i].size() == name.size() &&
            strncasecmp(names_[i].data(), name.data(), name.size()) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

const SqlValue& TDataQuery::field(int position) const {
    // Returned for a position out of range, for -1 from an unknown name, and for a cursor past the
    // last row.
    static const SqlValue null;
    if (cursor_ >= rows_.size() || position < 0 ||
        static_cast<std::size_t>(position) >= rows_[cursor_].size())
        return null;
    return rows_[cursor_][static_cast<std::size_t>(position)];
}

const SqlValue& TDataQuery::fieldByName(std::string_view name) const {
    return field(fieldIndex(name));
}

} // namespace kalvor::directory
