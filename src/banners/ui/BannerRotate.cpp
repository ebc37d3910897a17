// SPDX-License-Identifier: MIT
#include "banners/ui/BannerRotate.h"

#include <QMouseEvent>
#include <QPainter>

namespace kalvor::bannersui {
namespace {

// Draws `width` nested one-pixel outlines and shrinks r by one on each side per pass. r is a
// reference, so the caller goes on inside the bevel: a width of 2 on 100×40 leaves 96×36. The loop
// stops early once r is one pixel wide or tall.
void drawBevel(QPainter& p, QRect& r, TtrBannerRotate::TBevel bevel, int width,
               const QPalette& palette) {
    if (bevel == TtrBannerRotate::TBevel::None) return;
    const bool raised = bevel == TtrBannerRotate::TBevel::Raised;
    const QColor topLeft = raised ? palette.color(QPalette::Light) : palette.color(QPalette::Dark);
    const QColor bottomRight =
        raised ? palette.color(QPalette::Dark) : palette.color(QPalette::Light);
    for (int i = 0; i < width && r.width() > 1 && r.height() > 1; ++i) {
        p.setPen(topLeft);
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(bottomRight);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    }
}

} // namespace

TtrBannerRotate::TtrBannerRotate(QWidget* parent, banners::TRandomInt random)
    : QWidget(parent), rotator_(std::move(random)) {
    // Gives the timer the rotator's interval before the first OnTimer call arrives.
    timer_.setInterval(static_cast<int>(rotator_.TimerInterval()));
    connect(&timer_, &QTimer::timeout, this, [this] { rotator_.Advance(); });
    rotator_.OnTimer = [this](bool running, std::uint32_t ms) {
        // QTimer takes an int, so larger intervals are clamped: 4000000000 ms becomes INT32_MAX.
        timer_.setInterval(static_cast<int>(std::min<std::uint32_t>(ms, INT32_MAX)));
        if (running && !timer_.isActive()) timer_.start();
        if (!running) timer_.stop();
    };
    rotator_.OnPicture = [this] {
        // updateGeometry lets the layout read sizeHint again, and update schedules a repaint of
        // the new picture.
        updateGeometry();
        update();
    };
    rotator_.OnChangeBanner = [this](int index, const banners::TtrBanner&) {
        Q_EMIT bannerChanged(index);
    };
    // Matches paintEvent, which fills the whole rect when the place is not transparent;
    // SetTransparent turns the attribute off so the parent shows through.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TtrBannerRotate::SetTransparent(bool transparent) {
    if (transparent == rotator_.Transparent) return;
    rotator_.Transparent = transparent;
    setAttribute(Qt::WA_OpaquePaintEvent, !transparent);
    update();
}

// Gives the frame on one side. For example, two bevels with BevelWidth 1 and BorderWidth 2 give 4.
int TtrBannerRotate::frameWidth() const {
    return (BevelOuter != TBevel::None ? BevelWidth : 0) + BorderWidth +
           (BevelInner != TBevel::None ? BevelWidth : 0);
}

// Takes the widest width and the tallest height over all banners, even from different pictures,
// plus the frame on both sides. For example, 200×50 and 150×80 with a frame of 4 give 208×88. No
// banners gives the frame alone.
QSize TtrBannerRotate::sizeHint() const {
    QSize size(0, 0);
    const banners::TtrBanners& all = rotator_.Banners();
    for (int i = 0; i < all.Count(); ++i)
        size = size.expandedTo(all.Items(i).Image.Picture.size());
    const int frame = 2 * frameWidth();
    return size + QSize(frame, frame);
}

void TtrBannerRotate::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QColor colour = palette().color(backgroundRole());
    if (!rotator_.Transparent) p.fillRect(rect(), colour);
    QRect r = rect();
    drawBevel(p, r, BevelOuter, BevelWidth, palette());
    // Narrows r by BorderWidth on each side, so the inner bevel and the picture sit inside the
    // border.
    if (BorderWidth > 0) {
        p.setPen(QPen(colour, BorderWidth));
        r.adjust(BorderWidth, BorderWidth, -BorderWidth, -BorderWidth);
    }
    drawBevel(p, r, BevelInner, BevelWidth, palette());

    const banners::TtrImageBuffer& shown = rotator_.Shown();
    if (shown.Picture.isNull()) return;
    // Stretch wins over Center. Otherwise the picture keeps its size at r's top left; clipping to
    // r keeps a larger picture from painting over the frame.
    QRect target(r.topLeft(), shown.Picture.size());
    if (shown.Stretch)
        target = r;
    else if (shown.Center)
        target.moveCenter(r.center());
    p.setClipRect(r);
    p.drawImage(target, shown.Picture);
}

void TtrBannerRotate::mouseReleaseEvent(QMouseEvent* event) {
    // Counts a click only when the release happens inside the place, so pressing and dragging out
    // emits nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void TtrBannerRotate::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) Q_EMIT doubleClicked();
}

void TtrBannerRotate::enterEvent(QEnterEvent*) {
    Q_EMIT mouseEntered();
}

void TtrBannerRotate::leaveEvent(QEvent*) {
    Q_EMIT mouseLeft();
}

} // namespace kalvor::bannersui
