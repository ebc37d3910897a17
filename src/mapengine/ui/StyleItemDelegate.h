// SPDX-License-Identifier: MIT
#pragma once
// TStyleItemDelegate: draws the items of the property frame's style lists as pictures of what
// they choose. Pen styles: the cell in the list's background, framed in black, with a 1-pixel
// line in that style across its middle (black; the highlight-text colour when selected).
// Brush styles: the cell filled in that style with the current fill colour (the highlight
// colour when the fill equals the list's own background); "bsClear" also shows its name
// centred in 8-point Arial, black on light fills (largest of red, green, blue at least 150),
// white on dark ones. End styles: "Custom" shows "Custom line"; "Standart" and "Square" a
// 7-pixel black line with round or square ends, 7 pixels inside either edge.
#include "mapengine/render/RenderTypes.h"

#include <QStyledItemDelegate>

#include <functional>

namespace kalvor::mapui {

class TStyleItemDelegate : public QStyledItemDelegate {
public:
    enum TKind { PenStyles, BrushStyles, PenCaps };
    // `fill` gives the current fill colour (used by BrushStyles only).
    TStyleItemDelegate(TKind kind, std::function<render::TColor()> fill, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    TKind kind_;
    std::function<render::TColor()> fill_;
};

} // namespace kalvor::mapui
