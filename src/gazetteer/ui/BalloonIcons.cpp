// SPDX-License-Identifier: MIT
#include "gazetteer/ui/BalloonIcons.h"

#include <QPainter>
#include <QPixmap>

namespace kalvor::gazetteerui {
namespace {

// A sand-coloured block with four 2×2 blue windows, at (5,6), (9,6), (5,10) and (9,10).
void building(QPainter& p) {
    p.setBrush(QColor(230, 190, 120));
    p.drawRect(3, 4, 10, 11);
    p.setBrush(QColor(70, 110, 190));
    for (int y : {6, 10})
        for (int x : {5, 9})
            p.drawRect(x, y, 2, 2);
}

// A blue disc with a white stroke and dot drawn with a 2-pixel pen.
void information(QPainter& p) {
    p.setBrush(QColor(40, 110, 220));
    p.drawEllipse(1, 1, 14, 14);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(8, 7, 8, 12);
    p.drawPoint(8, 4);
}

void stop(QPainter& p) {
    p.setBrush(QColor(40, 150, 60));
    p.drawRect(3, 2, 10, 8);
    // The post is drawn with the caller's grey pen; the pen turns white only for the letter.
    p.drawLine(8, 10, 8, 15);
    p.setPen(Qt::white);
    p.drawText(QRect(3, 2, 10, 8), Qt::AlignCenter, QStringLiteral("A"));
}

void street(QPainter& p) {
    p.setPen(QPen(QColor(120, 120, 120), 4));
    p.drawLine(1, 14, 14, 1);
    p.setPen(QPen(Qt::white, 1, Qt::DashLine));
    p.drawLine(1, 14, 14, 1);
}

void ruler(QPainter& p) {
    p.setBrush(QColor(240, 220, 120));
    p.drawRect(1, 5, 14, 6);
    // Tick marks fall at x = 3, 6, 9 and 12 and reach halfway down the strip.
    for (int x = 3; x < 15; x += 3)
        p.drawLine(x, 5, x, 8);
}

} // namespace

// Draws on a 16×16 transparent pixmap with a grey outline pen. Any number other than 4, 14, 15 or
// 16 gets the information picture, 13 included.
QIcon balloonIcon(int number) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(60, 60, 60));
    switch (number) {
    case 4:
        building(p);
        break;
    case 14:
        stop(p);
        break;
    case 15:
        street(p);
        break;
    case 16:
        ruler(p);
        break;
    default:
        information(p);
        break;
    }
    p.end();
    return QIcon(pixmap);
}

} // namespace kalvor::gazetteerui
