// SPDX-License-Identifier: MIT
#pragma once
// A balloon hint: a framed note with an icon, a bold header, text and a close button, laid
// over its window next to a widget, hidden after a time, a click on its close button or a
// call to hideBalloon(). A "\r" in the text breaks a line.
#include <QFrame>
#include <QPointer>

class QLabel;
class QTimer;

namespace kalvor::onlineui {

class TBalloonHint : public QFrame {
    Q_OBJECT
public:
    enum class Icon { Information, Warning };
    explicit TBalloonHint(QWidget* window);

    void showAt(QWidget* anchor, Icon icon, const QString& header, const QString& text,
                int milliseconds);
    void hideBalloon();
    QString header() const;
    QString text() const;

Q_SIGNALS:
    void clicked(); // a click on the balloon itself (not its close button)

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void place();
    QLabel* icon_;
    QLabel* header_;
    QLabel* text_;
    QTimer* timer_;
    QPointer<QWidget> anchor_;
};

} // namespace kalvor::onlineui
