// SPDX-License-Identifier: MIT
#include "directory/ui/CardDelegate.h"

#include "directory/cards/CardMarkup.h"
#include "directory/ui/CardIcons.h"
#include "directory/ui/FirmListModel.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>
#include <QUrl>
#include <cmath>

namespace kalvor::directoryui {
namespace {
// Space on each side of a card inside its row: sizeHint adds it twice to width and height, and
// paint and linkAt shift their origin by it.
constexpr int kMargin = 2;
constexpr int kBodyGuessLines = 6; // an open card never laid out is guessed this tall
} // namespace

// Keeps references to the model and the view, so both must outlive the delegate; the view is also
// its Qt parent.
TCardDelegate::TCardDelegate(TFirmListModel& model, QAbstractItemView& view)
    : QStyledItemDelegate(&view), model_(model), view_(view) {
    // After a reset the rows may hold other firms, so every cached height, body document and
    // banner is dropped; measure() then regrows measures_ to the new row count.
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
        measures_.clear();
        bodies_.clear();
        banners_.clear();
    });
    connect(&model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                // Only the changed rows lose their heights and documents; a range of more than
                // 1000 rows empties the whole body cache instead.
                forget(from.row(), to.row());
                // One card changed (a click, a favourite): it is on screen, lay it out now.
                if (from.row() == to.row() && model_.isOpen(from.row()))
                    (void)body(from.row(), textWidth());
                // Heights may have changed, so the rows are laid out again after the current
                // event.
                requestLayout();
            });
    view_.installEventFilter(this); // a new font measures every card again
    // A layout asked for during a drag was only noted in layoutRequested_; it runs here, once,
    // when the slider is let go.
    connect(view_.verticalScrollBar(), &QScrollBar::sliderReleased, this, [this] {
        if (layoutRequested_) {
            layoutRequested_ = false;
            requestLayout();
        }
    });
}

// On a font change the head and its advance table are rebuilt lazily by headHeight, documents are
// dropped because they carry the old default font, and every Measure goes back to unmeasured while
// the vector keeps its size.
bool TCardDelegate::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &view_ && event->type() == QEvent::FontChange) {
        head_.reset();
        bodies_.clear();
        measures_.assign(measures_.size(), {});
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

int TCardDelegate::textWidth() const {
    // The viewport width minus both margins, never below 100, so a very narrow view still lays
    // cards out at a usable width.
    return std::max(100, view_.viewport()->width() - 2 * kMargin);
}

// Resizes measures_ to the model's row count on every call, so rows added or removed without a
// reset still index in range; new entries start unmeasured. card must be below that count.
TCardDelegate::Measure& TCardDelegate::measure(int card) const {
    if (measures_.size() != static_cast<std::size_t>(model_.count()))
        measures_.resize(static_cast<std::size_t>(model_.count()));
    return measures_[static_cast<std::size_t>(card)];
}

void TCardDelegate::forget(int from, int to) const {
    // to is inclusive, so forget(5, 5) resets one card; rows past the end of measures_ have
    // nothing measured and are skipped.
    for (int card = from; card <= to && card < static_cast<int>(measures_.size()); ++card) {
        measures_[static_cast<std::size_t>(card)] = {};
        bodies_.remove(card);
    }
    // Removing key by key is skipped for large ranges: for example, a change of rows 0 to 2000
    // simply empties the cache.
    if (to - from > 1000) bodies_.clear();
}

void TCardDelegate::requestLayout() const {
    // Rows are laid out again once, after the current event; never under a dragging pointer.
    if (view_.verticalScrollBar()->isSliderDown()) {
        // The request is only remembered; the sliderReleased handler in the constructor carries it
        // out.
        layoutRequested_ = true;
        return;
    }
    // A zero-delay single shot runs after the current event; the view answers sizeHintChanged with
    // a layout of all its rows, so row 0 serves for every row, and an empty model needs none.
    QTimer::singleShot(0, const_cast<TCardDelegate*>(this), [this] {
        if (model_.count() > 0)
            Q_EMIT const_cast<TCardDelegate*>(this)->sizeHintChanged(model_.index(0));
    });
}

int TCardDelegate::headHeight(int card, int width) const {
    // The first call after construction or a font change builds the head for the current font;
    // stored head heights belong to the old font, so all of them are reset.
    if (!head_) {
        head_ = std::make_unique<TCardHead>(view_.font());
        measures_.assign(measures_.size(), {});
    }
    Measure& m = measure(card);
    // A fresh Measure has width -1, which no real width equals, so it is always measured; after a
    // resize from 400 to 380 each card is measured again as it is asked for.
    if (m.width != width) {
        m.width = width;
        m.head = head_->height(model_.face(card), width);
        ++headLayouts_;
    }
    return m.head;
}

// On a miss or a width change the document is laid out anew and its height recorded in the
// Measure, which outlives the cached document; the cache takes ownership with a cost of 1, keeping
// at most 48 documents.
QTextDocument& TCardDelegate::body(int card, int width) const {
    QTextDocument* doc = bodies_.object(card);
    if (!doc || doc->textWidth() != width) {
        doc = new QTextDocument;
        doc->setDefaultFont(view_.font());
        doc->setDocumentMargin(4);
        doc->setDefaultStyleSheet(QStringLiteral("p { margin-top: 2px; margin-bottom: 2px; }"));
        // Every card icon is registered under the name "icon:" plus its index, so the body's
        // markup can show them as images.
        for (int i = 0; i < firmlist::kCardIconCount; ++i)
            doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("icon:%1").arg(i)),
                             cardIcon(i));
        doc->setHtml(QString::fromStdString(model_.body(card)));
        doc->setTextWidth(width);
        bodies_.insert(card, doc);
        ++bodyLayouts_;
        Measure& m = measure(card);
        m.bodyWidth = width;
        // Rounded up, so a document 101.3 px tall takes 102 px.
        m.body = static_cast<int>(std::ceil(doc->size().height()));
    }
    return *doc;
}

