// SPDX-License-Identifier: MIT
#include "marks/NewMark.h"

#include "marks/Thumbnail.h"
#include "platform/Cp1251Qt.h"

namespace kalvor::marks {

std::string CreatedInfo(const QDateTime& when) {
    // The pattern is fixed rather than taken from the locale. H gives the hour without a leading
    // zero; the other fields have two digits, and the year has four.
    return cp1251::fromQString(QStringLiteral("Создано: ") +
                               when.toString(QStringLiteral("dd.MM.yyyy H:mm:ss")));
}

std::string CityInfo(std::string_view cityUtf8) {
    // The UTF-8 city name goes through QString so that the prefix and name are converted to CP1251
    // together.
    return cp1251::fromQString(
        QStringLiteral("Город: ") +
        QString::fromUtf8(cityUtf8.data(), static_cast<qsizetype>(cityUtf8.size())));
}

TMarkRecord NewMark(const TMarkView& view, const QImage& backBuffer, std::string title,
                    const QDateTime& now, std::string_view cityUtf8) {
    TMarkRecord m;
    m.View = view;
    // When the back buffer is empty, MakeThumbnail returns a null image and EncodeBmp24 an empty
    // string, so the mark has no picture.
    m.Picture = EncodeBmp24(MakeThumbnail(backBuffer));
    m.Title = std::move(title);
    m.Info1 = CreatedInfo(now);
    m.Info2 = CityInfo(cityUtf8);
    return m;
}

} // namespace kalvor::marks
