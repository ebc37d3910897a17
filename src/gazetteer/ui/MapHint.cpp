// SPDX-License-Identifier: MIT
#include "gazetteer/ui/MapHint.h"

#include "gazetteer/ui/BalloonIcons.h"
#include "platform/Cp1251Qt.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace kalvor::gazetteerui {
namespace {

constexpr int kTail = 12; // height of the pointer below (or above) the body

QLabel* plainLabel(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    // Mouse events pass through the labels to the frame, so a click on the text also reaches
    // mousePressEvent and hides the balloon.
    l->setAttribute(Qt::WA_TransparentForMouseEvents);
    return l;
}

} // namespace

// The parent is the map, so positions in ShowAt are map pixels.
TMapHint::TMapHint(QWidget* map)
    : QFrame(map), icon_(plainLabel(this)), title_(plainLabel(this)), text_(plainLabel(this)) {
    setObjectName(QStringLiteral("MapHint"));
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    auto* grid = new QGridLayout(this);
    // kTail is reserved at both top and bottom, so the pointer can go on either side without
    // changing the layout.
    grid->setContentsMargins(10, 8 + kTail, 12, 8 + kTail);
    grid->setHorizontalSpacing(6);
    grid->addWidget(icon_, 0, 0, Qt::AlignTop);
    grid->addWidget(title_, 0, 1);
    grid->addWidget(text_, 1, 1);
    // Only the path drawn in paintEvent is opaque; the tail strips and the rounded corners stay
    // see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    hide();
}

QString TMapHint::Title() const {
    return title_->text();
}

QString TMapHint::Text() const {
    return text_->text();
}

void TMapHint::ShowAt(const gazetteer::TBalloon& balloon, int x, int y) {
    icon_->setPixmap(balloonIcon(balloon.icon).pixmap(16, 16));
    title_->setText(cp1251::toQString(balloon.title));
    text_->setText(cp1251::toQString(balloon.text()));
    // With no lines the text label is hidden, so adjustSize leaves out its row.
    text_->setVisible(!balloon.lines.empty());
    // The size has to be final here because height() and width() decide the placement below.
    adjustSize();
    const QWidget* map = parentWidget();
    // The pointer at the point; the body above it, or below when there is no room above.
    below_ = y - height() < 0;
    // The body starts 24 pixels left of the point and is clamped into the map: x = 10 gives 0;
    // std::max keeps the bound at 0 when the balloon is wider than the map.
    int left = std::clamp(x - 24, 0, std::max(0, map->width() - width()));
    int top = below_ ? y : y - height();
    move(left, top);
    // tip_ lies on the top edge when the body is below the point, otherwise on the bottom edge,
    // offset by how far the body was shifted.
    tip_ = QPoint(x - left, below_ ? 0 : height());
    raise();
    show();
    update();
}

void TMapHint::mousePressEvent(QMouseEvent* event) {
    hide();
    event->accept();
}

void TMapHint::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The body leaves kTail free above and below; the half-pixel insets put the 1-pixel outline on
    // whole pixels.
    const QRectF body = QRectF(rect()).adjusted(0.5, kTail + 0.5, -0.5, -kTail - 0.5);
    QPainterPath path;
    path.addRoundedRect(body, 6, 6);
    const qreal edge = below_ ? body.top() : body.bottom();
    // The tail's base runs from x to x + 12; keeping x between left + 8 and right - 20 keeps the
    // base clear of the 6-pixel corners.
    const qreal x = std::clamp<qreal>(tip_.x(), body.left() + 8, body.right() - 20);
    QPainterPath tail;
    tail.moveTo(x, edge);
    tail.lineTo(tip_.x(), tip_.y());
    tail.lineTo(x + 12, edge);
    tail.closeSubpath();
    // The union gives one outline, so no line is drawn where the tail meets the body.
    path = path.united(tail);
    p.setPen(QPen(palette().color(QPalette::ToolTipText), 1));
    p.setBrush(palette().color(QPalette::ToolTipBase));
    p.drawPath(path);
}

} // namespace kalvor::gazetteerui
