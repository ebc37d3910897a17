// SPDX-License-Identifier: MIT
#pragma once
// The lines in which the splash window and the about box name the edition.
#include "app/EditionInfo.h"

#include <QString>

namespace kalvor {

// Product short name + " " + city name.
QString splashCityLabel(const EditionInfo& edition);
// "Выпуск №22, Январь 2011": the month with its first letter upper-cased.
QString splashEditionLabel(const EditionInfo& edition);
// "Заречинск (январь 2011) - Электронный справочник «Калвор», выпуск №22(1)": the month as
// stored.
QString aboutEditionLine(const EditionInfo& edition);

} // namespace kalvor
