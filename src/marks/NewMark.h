// SPDX-License-Identifier: MIT
#pragma once
// A new mark of the map as it is now: its view, its thumbnail and its two lines of
// information ("Создано: " and the date and time; "Город: " and the edition's city).
#include "marks/MarkRecord.h"

#include <QDateTime>
#include <QImage>

#include <string>
#include <string_view>

namespace kalvor::marks {

// "Создано: dd.MM.yyyy H:mm:ss" in code page 1251 (a fixed form, whatever the locale).
std::string CreatedInfo(const QDateTime& when);
// "Город: " + the city's name (given in UTF-8), in code page 1251.
std::string CityInfo(std::string_view cityUtf8);

// The record of a mark named `title` (code page 1251) of a map showing `backBuffer` at `view`.
TMarkRecord NewMark(const TMarkView& view, const QImage& backBuffer, std::string title,
                    const QDateTime& now, std::string_view cityUtf8);

} // namespace kalvor::marks
