// SPDX-License-Identifier: MIT
#include "ShellOpen.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace kalvor {
namespace {
// A function-local static, so the replaceable handler is built on first use and shared by every
// call. It stays empty until setShellOpenHandler fills it.
std::function<bool(const QUrl&)>& handler() {
    static std::function<bool(const QUrl&)> h;
    return h;
}
} // namespace

bool isOpenableUrl(const QUrl& url) {
    if (!url.isValid()) return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https"))
        return !url.host().isEmpty();
    if (scheme == QStringLiteral("mailto")) return !url.path().isEmpty();
    if (scheme == QStringLiteral("file")) {
        QFileInfo info(url.toLocalFile());
        return info.exists() && !info.isExecutable();
    }
    return false;
}

bool shellOpen(const QUrl& url) {
    // The refusal comes before the handler, so a test handler only ever receives addresses that
    // passed these checks.
    if (!isOpenableUrl(url)) return false;
    if (handler()) return handler()(url);
    return QDesktopServices::openUrl(url);
}

void setShellOpenHandler(std::function<bool(const QUrl&)> h) {
    handler() = std::move(h);
}

} // namespace kalvor
