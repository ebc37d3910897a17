// SPDX-License-Identifier: MIT
#include "mapengine/render/MapPrintout.h"

#include "mapengine/render/Lanczos3.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kalvor::render {
namespace {

// a × b / c rounded to the nearest, as the system's MulDiv.
int mulDiv(int a, int b, int c) {
    // Fits a map picture to one landscape page and prints it. FitPrintedSize chooses the axis to
    // span by comparing aspect ratios and scales by MulDiv rounding; PrintMapPicture caps the
    // image's resolution at 300 dpi, resamples it with ResampleLanczos3 to that size and paints it
    // stretched over the printed rectangle at the page's top-left corner.
    return static_cast<int>(std::llround(static_cast<double>(a) * b / c));
}

} // namespace

QSize FitPrintedSize(QSize picture, QSize page, int percent) {
    if (picture.isEmpty() || page.isEmpty()) return {};
    // Example, a 1000 × 800 picture on a 14,000 × 9,900 page: 1000 × 9900 is below 14,000 × 800,
    // so it spans the height and is 9900 × 1000 / 800 = 12,375 pixels wide.
    QSize printed;
    // width/height of the picture above the page's: compared without division.
    if (static_cast<long long>(picture.width()) * page.height() >
        static_cast<long long>(page.width()) * picture.height())
        printed = {page.width(), mulDiv(page.width(), picture.height(), picture.width())};
    else
        printed = {mulDiv(page.height(), picture.width(), picture.height()), page.height()};
    return {mulDiv(printed.width(), percent, 100), mulDiv(printed.height(), percent, 100)};
}

Result<TPrintedPicture> PrintMapPicture(QPagedPaintDevice& device, const QImage& picture) {
    if (picture.isNull()) return Error{1, "there is no picture to print"};
    // The orientation is set before the sizes and resolution are read, so they are those of the
    // landscape page.
    device.setPageOrientation(QPageLayout::Landscape);
    TPrintedPicture out;
    out.Dpi = device.logicalDpiX();
    out.Page = QSize(device.width(), device.height());
    out.Printed = FitPrintedSize(picture.size(), out.Page);
    if (out.Printed.isEmpty()) return Error{1, "the page has no printable area"};
    // At 1200 dpi the factor is 0.25, and the 12,375 × 9,900 example is resampled to 3094 × 2475.
    const double reduce = out.Dpi > kMaxPrintDpi ? double(kMaxPrintDpi) / out.Dpi : 1.0;
    out.Resampled =
        QSize(std::max(1, static_cast<int>(std::lround(out.Printed.width() * reduce))),
              std::max(1, static_cast<int>(std::lround(out.Printed.height() * reduce))));
    const QImage resampled = ResampleLanczos3(picture, out.Resampled);
    QPainter painter;
    if (!painter.begin(&device)) return Error{1, "the printer could not be started"};
    // The device scales the capped image up to Printed without smoothing.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(QPoint(0, 0), out.Printed), resampled);
    if (!painter.end()) return Error{1, "the printout could not be finished"};
    // Pages is set only once the painter has ended successfully.
    out.Pages = 1;
    return out;
}

} // namespace kalvor::render
