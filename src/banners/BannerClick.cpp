// SPDX-License-Identifier: MIT
#include "banners/BannerClick.h"

#include "platform/Cp1251Qt.h"
#include "platform/ShellOpen.h"

namespace kalvor::banners {

TBannerClick logoClick(const TLogoRecord& logo) {
    // A logo with an organisation opens it even when it also has an address.
    if (logo.Organisation != kNoOrganisation)
        return {TBannerClick::Kind::Organisation, logo.Organisation, {}};
    if (!logo.Address.empty())
        return {TBannerClick::Kind::Address, 0, cp1251::toQString(logo.Address)};
    return {};
}

TBannerClick bannerClick(std::int64_t tag, const QString& command) {
    // Tag 0 means no organisation; any other Tag wins over the Command.
    if (tag != 0) return {TBannerClick::Kind::Organisation, tag, {}};
    if (!command.isEmpty()) return {TBannerClick::Kind::Address, 0, command};
    return {};
}

std::optional<QUrl> bannerUrl(const QString& address) {
    QString text = address.trimmed();
    if (text.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
        text.prepend(QStringLiteral("http://"));
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    const QString scheme = url.scheme().toLower();
    // A web address needs a host: "http:foo" parses but has an empty host and is refused.
    if ((scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) &&
        !url.host().isEmpty())
        return url;
    // "mailto:" with no recipient has an empty path and is refused.
    if (scheme == QStringLiteral("mailto") && !url.path().isEmpty()) return url;
    return std::nullopt;
}

QString refusedAddressNote(const QString& address) {
    return QStringLiteral("Адрес рекламодателя не открыт (открываются только веб-адреса и "
                          "адреса почты): %1")
        .arg(address);
}

QString openBannerAddress(const QString& address) {
    const auto url = bannerUrl(address);
    if (!url) return refusedAddressNote(address);
    // Refusal and a failed open give different notes; an empty result means the address was
    // opened.
    if (!shellOpen(*url)) return QStringLiteral("Не удалось открыть адрес: %1").arg(address);
    return {};
}

} // namespace kalvor::banners
