// SPDX-License-Identifier: MIT
#include "directory/ui/CardHead.h"

#include "directory/cards/CardMarkup.h"
#include "directory/ui/CardIcons.h"
#include "platform/Cp1251Qt.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kalvor::directoryui {
namespace {
constexpr int kMargin = 4;    // around the whole head
constexpr int kParagraph = 2; // above and below the name
constexpr int kIndent = 3;    // of the name's paragraph
constexpr int kIcon = 16;
constexpr int kBannerSlack = 10; // a banner keeps this much of the width free
// Shown instead of an empty name, both when measuring and painting, so a nameless card still gets
// one line of text.
constexpr std::string_view kNoName = "ERROR #1";

std::string_view shownName(std::string_view name) {
    return name.empty() ? kNoName : name;
}
} // namespace

// The bold advance of each of the 256 byte values, converted from CP1251 one at a time, is read
// once here; layout then only sums the table. Heights are rounded up to whole pixels.
TCardHead::TCardHead(const QFont& font) : bold_(font) {
    bold_.setBold(true);
    QFontMetricsF fm(bold_);
    for (int b = 0; b < 256; ++b) {
        char c = static_cast<char>(b);
        advances_[static_cast<std::size_t>(b)] =
            fm.horizontalAdvance(cp1251::toQString(std::string_view(&c, 1)));
    }
    lineHeight_ = static_cast<int>(std::ceil(fm.height()));
    ascent_ = static_cast<int>(std::ceil(fm.ascent()));
}

QSize TCardHead::bannerSize(QSize banner, int width) {
    if (banner.isEmpty()) return {};
    // At least kBannerSlack; with width 300 the room is 300 - 8 - 10 = 282.
    int room = std::max(kBannerSlack, width - 2 * kMargin - kBannerSlack);
    // A banner that fits keeps its size and is never scaled up.
    if (banner.width() <= room) return banner;
    // The height follows the same ratio, rounded, at least 1: a 600x200 banner at room 282 becomes
    // 282x94.
    return {room, std::max(1, static_cast<int>(std::lround(static_cast<double>(banner.height()) *
                                                           room / banner.width())))};
}

// Sums the table byte by byte, with no kerning between letters.
double TCardHead::advance(std::string_view text) const {
    double w = 0;
    for (char c : text)
        w += advances_[static_cast<unsigned char>(c)];
    return w;
}

// height, paint and linkAt all use this layout, so what is measured, drawn and hit-tested agrees.
TCardHead::Layout TCardHead::layout(const TFirmListModel::CardFace& face, int width) const {
    Layout l;
    int y = kMargin;
    l.banner = bannerSize(face.banner, width);
    if (!l.banner.isEmpty()) {
        l.bannerTop = y;
        y += l.banner.height() + kParagraph;
    }
    y += kParagraph;
    l.textTop = y;
    const int left = kMargin + kIndent;
    // The name's room is never below 10 px, however narrow the card.
    const double room = std::max(10, width - kMargin - left);
    l.nameLeft = left;
    // Icons come before the name on the first line, followed by one space width rounded up.
    if (!face.icons.isEmpty())
        l.nameLeft += static_cast<int>(face.icons.size()) * kIcon +
                      static_cast<int>(std::ceil(advances_[' ']));
    // Greedy wrapping at spaces; a word wider than a whole line is cut between letters.
    std::string_view name = shownName(face.name);
    const double space = advances_[' '];
    // The first line starts with the icons' width already used: two icons and a space of 4.2 give
    // 32 + 5 = 37.
    double x = l.nameLeft - left; // used width of the current line
    Line line{0, 0};
    bool lineEmpty = true;
    std::size_t at = 0;
    while (at < name.size()) {
        std::size_t end = name.find(' ', at);
        if (end == std::string_view::npos) end = name.size();
        std::string_view word = name.substr(at, end - at);
        double w = advance(word);
        // A separating space counts only when the line already holds a word.
        double need = lineEmpty ? w : space + w;
        if (x + need <= room) {
            x += need;
            line.to = end;
            lineEmpty = false;
        } else if (!lineEmpty || (x > 0 && w <= room)) {
            l.lines.push_back(line); // the word goes on a new line
            line = {at, at};
            x = 0;
            lineEmpty = true;
            // at is not advanced, so the same word is tried again on the new line.
            continue;
        } else {
            // A word wider than a whole line: as many letters as fit (at least one).
            std::size_t k = at;
            // At least one letter is taken even when it is wider than the room, so the loop always
            // moves on.
            while (k < end &&
                   (k == at || x + advances_[static_cast<unsigned char>(name[k])] <= room))
                x += advances_[static_cast<unsigned char>(name[k++])];
            line.to = k;
            l.lines.push_back(line);
            line = {k, k};
            x = 0;
            // The rest of the word is handled as a new word starting at k.
            at = k;
            continue;
        }
        // Skips the space; several spaces in a row give empty words that add only a space's width.
        at = end + 1;
    }
    // Every layout ends with at least one line.
    if (!lineEmpty || l.lines.empty()) l.lines.push_back(line);
    // With icons the first line is as tall as an icon if that is taller than the text.
    int firstLine = face.icons.isEmpty() ? lineHeight_ : std::max(lineHeight_, kIcon);
    y += firstLine + static_cast<int>(l.lines.size() - 1) * lineHeight_;
    l.height = y + kParagraph + kMargin;
    return l;
}

