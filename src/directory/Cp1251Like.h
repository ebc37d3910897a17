// SPDX-License-Identifier: MIT
#pragma once
// LIKE over CP1251 text. SQLite's own LIKE reads its operands as UTF-8; CP1251 Cyrillic bytes
// are not valid UTF-8, so it would take every Cyrillic letter for the same character. The
// searches rely on this rule instead: Latin letters A-Z compare without regard to case, every
// other byte (all Cyrillic letters included) compares exactly. "%" matches any run of bytes,
// "_" exactly one byte; an escape byte makes the next pattern byte literal.
#include <string_view>

struct sqlite3;

namespace kalvor::directory {

// True when `text` matches `pattern`. `escape` < 0 means no escape byte.
bool likeCp1251(std::string_view pattern, std::string_view text, int escape = -1);

// Replaces "like" (2 and 3 arguments: like(pattern, text[, escape])) on the connection, so
// that every "X LIKE Y [ESCAPE Z]" of its statements follows the rule above. Returns the
// SQLite result code.
int registerCp1251Like(sqlite3* db);

} // namespace kalvor::directory
