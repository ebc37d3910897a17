// SPDX-License-Identifier: MIT
#include "directory/ui/CardIcons.h"

#include "directory/cards/CardMarkup.h"

#include <QPainter>
#include <QPainterPath>

namespace kalvor::directoryui {
namespace {

// A 16x16 transparent premultiplied image that every picture starts from, so an index without a
// picture yields a fully transparent image.
QImage blank() {
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// The rounded square sits on half pixels so its 1 px pen falls on pixel centres; the letter is
// drawn white, bold, 10 px, centred in the full 16x16.
void badge(QPainter& p, QColor fill, const QString& letter) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(fill.darker(150));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 3, 3);
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
}

} // namespace

// Each call paints a new image; the card delegate registers these once per body document.
QImage cardIcon(int index) {
    using namespace firmlist;
    QImage img = blank();
    QPainter p(&img);
    switch (index) {
    case kIconFax:
        badge(p, QColor(110, 110, 110), QStringLiteral("F"));
        break;
    case kIconEMail:
        badge(p, QColor(40, 120, 200), QStringLiteral("@"));
        break;
    case kIconPhone:
        badge(p, QColor(40, 150, 70), QStringLiteral("T"));
        break;
    case kIconSite:
        badge(p, QColor(30, 90, 170), QStringLiteral("W"));
        break;
    case kIconIcq:
        badge(p, QColor(90, 170, 40), QStringLiteral("I"));
        break;
    case kIconNote:
        badge(p, QColor(200, 160, 40), QStringLiteral("i"));
        break;
    case kIconArticle:
        badge(p, QColor(60, 140, 60), QStringLiteral("A"));
        break;
    case kIconComment:
        badge(p, QColor(150, 90, 190), QStringLiteral("K"));
        break;
    case kIconFavourite: {
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath star;
        for (int i = 0; i < 10; ++i) {
            // Ten points alternating radius 7 and 3, every 36 degrees from straight up, make a
            // five-pointed star centred at (8, 8).
            double r = i % 2 ? 3.0 : 7.0, a = -M_PI / 2 + i * M_PI / 5;
            QPointF pt(8 + r * std::cos(a), 8 + r * std::sin(a));
            // The first point starts the path and the others join it.
            i ? star.lineTo(pt) : star.moveTo(pt);
        }
        star.closeSubpath();
        p.setPen(QColor(180, 120, 0));
        p.setBrush(QColor(250, 200, 30));
        p.drawPath(star);
        break;
    }
    case kIconFiltered:
        badge(p, QColor(230, 100, 30), QStringLiteral("v"));
        break;
    case kIconMap:
        badge(p, QColor(200, 50, 50), QStringLiteral("M"));
        break;
    // An unknown index leaves the image transparent.
    default:
        break;
    }
    return img;
}

QIcon rubricIcon(int index) {
    // A negative index gives a null icon.
    if (index < 0) return {};
    QImage img = blank();
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The hot pictures are the plain ones plus 2 (2 and 3 folders, 6 rubric, 7 name match, 10
    // key-word match) drawn with an orange tint; index 7, for example, becomes base 5 in orange.
    bool hot = index == 2 || index == 3 || index == 6 || index == 7 || index == 10;
    int base = hot ? index - 2 : index;
    QColor tint = hot ? QColor(255, 140, 0) : QColor(70, 110, 170);
    switch (base) {
    case 0:
    case 1: { // folder, open folder
        p.setPen(tint.darker(140));
        // The open folder is drawn lighter than the closed one.
        p.setBrush(base == 1 ? QColor(255, 225, 130) : QColor(240, 200, 90));
        p.drawRect(QRectF(1.5, 4.5, 13, 9));
        // A small tab above the folder's body.
        p.drawRect(QRectF(1.5, 2.5, 5, 2));
        break;
    }
    case 4: // rubric: a page
        p.setPen(tint);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(3.5, 1.5, 9, 13));
        p.drawLine(QPointF(5, 5), QPointF(11, 5));
        p.drawLine(QPointF(5, 8), QPointF(11, 8));
        p.drawLine(QPointF(5, 11), QPointF(9, 11));
        break;
    case 5: // name match
        p.setPen(Qt::NoPen);
        // Hot uses the orange tint, otherwise green.
        p.setBrush(hot ? tint : QColor(60, 170, 60));
        p.drawEllipse(QRectF(3, 3, 10, 10));
        break;
    case 8: // key-word match: a key
        p.setPen(QPen(hot ? tint : QColor(200, 150, 0), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2, 5, 6, 6));
        p.drawLine(QPointF(8, 8), QPointF(14, 8));
        p.drawLine(QPointF(12, 8), QPointF(12, 11));
        break;
    // Bases without a case, such as 9, give a fully transparent icon that is not null.
    default:
        break;
    }
    return QIcon(QPixmap::fromImage(img));
}

} // namespace kalvor::directoryui
