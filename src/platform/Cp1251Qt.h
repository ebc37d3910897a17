// SPDX-License-Identifier: MIT
#pragma once
// The only place where CP1251 data text becomes a QString and back.
#include <QString>
#include <string>
#include <string_view>

namespace kalvor::cp1251 {

QString toQString(std::string_view cp1251);
std::string fromQString(const QString& text); // characters the code page lacks become '?'

} // namespace kalvor::cp1251
