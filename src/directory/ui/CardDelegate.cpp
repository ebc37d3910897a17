// SPDX-License-Identifier: MIT
#include "directory/ui/CardDelegate.h"

#include "directory/cards/CardMarkup.h"
#include "directory/ui/CardIcons.h"
#include "directory/ui/FirmListModel.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>
#include <QUrl>

namespace kalvor::directoryui {
namespace {
constexpr int kMargin = 2;
}

TCardDelegate::TCardDelegate(TFirmListModel& model, QAbstractItemView& view)
    : QStyledItemDelegate(&view), model_(model), view_(view) {
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] { heights_.clear(); });
    connect(&model_, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& from, const QModelIndex& to) {
                for (int card = from.row(); card <= to.row(); ++card)
                    heights_.remove(card);
            });
}

int TCardDelegate::textWidth() const {
    return std::max(100, view_.viewport()->width() - 2 * kMargin);
}

std::unique_ptr<QTextDocument> TCardDelegate::document(int card, int width) const {
    auto doc = std::make_unique<QTextDocument>();
    doc->setDocumentMargin(4);
    doc->setDefaultStyleSheet(QStringLiteral("p { margin-top: 2px; margin-bottom: 2px; }"));
    for (int i = 0; i < firmlist::kCardIconCount; ++i)
        doc->addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("icon:%1").arg(i)),
                         cardIcon(i));
    QModelIndex index = model_.index(card);
    QImage banner = model_.banner(card);
    if (!banner.isNull()) {
        if (banner.width() > width - 10)
            banner = banner.scaledToWidth(std::max(10, width - 10), Qt::SmoothTransformation);
        doc->addResource(
            QTextDocument::ImageResource,
            QUrl(QStringLiteral("Banner_%1").arg(index.data(TFirmListModel::NumberRole).toInt())),
            banner);
    }
    doc->setHtml(index.data(TFirmListModel::MarkupRole).toString());
    doc->setTextWidth(width);
    return doc;
}

QString TCardDelegate::linkAt(int card, int width, QPointF pos) const {
    auto doc = document(card, width);
    return doc->documentLayout()->anchorAt(pos - QPointF(kMargin, kMargin));
}

void TCardDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const {
    p->save();
    p->fillRect(option.rect, index.data(Qt::BackgroundRole).value<QColor>());
    p->setPen(QColor(200, 200, 200));
    p->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
    auto doc = document(index.row(), option.rect.width() - 2 * kMargin);
    p->translate(option.rect.topLeft() + QPoint(kMargin, kMargin));
    doc->drawContents(p);
    p->restore();
}

QSize TCardDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
    int width = textWidth();
    auto it = heights_.constFind(index.row());
    int height = 0;
    if (it != heights_.constEnd() && it->first == width) {
        height = it->second;
    } else {
        height = static_cast<int>(std::ceil(document(index.row(), width)->size().height()));
        heights_.insert(index.row(), qMakePair(width, height));
    }
    return {width + 2 * kMargin, height + 2 * kMargin};
}

} // namespace kalvor::directoryui
