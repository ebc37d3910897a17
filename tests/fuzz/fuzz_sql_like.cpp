// SPDX-License-Identifier: MIT
// The CP1251 LIKE of the searches against a plain reference matcher, directly and through
// SQLite's "X LIKE Y [ESCAPE Z]"; and quoteSql: a quoted text comes back from SQLite as it
// was (up to its first NUL byte, where a C string would end).
//
// Input: a byte whose lowest bit says whether an escape byte follows, the escape byte, a
// length byte and that many bytes of pattern, then the text.
#include "FuzzSupport.h"
#include "directory/Cp1251Like.h"
#include "directory/SqlQuote.h"
#include "directory/SqliteConnection.h"

#include <vector>

using namespace kalvor;
using namespace kalvor::directory;

namespace {

unsigned char fold(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Tokens of a pattern: a literal byte, "_" (any byte) or "%" (any run). A lone escape byte at
// the end of the pattern matches nothing.
struct Token {
    enum { Literal, One, Run } kind;
    unsigned char byte;
};

bool reference(std::string_view pattern, std::string_view text, int escape) {
    std::vector<Token> tokens;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const auto c = static_cast<unsigned char>(pattern[i]);
        if (escape >= 0 && c == escape) {
            if (++i == pattern.size()) return false;
            tokens.push_back({Token::Literal, static_cast<unsigned char>(pattern[i])});
        } else if (c == '%') {
            tokens.push_back({Token::Run, c});
        } else if (c == '_') {
            tokens.push_back({Token::One, c});
        } else {
            tokens.push_back({Token::Literal, c});
        }
    }
    // can[j]: the tokens from the current one on match text[j..].
    const std::size_t n = text.size();
    std::vector<char> can(n + 1, 0), next(n + 1, 0);
    can[n] = 1;
    for (std::size_t k = tokens.size(); k-- > 0;) {
        const Token t = tokens[k];
        next.assign(n + 1, 0);
        for (std::size_t j = n + 1; j-- > 0;) {
            if (t.kind == Token::Run)
                next[j] = can[j] || (j < n && next[j + 1]);
            else if (j < n)
                next[j] = can[j + 1] && (t.kind == Token::One ||
                                         fold(t.byte) == fold(static_cast<unsigned char>(text[j])));
        }
        can.swap(next);
    }
    return can[0] != 0;
}

SqliteConnection& connection() {
    static SqliteConnection db = [] {
        auto c = SqliteConnection::open(":memory:", OpenMode::Create);
        FUZZ_CHECK(c.ok());
        return std::move(*c);
    }();
    return db;
}

bool throughSqlite(std::string_view pattern, std::string_view text, int escape) {
    auto st =
        connection().prepare(escape >= 0 ? "SELECT ?1 LIKE ?2 ESCAPE ?3" : "SELECT ?1 LIKE ?2");
    FUZZ_CHECK(st.ok());
    FUZZ_CHECK(st->bind(1, text).ok() && st->bind(2, pattern).ok());
    if (escape >= 0) FUZZ_CHECK(st->bind(3, std::string(1, static_cast<char>(escape))).ok());
    auto row = st->step();
    FUZZ_CHECK(row.ok() && *row);
    return st->columnInt(0) != 0;
}

void quoted(std::string_view value) {
    auto st = connection().prepare("SELECT " + quoteSql(value));
    FUZZ_CHECK(st.ok());
    auto row = st->step();
    FUZZ_CHECK(row.ok() && *row);
    FUZZ_CHECK(st->columnText(0) == value.substr(0, value.find('\0')));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 4096) return 0;
    fuzz::TFuzzInput in(data, size);
    const bool escaped = (in.byte() & 1) != 0;
    const std::uint8_t escapeByte = in.byte();
    const int escape = escaped ? escapeByte : -1;
    const std::string_view pattern = in.take(in.byte());
    const std::string_view text = in.rest();

    const bool expected = reference(pattern, text, escape);
    FUZZ_CHECK(likeCp1251(pattern, text, escape) == expected);
    FUZZ_CHECK(throughSqlite(pattern, text, escape) == expected);
    quoted(pattern);
    quoted(text);
    return 0;
}
