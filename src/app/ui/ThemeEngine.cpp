// SPDX-License-Identifier: MIT
#include "ThemeEngine.h"

#include <QApplication>

#include <algorithm>

namespace kalvor {

TThemeEngine::TThemeEngine(QObject* parent) : QObject(parent) {
    // By default the sheet goes onto the whole application through qApp.
    ApplySheet = [](const QString& sheet) { qApp->setStyleSheet(sheet); };
}

QStringList TThemeEngine::registerSkins(const std::filesystem::path& skinsFolder) {
    TSkinScan scan = findSkins(skinsFolder);
    for (TSkin& s : scan.skins)
        registerSkin(std::move(s));
    QStringList problems;
    for (const auto& p : scan.problems)
        problems << QString::fromStdString(p);
    return problems;
}

void TThemeEngine::registerSkin(TSkin skin) {
    const QString name = QString::fromStdString(skin.name);
    // A duplicate name is skipped and the first one registered is kept; a skin named "Default" is
    // skipped too, because names() always lists that name.
    if (names().contains(name)) return;
    skins_.push_back(std::move(skin));
}

QStringList TThemeEngine::names() const {
    QStringList all{standardName()};
    for (const TSkin& s : skins_)
        all << QString::fromStdString(s.name);
    return all;
}

bool TThemeEngine::activate(const QString& name) {
    // Checked before any lookup, so activating the active theme again neither reapplies its sheet
    // nor emits the signal.
    if (name == active_) return true;
    QString sheet;
    // "Default" keeps the empty sheet, which clears any skin's style sheet from the application.
    if (name != standardName()) {
        const auto it = std::find_if(skins_.begin(), skins_.end(), [&](const TSkin& s) {
            return QString::fromStdString(s.name) == name;
        });
        if (it == skins_.end()) return false;
        sheet = QString::fromStdString(it->styleSheet);
    }
    // active_ is updated before the sheet and the signal, so handlers already see the new name.
    active_ = name;
    ApplySheet(sheet);
    Q_EMIT themeChanged(name);
    return true;
}

} // namespace kalvor
