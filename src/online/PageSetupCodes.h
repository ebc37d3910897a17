// SPDX-License-Identifier: MIT
#pragma once
// Header and footer lines of a printed page, written with the page-setup codes of the page
// view: "&w" window title, "&u" page address, "&d" short date, "&D" long date, "&t" time,
// "&T" 24-hour time, "&p" page number, "&P" page count, "&&" an ampersand; "&b" ends a part:
// the text before the first "&b" is aligned left, after the last one right, and a part
// between two is centred. Texts are QString (UTF-8 at the edges).
#include <QDateTime>
#include <QString>

namespace kalvor::online {

inline constexpr double kPrintMarginMm = 19.05; // on all four sides, portrait
inline const QString kPrintHeader = QStringLiteral("&w&bСтр. &p из &P");
inline const QString kPrintFooter = QStringLiteral("&u&b&d");

struct PageFacts {
    QString title; // the page's title
    QString url;   // the page's address
    int page = 1;  // from 1
    int pages = 1;
    QDateTime when;
};

struct PageLine {
    QString left, centre, right;
};

PageLine expandPageCodes(const QString& codes, const PageFacts& facts);

} // namespace kalvor::online
