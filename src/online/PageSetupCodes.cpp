// SPDX-License-Identifier: MIT
#include "online/PageSetupCodes.h"

#include <QLocale>
#include <QStringList>

namespace kalvor::online {
namespace {

// Copies text unchanged, except that "&" and the character after it become a page fact. A lone "&"
// at the very end is kept as written. Dates and times follow the default QLocale. Example: "Стр.
// &p из &P" on page 2 of 5 gives "Стр. 2 из 5".
QString expandPart(const QString& part, const PageFacts& f) {
    const QLocale locale;
    QString out;
    for (qsizetype i = 0; i < part.size(); ++i) {
        if (part[i] != QLatin1Char('&') || i + 1 >= part.size()) {
            out += part[i];
            continue;
        }
        const QChar code = part[++i];
        switch (code.unicode()) {
        case 'w':
            out += f.title;
            break;
        case 'u':
            out += f.url;
            break;
        case 'd':
            out += locale.toString(f.when.date(), QLocale::ShortFormat);
            break;
        case 'D':
            out += locale.toString(f.when.date(), QLocale::LongFormat);
            break;
        case 't':
            // "&t" follows the locale's short time format; "&T" below is always a fixed "HH:mm".
            out += locale.toString(f.when.time(), QLocale::ShortFormat);
            break;
        case 'T':
            out += f.when.time().toString(QStringLiteral("HH:mm"));
            break;
        case 'p':
            out += QString::number(f.page);
            break;
        case 'P':
            out += QString::number(f.pages);
            break;
        case '&':
            out += QLatin1Char('&');
            break;
        default: // unknown codes print as written
            out += QLatin1Char('&');
            out += code;
        }
    }
    return out;
}

} // namespace

// Only the first part, the second and the last are used. Two parts give left and right. Three give
// left, centre and right. With more than three, the parts after the second and before the last are
// dropped. Example: kPrintFooter "&u&b&d" splits into {"&u", "&d"}, giving the address on the
// left, the short date on the right and an empty centre.
PageLine expandPageCodes(const QString& codes, const PageFacts& facts) {
    // Split at "&b" but not at "&&b" (an ampersand followed by a "b").
    QStringList parts{QString()};
    for (qsizetype i = 0; i < codes.size(); ++i) {
        if (codes[i] == QLatin1Char('&') && i + 1 < codes.size()) {
            if (codes[i + 1] == QLatin1Char('b')) {
                parts << QString();
                ++i;
                continue;
            }
            // Any other "&x" pair is copied whole, so its second character is never read as the
            // start of a code. For "&&b", the pair "&&" is copied and "b" stays ordinary text;
            // expandPart later turns "&&" into "&".
            parts.back() += codes[i];
            parts.back() += codes[++i];
            continue;
        }
        parts.back() += codes[i];
    }
    PageLine line;
    line.left = expandPart(parts.front(), facts);
    if (parts.size() > 1) line.right = expandPart(parts.back(), facts);
    if (parts.size() > 2) line.centre = expandPart(parts[1], facts);
    return line;
}

} // namespace kalvor::online
