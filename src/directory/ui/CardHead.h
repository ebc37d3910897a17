// SPDX-License-Identifier: MIT
#pragma once
// The head of a card (banner, icons, the name in bold) laid out and drawn without a text
// document. The name wraps at spaces by the advances of its CP1251 bytes, read once per font
// into a table, so a head's height costs a few additions per letter: the list can measure
// every closed card of a long list before it paints the first screen.
//
// All sizes are in device-independent pixels; `width` is the card's text width.
#include "directory/ui/FirmListModel.h"

#include <QFont>
#include <QPixmap>
#include <QRect>
#include <array>
#include <vector>

class QPainter;

namespace kalvor::directoryui {

class TCardHead {
public:
    explicit TCardHead(const QFont& font);

    // The banner's size as the card shows it: scaled down to fit `width`, never up.
    static QSize bannerSize(QSize banner, int width);
    int height(const TFirmListModel::CardFace& face, int width) const;
    // Draws the head with its top left corner at `origin`; `banner` is already scaled.
    void paint(QPainter& painter, QPoint origin, const TFirmListModel::CardFace& face, int width,
               const QPixmap& banner) const;
    // The link under `pos` (relative to the head's origin): the article icon's; else empty.
    QString linkAt(const TFirmListModel::CardFace& face, int width, QPointF pos) const;

private:
    struct Line {
        std::size_t from = 0, to = 0; // byte range of the name
    };
    struct Layout {
        int bannerTop = 0;
        QSize banner;
        int textTop = 0;  // top of the first text line
        int nameLeft = 0; // x of the name on the first line
        std::vector<Line> lines;
        int height = 0;
    };
    Layout layout(const TFirmListModel::CardFace& face, int width) const;
    double advance(std::string_view text) const;

    QFont bold_;
    std::array<double, 256> advances_{};
    int lineHeight_ = 0, ascent_ = 0;
};

} // namespace kalvor::directoryui
