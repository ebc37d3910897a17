// SPDX-License-Identifier: MIT
#include "marks/ui/Mark.h"

#include "marks/Thumbnail.h"
#include "platform/Cp1251Qt.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kalvor::marksui {
namespace {

// The picture sits 10 pixels from the top and left, at the thumbnail's own size, so a stored 62 ×
// 58 thumbnail is drawn unscaled.
const QRect kPicture(10, 10, marks::kThumbnailWidth, marks::kThumbnailHeight);
// The text column starts 16 pixels right of the picture's right edge (10 + 62 = 72).
constexpr int kTextLeft = 88;

} // namespace

TtrMark::TtrMark(int position, const marks::TMarkRecord& record, QWidget* parent)
    : QWidget(parent), position_(position), title_(cp1251::toQString(record.Title)),
      info1_(cp1251::toQString(record.Info1)), info2_(cp1251::toQString(record.Info2)),
      thumbnail_(marks::DecodePicture(record.Picture)) {
    setFixedHeight(kHeight);
    // Strong focus lets Tab and clicks focus the panel, which the Enter handling and focus
    // highlighting need.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(title_);
}

void TtrMark::SetSelected(bool selected) {
    selected_ = selected;
    // Selection forces hot on, and clearing it forces hot off even while the pointer is still over
    // the panel.
    hot_ = selected;
    update();
}

void TtrMark::setHot(bool hot) {
    // Ignored when tracking is off, while selected (a selected mark stays hot), or when nothing
    // changes, which saves a repaint.
    if (!HotTrack || selected_ || hot_ == hot) return;
    hot_ = hot;
    update();
}

void TtrMark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (hot_ || selected_) {
        QColor back = palette().color(QPalette::Highlight);
        // The selected background is twice as opaque as the hover background (alpha 90 against
        // 45).
        back.setAlpha(selected_ ? 90 : 45);
        p.fillRect(rect(), back);
    }
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(kPicture.adjusted(-1, -1, 0, 0)); // the frame just outside the picture
    // A null thumbnail leaves the frame empty; otherwise drawImage stretches the image into the 62
    // × 58 box.
    if (!thumbnail_.isNull()) p.drawImage(kPicture, thumbnail_);
    p.setPen(palette().color(QPalette::WindowText));
    // Clamped at zero for panels narrower than 92 pixels; a 300-pixel panel gives 300 − 88 − 4 =
    // 208.
    const int textWidth = std::max(0, width() - kTextLeft - 4);
    QFont bold(QStringLiteral("Tahoma"), 11, QFont::Bold);
    p.setFont(bold);
    const QFontMetrics boldMetrics(bold);
    p.drawText(QRect(kTextLeft, 10, textWidth, boldMetrics.height()), Qt::AlignLeft | Qt::AlignTop,
               boldMetrics.elidedText(title_, Qt::ElideRight, textWidth));
    p.setFont(font());
    const QFontMetrics metrics(font());
    p.drawText(QRect(kTextLeft, 34, textWidth, metrics.height()), Qt::AlignLeft | Qt::AlignTop,
               metrics.elidedText(info1_, Qt::ElideRight, textWidth));
    p.drawText(QRect(kTextLeft, 50, textWidth, metrics.height()), Qt::AlignLeft | Qt::AlignTop,
               metrics.elidedText(info2_, Qt::ElideRight, textWidth));
}

void TtrMark::mousePressEvent(QMouseEvent* event) {
    // Only the left button raises clicked; the base handler still runs for every button.
    if (event->button() == Qt::LeftButton) Q_EMIT clicked(this);
    QWidget::mousePressEvent(event);
}

void TtrMark::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) Q_EMIT doubleClicked(this);
}

void TtrMark::keyPressEvent(QKeyEvent* event) {
    // Enter on a focused mark opens it, as a double click does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // clicked comes first so that a listener selecting on click does so before the
        // double-click listener opens the mark.
        Q_EMIT clicked(this);
        Q_EMIT doubleClicked(this);
        return;
    }
    QWidget::keyPressEvent(event);
}

void TtrMark::enterEvent(QEnterEvent*) {
    setHot(true);
}

void TtrMark::leaveEvent(QEvent*) {
    // A focused mark keeps its highlight when the pointer leaves; losing focus clears it instead.
    if (!hasFocus()) setHot(false);
}

void TtrMark::focusInEvent(QFocusEvent*) {
    setHot(true);
}

void TtrMark::focusOutEvent(QFocusEvent*) {
    setHot(false);
}

} // namespace kalvor::marksui
