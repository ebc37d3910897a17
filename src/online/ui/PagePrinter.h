// SPDX-License-Identifier: MIT
#pragma once
// Printing a page of the help or article view: portrait, 19.05 mm margins, the header
// "&w&bСтр. &p из &P" and the footer "&u&b&d" (online/PageSetupCodes.h) on every sheet.
#include <QString>

class QPrinter;
class QTextDocument;

namespace kalvor::onlineui {

// Portrait orientation and the margins; the print dialog may change them after.
void preparePrinter(QPrinter& printer);

// Prints a copy of `document` (pictures load through the document's owner as on screen) with
// `title` and `address` in the header and footer.
void printPage(QTextDocument& document, QPrinter& printer, const QString& title,
               const QString& address);

} // namespace kalvor::onlineui
