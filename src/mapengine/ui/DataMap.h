// SPDX-License-Identifier: MIT
#pragma once
// TDataMap: the map control's window. It shows the back buffer of its TMapView and turns
// input into view changes: the wheel zooms about the pointer (TWheelZoom rules), "+"/"−"
// zoom about the centre, the arrow keys and the keypad scroll in 50 ms steps, Page Up/Down
// (with Ctrl: left/right) scroll by a whole view, a left-button drag moves the map with
// strip redraws, a click without drag is reported by MapClicked. The blink timer (750 ms)
// alternates highlighted objects.
//
// The widget owns its TMapView; everything about the map is reached through MapView().
#include "mapengine/render/MapView.h"
#include "mapengine/ui/WheelZoom.h"

#include <QPoint>
#include <QTimer>
#include <QWidget>

namespace kalvor::mapui {

class TDataMap : public QWidget {
    Q_OBJECT

public:
    explicit TDataMap(QWidget* parent = nullptr);

    render::TMapView& MapView() { return view_; }
    TWheelZoom& Zoom() { return zoom_; }

    // Applies changed options and repaints.
    void OptionsChanged();
    // The blink interval in milliseconds (750 at construction).
    void SetTimerInterval(int ms) { blink_.setInterval(ms); }
    int TimerInterval() const { return blink_.interval(); }

    // One wheel step about a pointer position: the world point under it stays put.
    void ZoomAt(double newScale, QPoint pointer);

Q_SIGNALS:
    void ScaleChanged(double scale);
    // A left click that did not become a drag, in widget pixels.
    void MapClicked(QPoint position);

protected:
    // The blink timer's tick: alternates the highlighted objects' colours.
    virtual void BlinkTimerTick();
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void scrollTick();
    void scrollWhole(map::TScrollDirection direction);
    void keepInsideMap();

    render::TMapView view_;
    TWheelZoom zoom_;
    QTimer blink_;
    QTimer keyScroll_;
    int heldKeys_ = 0; // bits: 1 left, 2 up, 4 right, 8 down
    bool pressed_ = false;
    bool dragging_ = false;
    QPoint pressPos_;
    QPoint lastPos_;
    int wheelRemainder_ = 0;
};

} // namespace kalvor::mapui
