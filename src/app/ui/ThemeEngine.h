// SPDX-License-Identifier: MIT
#pragma once
// TThemeEngine: the program's visual themes. "Default" is Qt's standard look; every other
// theme is a style sheet read from a skin folder (app/Skins.h) and set on the application.
// The engine starts with "Default" active.
#include "app/Skins.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <vector>

namespace kalvor {

class TThemeEngine : public QObject {
    Q_OBJECT
public:
    static QString standardName() { return QStringLiteral("Default"); }

    explicit TThemeEngine(QObject* parent = nullptr);

    // Adds every skin of the sub-folders of `skinsFolder` (a name already known is kept as
    // it was); returns the problems met, one line each.
    QStringList registerSkins(const std::filesystem::path& skinsFolder);
    void registerSkin(TSkin skin);

    // Every known name, "Default" first, the rest in the order they were registered.
    QStringList names() const;
    const QString& active() const { return active_; }
    // Activates the theme of that name; false, changing nothing, for a name it does not
    // know. Activating the active theme again changes nothing either (but returns true).
    bool activate(const QString& name);

    // Puts a style sheet on the application; replaced in tests.
    std::function<void(const QString& sheet)> ApplySheet;

Q_SIGNALS:
    void themeChanged(const QString& name);

private:
    std::vector<TSkin> skins_;
    QString active_ = standardName();
};

} // namespace kalvor
