// SPDX-License-Identifier: MIT
// The style lists' item pictures: a clear pen draws no line, square ends reach the corners
// that round ends leave out, a fill equal to the list's background shows in the highlight.
#include "mapengine/ui/StyleItemDelegate.h"

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <gtest/gtest.h>

namespace kalvor::mapui {
namespace {

constexpr QRect kCell(0, 0, 100, 20);

QImage item(TStyleItemDelegate::TKind kind, int row, render::TColor fill = 0) {
    QStandardItemModel model(8, 1);
    TStyleItemDelegate delegate(
        kind, [fill] { return fill; }, nullptr);
    QStyleOptionViewItem option;
    option.rect = kCell;
    option.palette.setColor(QPalette::Base, Qt::white);
    option.palette.setColor(QPalette::Highlight, QColor(0, 0, 200));
    QImage image(kCell.size(), QImage::Format_RGB32);
    image.fill(Qt::gray);
    QPainter painter(&image);
    delegate.paint(&painter, option, model.index(row, 0));
    return image;
}

TEST(StyleItemDelegate, ItemsPictureTheirStyles) {
    const int middle = kCell.center().y();
    // Pen styles: item 0 psClear, item 6 psSolid.
    EXPECT_EQ(item(TStyleItemDelegate::PenStyles, 0).pixelColor(50, middle), Qt::white);
    EXPECT_EQ(item(TStyleItemDelegate::PenStyles, 6).pixelColor(50, middle), Qt::black);
    // End styles: item 1 Standart (round), item 2 Square; a corner just outside the line's end.
    const QPoint corner(5, middle - 3);
    EXPECT_EQ(item(TStyleItemDelegate::PenCaps, 2).pixelColor(corner), Qt::black);
    EXPECT_NE(item(TStyleItemDelegate::PenCaps, 1).pixelColor(corner), Qt::black);
    // Brush styles: item 0 bsSolid in the fill colour, white fill on white shows highlighted.
    EXPECT_EQ(item(TStyleItemDelegate::BrushStyles, 0, 0x0000FF).pixelColor(50, middle),
              QColor(255, 0, 0));
    EXPECT_EQ(item(TStyleItemDelegate::BrushStyles, 0, 0xFFFFFF).pixelColor(50, middle),
              QColor(0, 0, 200));
}

} // namespace
} // namespace kalvor::mapui
