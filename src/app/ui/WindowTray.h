// SPDX-License-Identifier: MIT
#pragma once
// TWindowTray: the main window's icon in the notification area (QSystemTrayIcon). With
// "TRAY_ICON" set, minimising hides the window there; during the first three starts a
// balloon tip explains where it went (10 seconds). A click on the icon or "Восстановить"
// brings the window back and hides the icon. Its menu: "Восстановить", "Свернуть в трей"
// (to the tray whatever the setting), "Поверх всех окон" (the window stays on top) and
// "Закрыть".
#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QSystemTrayIcon;
class QWidget;

namespace kalvor {

class TWindowTray : public QObject {
    Q_OBJECT
public:
    // `window` is the main window; `startCount` counts this start ("START_COUNT").
    TWindowTray(QWidget& window, int startCount);

    bool Enabled = false; // "TRAY_ICON": minimising goes to the tray

    // The window was minimised: to the tray when Enabled.
    void Minimised();
    // Hides the window into the tray (with the tip during the first three starts).
    void ToTray();
    // Shows the window again and hides the icon.
    void Restore();

    // Whether the tip shows at this start, and its text.
    static bool TipAtStart(int startCount) { return startCount <= 3; }
    static QString TipTitle();
    static QString TipText();
    // Shows the tip (the icon's balloon message unless replaced).
    std::function<void(const QString& title, const QString& text)> ShowTip;

    QSystemTrayIcon* icon() const { return icon_; }
    QAction* stayOnTopAction() const { return onTop_; }
    QAction* closeAction() const { return close_; }

private:
    QWidget& window_;
    int startCount_;
    QSystemTrayIcon* icon_;
    QAction* onTop_ = nullptr;
    QAction* close_ = nullptr;
};

} // namespace kalvor
