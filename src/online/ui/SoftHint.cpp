// SPDX-License-Identifier: MIT
#include "online/ui/SoftHint.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace kalvor::onlineui {

// A frameless top-level with the ToolTip flag; the single-shot timer hides it once the shown time
// runs out.
TSoftHint::TSoftHint(QWidget* parent)
    : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint), header_(new QLabel(this)),
      text_(new QLabel(this)), timer_(new QTimer(this)) {
    setObjectName(QStringLiteral("SoftHint"));
    setFrameShape(QFrame::Box);
    setStyleSheet(QStringLiteral("#SoftHint { background: #ffffe1; border: 1px solid #767676; }"));
    QFont bold = header_->font();
    bold.setBold(true);
    header_->setFont(bold);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->addWidget(header_);
    layout->addWidget(text_);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &QWidget::hide);
}

void TSoftHint::showAt(const QPoint& global, const QString& header, const QString& text, int msecs,
                       QWidget* tab) {
    header_->setText(header);
    text_->setText(text);
    tab_ = tab;
    // Resizes to the new texts before moving, so the balloon fits each message.
    adjustSize();
    move(global);
    show();
    raise();
    // Restarts the countdown, so a second call within the time extends the showing.
    timer_->start(msecs);
}

QString TSoftHint::header() const {
    return header_->text();
}

QString TSoftHint::text() const {
    return text_->text();
}

void TSoftHint::mouseReleaseEvent(QMouseEvent*) {
    hide();
    // Hides first, then reports the remembered tab. tab_ is a QPointer, so a tab deleted meanwhile
    // is reported as null.
    Q_EMIT clicked(tab_);
}

} // namespace kalvor::onlineui
