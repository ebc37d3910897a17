// SPDX-License-Identifier: MIT
#pragma once
// Draws a card of the firm list: its background colour and its markup, laid out to the
// list's width with the card pictures and the banner as document resources.
#include <QHash>
#include <QStyledItemDelegate>
#include <memory>

class QAbstractItemView;
class QTextDocument;

namespace kalvor::directoryui {

class TFirmListModel;

class TCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TCardDelegate(TFirmListModel& model, QAbstractItemView& view);

    // The card's document laid out to `width` pixels (caller owns it).
    std::unique_ptr<QTextDocument> document(int card, int width) const;
    // The link under a point given in the card's own coordinates; empty when none.
    QString linkAt(int card, int width, QPointF pos) const;
    int textWidth() const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    TFirmListModel& model_;
    QAbstractItemView& view_;
    // Each card's last laid-out (width, height): the list asks for every card's height again
    // on each layout, and a card changes only when the model says so.
    mutable QHash<int, QPair<int, int>> heights_;
};

} // namespace kalvor::directoryui
