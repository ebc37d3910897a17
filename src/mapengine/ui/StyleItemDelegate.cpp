// SPDX-License-Identifier: MIT
#include "mapengine/ui/StyleItemDelegate.h"

#include "mapengine/instruments/DataMapProperty.h"
#include "mapengine/render/QtDrawObject.h"

#include <QPainter>

#include <algorithm>

namespace kalvor::mapui {

TStyleItemDelegate::TStyleItemDelegate(TKind kind, std::function<render::TColor()> fill,
                                       QObject* parent)
    : QStyledItemDelegate(parent), kind_(kind), fill_(std::move(fill)) {}

void TStyleItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    // The inner cell is inset 1 pixel at the top and left and 2 pixels at the bottom and right
    // inside the item's rectangle.
    const QRect cell = option.rect.adjusted(1, 1, -2, -2);
    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const int item = index.row();
    const QColor background = option.palette.color(QPalette::Base);
    painter->save();
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    painter->setFont(font);
    switch (kind_) {
    case PenStyles: {
        painter->fillRect(option.rect, selected ? option.palette.highlight() : background);
        painter->setPen(Qt::black);
        painter->drawRect(cell);
        const QColor line = selected ? option.palette.color(QPalette::HighlightedText) : Qt::black;
        // Maps the row number to a pen style code through the property frame's table, then to the
        // matching Qt pen style.
        painter->setPen(QPen(line, 1, render::QtPenStyle(instruments::PenStyleOfItem(item))));
        const int y = cell.center().y();
        painter->drawLine(cell.left() + 2, y, cell.right() - 2, y);
        break;
    }
    case BrushStyles: {
        // Without a fill callback the colour is 0.
        const render::TColor c = fill_ ? fill_() : 0;
        QColor fill(render::RedOf(c), render::GreenOf(c), render::BlueOf(c));
        // A fill equal to the list's background would hide the pattern, so the highlight colour is
        // used in its place.
        if (fill == background) fill = option.palette.color(QPalette::Highlight);
        // Brush items show selection only through the view's own handling; the whole rectangle is
        // painted in the background colour whether or not the item is selected.
        painter->fillRect(option.rect, background);
        const std::uint8_t style = instruments::BrushStyleOfItem(item);
        painter->fillRect(cell, QBrush(fill, render::QtBrushStyle(style)));
        if (style == render::bsClear) {
            // Picks the text colour from the brightest channel. For example, a fill of (200, 50,
            // 50) has 200 ≥ 150 and gets black text; (100, 100, 140) gets white text.
            const bool light = std::max({fill.red(), fill.green(), fill.blue()}) >= 150;
            painter->setPen(light ? Qt::black : Qt::white);
            painter->drawText(cell, Qt::AlignCenter, QStringLiteral("bsClear"));
        }
        break;
    }
    case PenCaps: {
        painter->fillRect(option.rect, selected ? option.palette.highlight() : background);
        if (item == static_cast<int>(instruments::TPenCaps::Custom)) {
            painter->setPen(selected ? option.palette.color(QPalette::HighlightedText) : Qt::black);
            painter->drawText(option.rect, Qt::AlignCenter, QStringLiteral("Custom line"));
            break;
        }
        const bool square = item == static_cast<int>(instruments::TPenCaps::Square);
        // Antialiasing is only turned on here, and restore() below turns it off again before the
        // next item is painted.
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(Qt::black, 7, Qt::SolidLine, square ? Qt::SquareCap : Qt::RoundCap));
        const int y = option.rect.center().y();
        // The 7-pixel inset on each side leaves room for the caps; a round or square cap on a
        // 7-pixel pen reaches about 3.5 pixels past each end of the line.
        painter->drawLine(option.rect.left() + 7, y, option.rect.right() - 7, y);
        break;
    }
    }
    painter->restore();
}

} // namespace kalvor::mapui