int TCardHead::height(const TFirmListModel::CardFace& face, int width) const {
    return layout(face, width).height;
}

void TCardHead::paint(QPainter& p, QPoint origin, const TFirmListModel::CardFace& face, int width,
                      const QPixmap& banner) const {
    Layout l = layout(face, width);
    if (!l.banner.isEmpty() && !banner.isNull())
        p.drawPixmap(QRect(origin + QPoint(kMargin, l.bannerTop), l.banner), banner);
    int firstLine = face.icons.isEmpty() ? lineHeight_ : std::max(lineHeight_, kIcon);
    int x = origin.x() + kMargin + kIndent;
    // Icons are centred vertically in the first line.
    int iconTop = origin.y() + l.textTop + (firstLine - kIcon) / 2;
    for (int icon : face.icons) {
        p.drawImage(QPoint(x, iconTop), cardIcon(icon));
        x += kIcon;
    }
    p.setFont(bold_);
    p.setPen(Qt::black);
    std::string_view name = shownName(face.name);
    for (std::size_t i = 0; i < l.lines.size(); ++i) {
        const Line& line = l.lines[i];
        // The first text line is centred in the first line's height; later lines follow at
        // lineHeight_ each.
        int top = i == 0 ? (firstLine - lineHeight_) / 2
                         : firstLine + static_cast<int>(i - 1) * lineHeight_;
        // Only the first line starts after the icons; the rest start at the name's indent.
        int left = origin.x() + (i == 0 ? l.nameLeft : kMargin + kIndent);
        p.drawText(QPoint(left, origin.y() + l.textTop + top + ascent_),
                   cp1251::toQString(name.substr(line.from, line.to - line.from)));
    }
}

QString TCardHead::linkAt(const TFirmListModel::CardFace& face, int width, QPointF pos) const {
    // Only the article icon is a link, and only when the card has an article address.
    if (face.articleHref.empty()) return {};
    Layout l = layout(face, width);
    int firstLine = face.icons.isEmpty() ? lineHeight_ : std::max(lineHeight_, kIcon);
    // The icon's place in the row of icons gives its x.
    int slot = static_cast<int>(face.icons.indexOf(firmlist::kIconArticle));
    QRect icon(kMargin + kIndent + slot * kIcon, l.textTop + (firstLine - kIcon) / 2, kIcon, kIcon);
    return icon.contains(pos.toPoint()) ? cp1251::toQString(face.articleHref) : QString();
}

} // namespace kalvor::directoryui
