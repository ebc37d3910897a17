// SPDX-License-Identifier: MIT
#include "online/ui/HtmlView.h"

#include "online/ChmAddress.h"

#include <QTextDocument>

namespace kalvor::onlineui {

THtmlView::THtmlView(online::ChmPageSource& source, QWidget* parent)
    : QTextBrowser(parent), source_(source) {
    setObjectName(QStringLiteral("WebBrowser"));
    setOpenLinks(false);
    setOpenExternalLinks(false);
}

std::string THtmlView::currentPage() const {
    return online::pageOfUrl(source(), source_.file()).value_or("");
}

void THtmlView::showPage(const std::string& page, const QString& fragment) {
    setSource(online::pageUrl(page, fragment), QTextDocument::HtmlResource);
}

QVariant THtmlView::loadResource(int type, const QUrl& name) {
    // Relative names are read against the page being shown, never above the archive's root.
    const QUrl url =
        name.isRelative()
            ? online::pageUrl(online::resolvePage(base_, name.toString().toStdString()))
            : name;
    switch (type) {
    case QTextDocument::HtmlResource:
        // Every navigation (links, back, forward, reload) asks for its page first.
        base_ = online::pageOfUrl(url, source_.file()).value_or(base_);
        return source_.resource(online::ResourceKind::Page, url);
    case QTextDocument::StyleSheetResource:
        return source_.resource(online::ResourceKind::StyleSheet, url);
    case QTextDocument::ImageResource:
        return source_.resource(online::ResourceKind::Picture, url);
    default: // nothing else is read, and an empty answer keeps the document from looking
        return QByteArray();
    }
}

} // namespace kalvor::onlineui
