// SPDX-License-Identifier: MIT
#include "online/ui/PagePrinter.h"

#include "online/PageSetupCodes.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <memory>

namespace kalvor::onlineui {
namespace {

// Draws the three parts into the same band: left, centred and right, each centred vertically.
void drawLine(QPainter& p, const QRectF& band, const online::PageLine& line) {
    p.drawText(band, Qt::AlignLeft | Qt::AlignVCenter, line.left);
    p.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter, line.centre);
    p.drawText(band, Qt::AlignRight | Qt::AlignVCenter, line.right);
}

} // namespace

void preparePrinter(QPrinter& printer) {
    printer.setPageOrientation(QPageLayout::Portrait);
    const double m = online::kPrintMarginMm;
    printer.setPageMargins(QMarginsF(m, m, m, m), QPageLayout::Millimeter);
}

void printPage(QTextDocument& document, QPrinter& printer, const QString& title,
               const QString& address) {
    QPainter p(&printer);
    if (!p.isActive()) return;
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    // The document is laid out in screen pixels (96 per inch) and scaled onto the sheet.
    const double scale = printer.resolution() / 96.0;
    QFont font(QStringLiteral("Arial"), 8);
    p.setFont(font);
    // Each band is 1.5 lines of the 8 pt font, and the body fills the page between the header band
    // and the footer band.
    const double band = p.fontMetrics().height() * 1.5;
    const QRectF body(0, band, page.width(), page.height() - 2 * band);

    // The copy shares the original's parent and is deleted on return, so paging it leaves the
    // on-screen layout untouched.
    std::unique_ptr<QTextDocument> doc(document.clone(document.parent()));
    doc->documentLayout()->setPaintDevice(nullptr);
    doc->setPageSize(QSizeF(body.width() / scale, body.height() / scale));
    // An empty document still gives one sheet with its header and footer.
    const int pages = std::max(1, doc->pageCount());
    const double pageHeight = body.height() / scale;

    online::PageFacts facts;
    facts.title = title;
    facts.url = address;
    facts.pages = pages;
    // Read once, so every sheet shows the same time.
    facts.when = QDateTime::currentDateTime();
    for (int i = 0; i < pages; ++i) {
        if (i > 0) printer.newPage();
        facts.page = i + 1;
        p.save();
        p.translate(body.topLeft());
        p.scale(scale, scale);
        // Moves page i's slice to the top of the body. With pageHeight 900 and i = 1, document y
        // 900 to 1800 is drawn, and the clip rect limits drawing to that slice.
        p.translate(0, -i * pageHeight);
        doc->drawContents(&p, QRectF(0, i * pageHeight, body.width() / scale, pageHeight));
        p.restore();
        // Drawn after restore(), in unscaled device pixels with the 8 pt font set above.
        drawLine(p, QRectF(0, 0, page.width(), band),
                 online::expandPageCodes(online::kPrintHeader, facts));
        drawLine(p, QRectF(0, page.height() - band, page.width(), band),
                 online::expandPageCodes(online::kPrintFooter, facts));
    }
}

} // namespace kalvor::onlineui
