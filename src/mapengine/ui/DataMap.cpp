// SPDX-License-Identifier: MIT
#include "mapengine/ui/DataMap.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace kalvor::mapui {
namespace {

constexpr int kBlinkMs = 750;
constexpr int kKeyScrollMs = 50;
constexpr int kKeyScrollPixels = 15; // 1500 / scale world units at every scale

int heldBit(int key) {
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_4:
        return 1;
    case Qt::Key_Up:
    case Qt::Key_8:
        return 2;
    case Qt::Key_Right:
    case Qt::Key_6:
        return 4;
    case Qt::Key_Down:
    case Qt::Key_2:
        return 8;
    case Qt::Key_7:
        return 1 | 2;
    case Qt::Key_9:
        return 4 | 2;
    case Qt::Key_3:
        return 4 | 8;
    case Qt::Key_1:
        return 1 | 8;
    default:
        return 0;
    }
}

} // namespace

TDataMap::TDataMap(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    view_.OnPictureChanged = [this] { update(); };
    view_.OnChangeScale = [this] { Q_EMIT ScaleChanged(view_.View().Scale()); };
    view_.Resize(width(), height());
    blink_.setInterval(kBlinkMs);
    connect(&blink_, &QTimer::timeout, this, [this] { BlinkTimerTick(); });
    blink_.start();
    keyScroll_.setInterval(kKeyScrollMs);
    connect(&keyScroll_, &QTimer::timeout, this, &TDataMap::scrollTick);
}

void TDataMap::BlinkTimerTick() {
    if (view_.Renderer().BlinkTick()) update();
}

void TDataMap::OptionsChanged() {
    view_.OptionsChanged();
    update();
}

void TDataMap::paintEvent(QPaintEvent*) {
    render::TMapRenderer& r = view_.Renderer();
    const QImage& buffer = r.BackBuffer();
    if (r.Dirty() || buffer.isNull()) {
        r.FullRedraw();
    } else if (buffer.size() != size()) {
        // Growing draws only the new area; shrinking keeps the pixels.
        std::vector<QRect> strips;
        const int ow = buffer.width(), oh = buffer.height();
        if (ow < width()) strips.emplace_back(QPoint(ow, 0), QPoint(width() - 1, height() - 1));
        if (oh < height())
            strips.emplace_back(QPoint(0, oh), QPoint(std::min(ow, width()) - 1, height() - 1));
        r.RedrawRects(strips);
    }
    QPainter p(this);
    p.drawImage(0, 0, r.BackBuffer());
    if (r.BackBuffer().width() < width() || r.BackBuffer().height() < height()) {
        // Drawing suspended or no map yet: the rest in the background colour.
        const render::TColor c = r.BackgroundColor();
        p.fillRect(QRect(r.BackBuffer().width(), 0, width(), height()),
                   QColor(render::RedOf(c), render::GreenOf(c), render::BlueOf(c)));
        p.fillRect(QRect(0, r.BackBuffer().height(), width(), height()),
                   QColor(render::RedOf(c), render::GreenOf(c), render::BlueOf(c)));
    }
}

void TDataMap::resizeEvent(QResizeEvent*) {
    view_.Resize(width(), height());
}

void TDataMap::ZoomAt(double newScale, QPoint pointer) {
    map::TViewGeometry& v = view_.View();
    float wx = static_cast<float>(pointer.x()), wy = static_cast<float>(pointer.y());
    v.ScreenToWorld(wx, wy);
    render::TMapRenderer& r = view_.Renderer();
    r.SuspendDrawing();
    if (v.SetScale(newScale)) {
        const double f = 100.0 / v.Scale();
        v.RestoreView(v.Scale(), static_cast<float>(wx - pointer.x() * f),
                      static_cast<float>(wy - pointer.y() * f));
    }
    r.ResumeDrawing();
    update();
}

void TDataMap::wheelEvent(QWheelEvent* event) {
    // One notch is 120 eighths of a degree; finer wheels add up to notches.
    wheelRemainder_ += event->angleDelta().y();
    const QPoint pointer = event->position().toPoint();
    while (std::abs(wheelRemainder_) >= 120) {
        const bool up = wheelRemainder_ > 0;
        wheelRemainder_ += up ? -120 : 120;
        const int step = zoom_.Notch(up);
        if (step == 0) continue;
        if (auto s = zoom_.WheelStep(view_.View().Scale(), step)) ZoomAt(*s, pointer);
    }
    event->accept();
}

