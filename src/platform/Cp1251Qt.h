// SPDX-License-Identifier: MIT
#pragma once
// The only place where text kept in std::string becomes a QString and back: CP1251 data text,
// and the program's own UTF-8 texts (messages, edition constants).
#include <QString>
#include <string>
#include <string_view>

namespace kalvor::cp1251 {

QString toQString(std::string_view cp1251);
std::string fromQString(const QString& text); // characters the code page lacks become '?'

} // namespace kalvor::cp1251

namespace kalvor {

// UTF-8 text as a QString (invalid sequences become U+FFFD).
QString u8(std::string_view utf8);

} // namespace kalvor
