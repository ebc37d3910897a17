// SPDX-License-Identifier: MIT
#pragma once
// TMapHint: the map balloon ("MapHint"), a small frame over the map control with an icon, a
// bold title and the balloon's lines, its pointer at a point of the control. Map and
// directory texts are shown as plain text, never as markup. A click on it hides it.
#include "gazetteer/Balloon.h"

#include <QFrame>

class QLabel;

namespace kalvor::gazetteerui {

class TMapHint : public QFrame {
    Q_OBJECT
public:
    // `map` is the control the balloon floats over (its parent).
    explicit TMapHint(QWidget* map);

    // Shows the balloon with its pointer at (x, y), pixels of the map control, kept inside
    // the control where it fits.
    void ShowAt(const gazetteer::TBalloon& balloon, int x, int y);
    QString Title() const;
    QString Text() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* icon_;
    QLabel* title_;
    QLabel* text_;
    QPoint tip_;         // the pointed-at point, in the balloon's own pixels
    bool below_ = false; // the body sits below the point (no room above)
};

} // namespace kalvor::gazetteerui
