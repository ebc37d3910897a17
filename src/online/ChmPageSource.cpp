// SPDX-License-Identifier: MIT
#include "online/ChmPageSource.h"

#include "online/ChmAddress.h"
#include "platform/Cp1251Qt.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace kalvor::online {

QUrl pageUrl(const std::string& page, const QString& fragment) {
    QUrl url;
    url.setScheme(QStringLiteral("chm"));
    url.setPath(QLatin1Char('/') + QString::fromStdString(page));
    if (!fragment.isEmpty()) url.setFragment(fragment);
    return url;
}

std::optional<std::string> pageOfUrl(const QUrl& url, const std::filesystem::path& file) {
    if (url.scheme() == QStringLiteral("chm") && url.host().isEmpty())
        return resolvePage("", url.path(QUrl::FullyEncoded).toStdString());
    // The scheme is compared without regard to case, the whole address is classified against this
    // file's path, and only a result of kind Page is answered.
    if (url.scheme().compare(QStringLiteral("ms-its"), Qt::CaseInsensitive) == 0) {
        auto link = classifyLink(file.string(), "", url.toString().toStdString());
        if (link.kind == LinkKind::Page) return link.page;
    }
    return std::nullopt;
}

QString decodeHtml(const std::string& bytes) {
    // Only the first 1024 bytes are searched, read as Latin-1 so that every byte maps to one
    // character whatever the real encoding; the captured name is lowercased, so "charset=UTF-8"
    // gives "utf-8".
    const auto head = QByteArray::fromStdString(bytes.substr(0, 1024));
    static const QRegularExpression charset(
        QStringLiteral("charset\\s*=\\s*[\"']?([A-Za-z0-9_.:-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = charset.match(QString::fromLatin1(head));
    const QString name = match.hasMatch() ? match.captured(1).toLower() : QString();
    if (name.isEmpty() || name == QStringLiteral("windows-1251") ||
        name == QStringLiteral("cp1251"))
        return cp1251::toQString(bytes);
    QStringDecoder decoder(name.toLatin1().constData());
    // A name Qt does not know falls back to windows-1251, just as a missing name does.
    if (!decoder.isValid()) return cp1251::toQString(bytes);
    return decoder.decode(QByteArray::fromStdString(bytes));
}

QString errorPage(const QString& what, const QString& why) {
    // Both texts are HTML-escaped before they are placed, so a path containing "<" or "&" shows as
    // text and not as markup.
    return QStringLiteral("<html><body><h3>Страница не может быть показана</h3><p>%1</p>"
                          "<p><small>%2</small></p></body></html>")
        .arg(what.toHtmlEscaped(), why.toHtmlEscaped());
}

ChmPageSource::ChmPageSource(std::filesystem::path file) : file_(std::move(file)) {}

void ChmPageSource::setFile(std::filesystem::path file) {
    // The open archive is closed before the new path is stored; the next bytes() call opens the
    // new file.
    chm_.reset();
    file_ = std::move(file);
}

Result<std::string> ChmPageSource::bytes(const std::string& page) {
    // A failed open leaves `chm_` empty, so the failure is not remembered and the next request
    // tries to open the file again.
    if (!chm_) {
        auto opened = ChmFile::open(file_);
        if (!opened) return opened.error();
        chm_.emplace(std::move(opened).value());
    }
    return chm_->read(page);
}

QVariant ChmPageSource::resource(ResourceKind kind, const QUrl& url) {
    // The empty value has the type the kind expects, a QByteArray for pictures and a QString
    // otherwise.
    const QVariant nothing =
        kind == ResourceKind::Picture ? QVariant(QByteArray()) : QVariant(QString());
    const auto page = pageOfUrl(url, file_);
    if (!page) {
        if (kind != ResourceKind::Page) return nothing;
        return errorPage(url.toString(), QStringLiteral("Адрес вне файла справки не открывается."));
    }
    // An unset `pictures_` means pictures are allowed; the test comes after the address check, so
    // refused addresses never reach it.
    if (kind == ResourceKind::Picture && pictures_ && !pictures_()) return nothing;
    auto data = bytes(*page);
    // Only a page gets an error page with the read error's message; a style sheet or picture that
    // cannot be read answers empty.
    if (!data) {
        if (kind != ResourceKind::Page) return nothing;
        return errorPage(QString::fromStdString(*page),
                         QString::fromStdString(data.error().message));
    }
    if (kind == ResourceKind::Picture) return QByteArray::fromStdString(*data);
    return decodeHtml(*data);
}

} // namespace kalvor::online