void TDataMap::keyPressEvent(QKeyEvent* event) {
    map::TViewGeometry& v = view_.View();
    const int key = event->key();
    if (key == Qt::Key_Plus || key == Qt::Key_Equal) {
        if (auto s = zoom_.KeyZoomIn(v.Scale())) v.SetScale(*s);
    } else if (key == Qt::Key_Minus) {
        if (auto s = zoom_.KeyZoomOut(v.Scale())) v.SetScale(*s);
    } else if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        const bool ctrl = (event->modifiers() & Qt::ControlModifier) != 0;
        using enum map::TScrollDirection;
        scrollWhole(key == Qt::Key_PageUp ? (ctrl ? Left : Up) : (ctrl ? Right : Down));
    } else if (key == Qt::Key_F5) {
        view_.Renderer().MarkDirty();
        update();
    } else if (key == Qt::Key_F9) {
        view_.ShowDefaultView();
    } else if (const int bit = heldBit(key);
               bit != 0 &&
               (key < Qt::Key_0 || key > Qt::Key_9 || (event->modifiers() & Qt::KeypadModifier))) {
        heldKeys_ |= bit;
        if (!event->isAutoRepeat() && !keyScroll_.isActive()) {
            scrollTick();
            keyScroll_.start();
        }
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void TDataMap::keyReleaseEvent(QKeyEvent* event) {
    if (event->isAutoRepeat()) return;
    if (const int bit = heldBit(event->key()); bit != 0) {
        heldKeys_ &= ~bit;
        if (heldKeys_ == 0) {
            keyScroll_.stop();
            keepInsideMap();
        }
    }
    QWidget::keyReleaseEvent(event);
}

void TDataMap::focusOutEvent(QFocusEvent* event) {
    heldKeys_ = 0;
    keyScroll_.stop();
    QWidget::focusOutEvent(event);
}

void TDataMap::scrollTick() {
    if (heldKeys_ == 0) {
        keyScroll_.stop();
        return;
    }
    const bool shift = (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) != 0;
    const int step = kKeyScrollPixels * (shift ? 2 : 1);
    const auto dir =
        map::ScrollDirectionOf(heldKeys_ & 1, heldKeys_ & 4, heldKeys_ & 2, heldKeys_ & 8);
    if (!dir) return;
    if (view_.Renderer().ScrollByPixels(*dir, step, step)) update();
}

void TDataMap::scrollWhole(map::TScrollDirection direction) {
    map::TViewGeometry& v = view_.View();
    view_.Renderer().SuspendDrawing();
    using enum map::TScrollDirection;
    if (direction == Left) v.SetXWind(v.XWind() - v.ViewWidth());
    if (direction == Right) v.SetXWind(v.XWind() + v.ViewWidth());
    if (direction == Up) v.SetYWind(v.YWind() - v.ViewHeight());
    if (direction == Down) v.SetYWind(v.YWind() + v.ViewHeight());
    view_.Renderer().ResumeDrawing();
    update();
}

// After keyboard scrolling the view stays inside the map's extent.
void TDataMap::keepInsideMap() {
    map::TViewGeometry& v = view_.View();
    const map::TWorldRect& e = v.Extents();
    if (e.Right <= e.Left || e.Bottom <= e.Top) return;
    float x = v.XWind(), y = v.YWind();
    x = std::max(std::min(x, static_cast<float>(e.Right - v.ViewWidth())),
                 static_cast<float>(e.Left));
    y = std::max(std::min(y, static_cast<float>(e.Bottom - v.ViewHeight())),
                 static_cast<float>(e.Top));
    if (x == v.XWind() && y == v.YWind()) return;
    view_.Renderer().SuspendDrawing();
    v.SetXWind(x);
    v.SetYWind(y);
    view_.Renderer().ResumeDrawing();
    update();
}

void TDataMap::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || event->buttons() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed_ = true;
    dragging_ = false;
    pressPos_ = lastPos_ = event->position().toPoint();
}

void TDataMap::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed_) return;
    const QPoint pos = event->position().toPoint();
    if (!dragging_) {
        const QPoint d = pos - pressPos_;
        if (std::abs(d.x()) <= 3 && std::abs(d.y()) < 4) return;
        dragging_ = true;
        setCursor(Qt::ClosedHandCursor);
    }
    const QPoint d = pos - lastPos_;
    lastPos_ = pos;
    // The picture follows the pointer: the view moves the other way.
    const auto dir = map::ScrollDirectionOf(d.x() > 0, d.x() < 0, d.y() > 0, d.y() < 0);
    if (dir && view_.Renderer().ScrollByPixels(*dir, std::abs(d.x()), std::abs(d.y()))) update();
}

void TDataMap::mouseReleaseEvent(QMouseEvent* event) {
    if (!pressed_ || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    pressed_ = false;
    if (dragging_) {
        dragging_ = false;
        unsetCursor();
        view_.Renderer().MarkDirty(); // the map is fully redrawn after a drag
        update();
    } else {
        Q_EMIT MapClicked(event->position().toPoint());
    }
}

} // namespace kalvor::mapui
