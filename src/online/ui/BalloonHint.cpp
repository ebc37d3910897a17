// SPDX-License-Identifier: MIT
#include "BalloonHint.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace kalvor::onlineui {

// The balloon is a child of the window it floats over, so place() computes its position in that
// window's coordinates. It stays hidden until showAt().
TBalloonHint::TBalloonHint(QWidget* window) : QFrame(window) {
    setObjectName(QStringLiteral("BalloonHint"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("#BalloonHint { background: #FFFFE1; border: 1px solid #767676;"
                                 " border-radius: 6px; }"));
    icon_ = new QLabel(this);
    header_ = new QLabel(this);
    QFont bold = header_->font();
    bold.setBold(true);
    header_->setFont(bold);
    header_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    text_ = new QLabel(this);
    auto* close = new QToolButton(this);
    close->setObjectName(QStringLiteral("btnBalloonClose"));
    close->setText(QStringLiteral("×"));
    close->setAutoRaise(true);
    connect(close, &QToolButton::clicked, this, &TBalloonHint::hideBalloon);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 6, 8);
    grid->addWidget(icon_, 0, 0);
    grid->addWidget(header_, 0, 1);
    grid->addWidget(close, 0, 2);
    // The text spans all three columns under the icon, header and close row. The stretch on column
    // 1 pushes the close button to the right edge.
    grid->addWidget(text_, 1, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &TBalloonHint::hideBalloon);
    hide();
}

void TBalloonHint::showAt(QWidget* anchor, Icon icon, const QString& header, const QString& text,
                          int milliseconds) {
    // anchor_ is a QPointer, so place() returns early if the anchor widget has since been
    // destroyed.
    anchor_ = anchor;
    const auto pixmap =
        icon == Icon::Warning ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxInformation;
    icon_->setPixmap(style()->standardIcon(pixmap).pixmap(20, 20));
    header_->setText(header);
    QString lines = text;
    // Each "\r" becomes "\n" so the label breaks the line there. text() returns this converted
    // string.
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text_->setText(lines);
    // adjustSize() must run before place() so that height() already fits the new text when place()
    // chooses between above and below.
    adjustSize();
    place();
    show();
    raise();
    // start() restarts a timer that is already running, so a repeated showAt() gets its full time,
    // for example 5000 ms.
    timer_->start(milliseconds);
}

void TBalloonHint::hideBalloon() {
    timer_->stop();
    hide();
}

QString TBalloonHint::header() const {
    return header_->text();
}

QString TBalloonHint::text() const {
    return text_->text();
}

void TBalloonHint::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) Q_EMIT clicked();
    QFrame::mousePressEvent(event);
}

// Below the anchor when there is room in the window, above it otherwise; kept inside.
void TBalloonHint::place() {
    auto* window = parentWidget();
    if (!anchor_ || !window) return;
    const QPoint below = anchor_->mapTo(window, QPoint(anchor_->width() / 4, anchor_->height()));
    QPoint at = below;
    // Example: window height 600, anchor bottom at 580, balloon height 60: 580 + 60 > 600, so the
    // balloon goes to the anchor's top minus 60.
    if (at.y() + height() > window->height())
        at.setY(anchor_->mapTo(window, QPoint(0, 0)).y() - height());
    // The max(0, …) keeps the clamp's upper bound at or above its lower bound when the balloon is
    // wider than the window. With window width 300 and balloon width 320, x becomes 0.
    at.setX(std::clamp(at.x(), 0, std::max(0, window->width() - width())));
    at.setY(std::max(0, at.y()));
    move(at);
}

} // namespace kalvor::onlineui