int TCardDelegate::cardHeight(int card, int width) const {
    int height = headHeight(card, width);
    if (!model_.isOpen(card)) return height;
    const Measure& m = measure(card);
    if (m.bodyWidth >= 0) return height + m.body; // exact at bodyWidth, a guess elsewhere
    // A body never laid out is guessed at six line spacings: with a spacing of 17 px that adds 102
    // px.
    return height + kBodyGuessLines * view_.fontMetrics().lineSpacing();
}

QPixmap TCardDelegate::bannerPixmap(int card, QSize shown) const {
    // A banner is reused only at exactly the size now shown; any other size decodes and scales it
    // again.
    if (const QPixmap* kept = banners_.object(card); kept && kept->size() == shown) return *kept;
    QImage image = model_.banner(card);
    // A null image is not cached, so paint learns that this card has no usable picture.
    if (image.isNull()) return {};
    QPixmap pixmap =
        QPixmap::fromImage(image.size() == shown ? image
                                                 : image.scaled(shown, Qt::IgnoreAspectRatio,
                                                                Qt::SmoothTransformation));
    banners_.insert(card, new QPixmap(pixmap),
                    std::max(1, shown.width() * shown.height() * 4 / 1024));
    return pixmap;
}

void TCardDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    const int card = index.row();
    // Uses the row's own width, which may differ from textWidth; an open body is then laid out at
    // this width.
    const int width = option.rect.width() - 2 * kMargin;
    p->save();
    // The clip keeps a head or body taller than a guessed row from spilling into its neighbours.
    p->setClipRect(option.rect);
    p->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QColor>());
    TFirmListModel::CardFace face = model_.face(card);
    QSize shown = TCardHead::bannerSize(face.banner, width);
    QPixmap banner = shown.isEmpty() ? QPixmap() : bannerPixmap(card, shown);
    if (!shown.isEmpty() && banner.isNull()) {
        face = model_.face(card); // the picture turned out undecodable: the card goes without
        // Forgetting the card and asking for a layout sizes its row again without the banner.
        forget(card, card);
        requestLayout();
    }
    int headH = headHeight(card, width);
    QPoint origin = option.rect.topLeft() + QPoint(kMargin, kMargin);
    head_->paint(*p, origin, face, width, banner);
    if (model_.isOpen(card)) {
        // Checked before body(), which would set bodyWidth to this width.
        const bool exact = measure(card).bodyWidth == width;
        QTextDocument& doc = body(card, width);
        if (!exact) requestLayout(); // its height was a guess
        p->translate(origin + QPoint(0, headH));
        doc.drawContents(p);
    }
    p->restore();
    // Drawn after restore, so the separator at the bottom edge is not clipped or translated.
    p->setPen(QColor(200, 200, 200));
    p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
}

QSize TCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    int width = textWidth();
    return {width + 2 * kMargin, cardHeight(index.row(), width) + 2 * kMargin};
}

QString TCardDelegate::linkAt(int card, QPointF pos) const {
    const int width = textWidth();
    // pos comes in card coordinates, margin included; the head and body work without it.
    pos -= QPointF(kMargin, kMargin);
    auto face = model_.face(card);
    int headH = headHeight(card, width);
    // Points above the head's bottom can only hit head links; below it only an open card's body
    // has anchors, looked up at the same width as sizeHint uses.
    if (pos.y() < headH) return head_->linkAt(face, width, pos);
    if (!model_.isOpen(card)) return {};
    return body(card, width).documentLayout()->anchorAt(pos - QPointF(0, headH));
}

} // namespace kalvor::directoryui
