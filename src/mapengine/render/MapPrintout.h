// SPDX-License-Identifier: MIT
#pragma once
// Printing a map picture (render::ComposeMapPicture) on one landscape page, scaled to fit:
// when the picture is wider than the page in proportion, it spans the page's width and its
// height follows; otherwise it spans the page's height. The picture is resampled with the
// Lanczos-3 filter to the printed size, but never beyond 300 dots per inch: a page of a
// 1200 dpi printer (an A4 page is 14,000 × 9,900 of its pixels) gets a picture of at most
// 300 dpi, which the device scales up, so memory stays at a few megabytes.
// Sizes are in the device's pixels; the page is its printable area (QPaintDevice width and
// height), the picture goes to its top-left corner.
#include "platform/Result.h"

#include <QImage>
#include <QPagedPaintDevice>
#include <QSize>

namespace kalvor::render {

inline constexpr int kMaxPrintDpi = 300;

// The printed size of `picture` on `page` (MulDiv proportions), then taken at `percent`.
// Empty sizes give an empty size.
QSize FitPrintedSize(QSize picture, QSize page, int percent = 100);

struct TPrintedPicture {
    int Pages = 0;
    QSize Page;      // the printable area, device pixels
    QSize Printed;   // the picture on the page, device pixels
    QSize Resampled; // the image sent to the device
    int Dpi = 0;     // the device's resolution
};

// Turns `device` to landscape and prints `picture` on one page. Fails (code 1) for a null
// picture or when the device cannot be painted on (a file that cannot be written).
Result<TPrintedPicture> PrintMapPicture(QPagedPaintDevice& device, const QImage& picture);

} // namespace kalvor::render
