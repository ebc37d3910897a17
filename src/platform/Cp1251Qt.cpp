// SPDX-License-Identifier: MIT
#include "Cp1251Qt.h"

#include "Cp1251.h"

#include <QList>

namespace kalvor::cp1251 {

QString toQString(std::string_view cp1251) {
    QString out;
    out.reserve(static_cast<qsizetype>(cp1251.size()));
    for (char c : cp1251)
        out.append(QChar(static_cast<char16_t>(toUnicode(static_cast<unsigned char>(c)))));
    return out;
}

std::string fromQString(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    // toUcs4 joins surrogate pairs, so a character beyond U+FFFF becomes a single '?' rather than
    // two.
    for (char32_t cp : text.toUcs4())
        out.push_back(static_cast<char>(fromUnicode(cp)));
    return out;
}

} // namespace kalvor::cp1251

namespace kalvor {

QString u8(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace kalvor
