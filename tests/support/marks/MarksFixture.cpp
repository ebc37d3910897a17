// SPDX-License-Identifier: MIT
#include "marks/MarksFixture.h"

#include "marks/NewMark.h"
#include "marks/Thumbnail.h"
#include "platform/Cp1251.h"

namespace kalvor::test {

marks::TMarkRecord sampleMark(std::string_view utf8Title, float x) {
    marks::TMarkRecord m;
    m.View = {x, 2 * x, 50, 30};
    QImage picture(marks::kThumbnailWidth, marks::kThumbnailHeight, QImage::Format_RGB888);
    // Shade is int(x) mod 256: x = 100 fills RGB (100, 155, 128), and x = 356 gives the same
    // colour.
    const int shade = static_cast<int>(x) % 256;
    picture.fill(QColor(shade, 255 - shade, 128));
    m.Picture = marks::EncodeBmp24(picture);
    m.Title = cp1251::fromUtf8(utf8Title);
    // A fixed creation time keeps the encoded record the same from run to run.
    m.Info1 = marks::CreatedInfo(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 3)));
    m.Info2 = marks::CityInfo("Заречинск");
    return m;
}

} // namespace kalvor::test
