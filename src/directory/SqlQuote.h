// SPDX-License-Identifier: MIT
#pragma once
// The one way values enter statement text: a text value becomes an SQL string literal
// (enclosed in single quotes, every inner single quote doubled, as SQLite's "%Q" does), so
// no input can change what a statement does. Bytes are kept as they are (CP1251 in, CP1251
// out); a NUL byte ends the value, as it would end a C string.
#include <initializer_list>
#include <string>
#include <string_view>

namespace kalvor::directory {

std::string quoteSql(std::string_view value);

// Fills a statement template: every "%s" takes the next argument as given (operators and
// already quoted values), every "%d" the next argument as given (decimal text). Arguments
// are never quoted here; callers pass quoteSql() results for values.
std::string formatSql(std::string_view templ, std::initializer_list<std::string_view> args);

} // namespace kalvor::directory
