// SPDX-License-Identifier: MIT
#include "WindowTray.h"

#include "app/EditionInfo.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

namespace kalvor {
namespace {

// Builds the QString from the name's pointer and length, so the name needs no terminating zero
// byte.
QString maker() {
    return QString::fromUtf8(kMakerName.data(), static_cast<qsizetype>(kMakerName.size()));
}

} // namespace

// Parenting to the window ties this object's lifetime to it; the icon is a child of this object,
// and the menu a child of the window.
TWindowTray::TWindowTray(QWidget& window, int startCount)
    : QObject(&window), window_(window), startCount_(startCount),
      icon_(new QSystemTrayIcon(QApplication::windowIcon(), this)) {
    icon_->setObjectName(QStringLiteral("TrayIcon"));
    icon_->setToolTip(window.windowTitle());
    auto* menu = new QMenu(&window);
    connect(menu->addAction(QStringLiteral("Восстановить")), &QAction::triggered, this,
            &TWindowTray::Restore);
    connect(menu->addAction(QStringLiteral("Свернуть в трей")), &QAction::triggered, this,
            &TWindowTray::ToTray);
    onTop_ = menu->addAction(QStringLiteral("Поверх всех окон"));
    onTop_->setCheckable(true);
    // Visibility is read before the flag changes, so a window hidden in the tray stays hidden
    // after the toggle and only a shown window is shown again.
    connect(onTop_, &QAction::toggled, this, [this](bool on) {
        const bool shown = window_.isVisible();
        window_.setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (shown) window_.show(); // changing the flags hides a window
    });
    menu->addSeparator();
    close_ = menu->addAction(QStringLiteral("Закрыть"));
    // The menu's close goes through the window's own close(), so whatever the window does on
    // closing still applies.
    connect(close_, &QAction::triggered, &window_, &QWidget::close);
    icon_->setContextMenu(menu);
    // Only a single click or a double click restores; the context click is left to the menu set
    // above.
    connect(icon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::DoubleClick) Restore();
    });
    // Callers may replace this or clear it: ToTray checks it before calling, so an empty function
    // shows no tip.
    ShowTip = [this](const QString& title, const QString& text) {
        icon_->showMessage(title, text, QSystemTrayIcon::Information, 10000);
    };
}

QString TWindowTray::TipTitle() {
    return maker();
}

QString TWindowTray::TipText() {
    // The maker's name appears twice in the text, each time wrapped in double quotes.
    const QString quoted = QLatin1Char('"') + maker() + QLatin1Char('"');
    return QStringLiteral("Для удобства окно справочника ") + quoted +
           QStringLiteral(" было свернуто в область уведомлений. Чтобы развернуть окно "
                          "программы ") +
           quoted + QStringLiteral(" кликните по этой иконке");
}

void TWindowTray::Minimised() {
    // With Enabled false nothing happens here and the window just stays minimised.
    if (Enabled) ToTray();
}

// The icon is shown before the window is hidden, so there is always a way back.
void TWindowTray::ToTray() {
    icon_->show();
    window_.hide();
    // startCount_ is fixed for the whole run, so every trip to the tray during starts 1 to 3 shows
    // the tip; at start 4 none does.
    if (TipAtStart(startCount_) && ShowTip) ShowTip(TipTitle(), TipText());
}

void TWindowTray::Restore() {
    window_.showNormal();
    // Clears only the minimised bit and adds active, keeping any other state bits the window
    // reports after showNormal.
    window_.setWindowState((window_.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window_.raise();
    window_.activateWindow();
    icon_->hide();
}

} // namespace kalvor
