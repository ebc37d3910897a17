// SPDX-License-Identifier: MIT
#include "directory/ui/FirmList.h"

#include "banners/BannerPng.h"
#include "directory/cards/ClipboardText.h"
#include "directory/ui/CardDelegate.h"
#include "platform/Cp1251Qt.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QScrollBar>

namespace kalvor::directoryui {

QString commentsUnavailableMessage() {
    return QStringLiteral("Данная функция временно заблокирована!\n\n"
                          "Возможность добавления / редактирования комментариев\n"
                          "станет вновь доступной в следующих выпусках (август, 2009)");
}

TFirmList::TFirmList(TFirmListModel& model, QWidget* parent) : QListView(parent), model_(model) {
    setObjectName(QStringLiteral("lbFirms"));
    setModel(&model_);
    delegate_ = new TCardDelegate(model_, *this);
    setItemDelegate(delegate_);
    setResizeMode(QListView::Adjust);
    setBatchSize(100);
    // A new list is laid out in batches: the first screen paints at once. It opens at its
    // first card, wherever the list before it was scrolled.
    connect(&model_, &QAbstractItemModel::modelReset, this, [this] {
        freshList_ = true;
        verticalScrollBar()->setValue(0);
    });
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::NoSelection);
    setMouseTracking(true);
    showMessage = [this](const QString& text) {
        // Modal to the window without a nested event loop: the list keeps painting behind it.
        auto* box = new QMessageBox(QMessageBox::Information, window()->windowTitle(), text,
                                    QMessageBox::Ok, this);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->open();
    };
    // Banners are decoded while their cards paint: the message waits until painting is over.
    connect(
        &model_, &TFirmListModel::bannerUndecodable, this,
        [this] { showMessage(u8(banners::kBadBannerMessage)); }, Qt::QueuedConnection);
}

QString TFirmList::linkAt(QPoint pos) const {
    QModelIndex i = indexAt(pos);
    if (!i.isValid()) return {};
    return delegate_->linkAt(i.row(), pos - visualRect(i).topLeft());
}

void TFirmList::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    if (skipRelease_) {
        skipRelease_ = false;
        return;
    }
    QPoint pos = event->position().toPoint();
    QModelIndex i = indexAt(pos);
    if (!i.isValid()) return;
    QString href = linkAt(pos);
    if (!href.isEmpty()) {
        Q_EMIT linkActivated(href, i.row());
        return;
    }
    model_.toggle(i.row());
}

void TFirmList::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first click of a double click has toggled the card already.
    skipRelease_ = true;
    event->accept();
}

void TFirmList::mouseMoveEvent(QMouseEvent* event) {
    QListView::mouseMoveEvent(event);
    bool onLink = !linkAt(event->position().toPoint()).isEmpty();
    viewport()->setCursor(onLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void TFirmList::doItemsLayout() {
    // A new list is laid out in batches between events, so its first screen paints at once;
    // later layouts (a card opened or measured, a new width) go in one pass, so that the
    // scroll position holds.
    setLayoutMode(freshList_ ? QListView::Batched : QListView::SinglePass);
    freshList_ = false;
    QListView::doItemsLayout();
}

void TFirmList::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    scheduleDelayedItemsLayout(); // cards are as wide as the list
}

void TFirmList::copyToClipboard(int card) {
    std::string text = card >= 0 && card < model_.count() ? model_.clipboardText(card) : "";
    if (text.empty()) {
        showMessage(u8(firmlist::kNothingToCopy));
        return;
    }
    QGuiApplication::clipboard()->setText(u8(text));
}

QList<QAction*> TFirmList::cardMenuActions(int card) {
    QList<QAction*> actions;
    if (card < 0 || card >= model_.count()) return actions;
    // The list may be rebuilt while the menu is open (the search timer): the commands hold
    // the organisation and find its card when they run.
    const std::int64_t id = model_.contactId(card);
    bool favourite = model_.isFavourite(card);
    auto* fav = new QAction(favourite ? QStringLiteral("Удалить из избранного")
                                      : QStringLiteral("Добавить в избранное"),
                            this);
    fav->setObjectName(QStringLiteral("nFavourite"));
    connect(fav, &QAction::triggered, this, [this, id, favourite] {
        auto s = model_.setFavouriteOf(id, !favourite);
        if (!s) Q_EMIT favouriteWriteFailed(QString::fromStdString(s.error().message));
    });
    auto* comment = new QAction(model_.hasComment(card) ? QStringLiteral("Изменить комментарий...")
                                                        : QStringLiteral("Добавить комментарий..."),
                                this);
    comment->setObjectName(QStringLiteral("nComment"));
    connect(comment, &QAction::triggered, this,
            [this] { showMessage(commentsUnavailableMessage()); });
    auto* copy = new QAction(QStringLiteral("Копировать в буфер"), this);
    copy->setObjectName(QStringLiteral("nCopy"));
    connect(copy, &QAction::triggered, this,
            [this, id, card] { copyToClipboard(model_.cardOfContact(id, card)); });
    actions << fav << comment << copy;
    return actions;
}

void TFirmList::contextMenuEvent(QContextMenuEvent* event) {
    QModelIndex i = indexAt(event->pos());
    auto actions = cardMenuActions(i.isValid() ? i.row() : -1);
    if (actions.isEmpty()) return;
    QMenu menu(this);
    menu.addActions(actions);
    menu.exec(event->globalPos());
    qDeleteAll(actions);
}

} // namespace kalvor::directoryui
