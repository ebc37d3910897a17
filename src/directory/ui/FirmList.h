// SPDX-License-Identifier: MIT
#pragma once
// The list of organisation cards. A click toggles a card, a click on a link reports the
// link, a right click offers the card menu (favourites, comments, copy to clipboard).
#include "directory/ui/FirmListModel.h"

#include <QListView>
#include <functional>

namespace kalvor::directoryui {

class TCardDelegate;

class TFirmList : public QListView {
    Q_OBJECT
public:
    TFirmList(TFirmListModel& model, QWidget* parent = nullptr);

    TFirmListModel& cards() { return model_; }
    TCardDelegate& delegate() { return *delegate_; }
    void doItemsLayout() override;
    // The link at a point of the viewport; empty when none.
    QString linkAt(QPoint viewportPos) const;
    // "Копировать в буфер" for a card: the clipboard text, or the message when empty (also
    // for a card the list does not hold).
    void copyToClipboard(int card);
    // The card menu's commands for a card (-1: outside the cards, every command hidden). The
    // commands act on the card's organisation, wherever the list holds it when they run.
    QList<QAction*> cardMenuActions(int card);

    // How the list tells the user something (a message box unless replaced): copy and comment
    // messages, and an undecodable banner (queued, once per card).
    std::function<void(const QString&)> showMessage;

Q_SIGNALS:
    void linkActivated(const QString& href, int card);
    // A favourites write failed; the text is for the status bar.
    void favouriteWriteFailed(const QString& message);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TFirmListModel& model_;
    TCardDelegate* delegate_;
    bool skipRelease_ = false;
    bool freshList_ = true; // the next layout is the first of a new list
};

// The message of both comment commands.
QString commentsUnavailableMessage();

} // namespace kalvor::directoryui
