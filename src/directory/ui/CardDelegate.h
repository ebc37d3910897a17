// SPDX-License-Identifier: MIT
#pragma once
// Draws the cards of the firm list. A card's head (banner, icons, name) is measured and drawn
// by TCardHead, without a text document, so the list sizes every closed card cheaply; an open
// card's body is a text document laid out when the card is opened or first shown, and kept
// (its height for good, the document in a small cache) until the card or the width changes.
// An open card not yet shown takes its last height, or a guess, until it is painted; the list
// then lays its rows out again, except while the scroll bar is dragged (then on release).
#include "directory/ui/CardHead.h"

#include <QCache>
#include <QHash>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTextDocument>
#include <memory>
#include <optional>
#include <vector>

class QAbstractItemView;

namespace kalvor::directoryui {

class TFirmListModel;

class TCardDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    TCardDelegate(TFirmListModel& model, QAbstractItemView& view);

    // The link under a point given in the card's own coordinates; empty when none.
    QString linkAt(int card, QPointF pos) const;
    int textWidth() const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Work done so far, for tests and benchmarks: body documents laid out, and heads measured.
    int bodyLayouts() const { return bodyLayouts_; }
    int headLayouts() const { return headLayouts_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Measure {
        int width = -1;     // text width the head was measured at
        int head = 0;       // head height
        int bodyWidth = -1; // text width of the body's last layout
        int body = 0;       // body height at bodyWidth
    };
    Measure& measure(int card) const;
    int headHeight(int card, int width) const;
    // The body laid out at `width` (from the cache, else laid out now).
    QTextDocument& body(int card, int width) const;
    int cardHeight(int card, int width) const;
    QPixmap bannerPixmap(int card, QSize shown) const;
    void forget(int from, int to) const;
    void requestLayout() const;

    TFirmListModel& model_;
    QAbstractItemView& view_;
    mutable std::unique_ptr<TCardHead> head_; // made for the view's font
    mutable std::vector<Measure> measures_;
    mutable QCache<int, QTextDocument> bodies_{48};
    mutable QCache<int, QPixmap> banners_{16 * 1024}; // cost in KiB
    mutable bool layoutRequested_ = false;
    mutable int bodyLayouts_ = 0, headLayouts_ = 0;
};

} // namespace kalvor::directoryui
