// SPDX-License-Identifier: MIT
#include "app/EditionTexts.h"

#include "platform/Cp1251Qt.h"

namespace kalvor {

QString splashCityLabel(const EditionInfo& e) {
    return u8(e.productShortName) + QLatin1Char(' ') + u8(e.cityName);
}

QString splashEditionLabel(const EditionInfo& e) {
    QString month = u8(e.editionMonth);
    // Only the first character is upper-cased: "декабрь 2026" becomes "Декабрь 2026".
    if (!month.isEmpty()) month[0] = month[0].toUpper();
    return QStringLiteral("Выпуск №%1, %2").arg(e.editionNumber).arg(month);
}

QString aboutEditionLine(const EditionInfo& e) {
    // The three-string arg fills %1 to %3 in one pass; the numbers then fill %4 and %5, giving
    // "выпуск №12(1)" for edition 12, subnumber 1.
    return QStringLiteral("%1 (%2) - Электронный справочник «%3», выпуск №%4(%5)")
        .arg(u8(e.cityName), u8(e.editionMonth), u8(e.productShortName))
        .arg(e.editionNumber)
        .arg(e.editionSubNumber);
}

} // namespace kalvor
