// SPDX-License-Identifier: MIT
#pragma once
// SoftHint: the main window's balloon that announces a tab opened in the background. It
// shows a header and a text for a given time, remembers the tab it points at, and a click on
// it hides it and reports the click.
#include <QFrame>
#include <QPointer>

class QLabel;
class QTimer;

namespace kalvor::onlineui {

class TSoftHint : public QFrame {
    Q_OBJECT
public:
    explicit TSoftHint(QWidget* parent);
    // Shows the balloon with its top left corner at `global` (screen pixels) for `msecs`.
    void showAt(const QPoint& global, const QString& header, const QString& text, int msecs,
                QWidget* tab);
    QWidget* tab() const { return tab_; }
    QString header() const;
    QString text() const;

Q_SIGNALS:
    void clicked(QWidget* tab);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* header_;
    QLabel* text_;
    QTimer* timer_;
    QPointer<QWidget> tab_;
};

} // namespace kalvor::onlineui
