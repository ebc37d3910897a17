// SPDX-License-Identifier: MIT
#pragma once
// TfrmMain: the program's main window. It owns its tool bars and panels; closing it writes
// config.ini and layout.ini.
#include "app/Globals.h"
#include "app/MainSettings.h"

#include <QMainWindow>

class QToolBar;
class QDockWidget;
class QLabel;

namespace kalvor {

class SecretBox;

class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    TfrmMain(Globals& globals, const SecretBox& secrets, QWidget* parent = nullptr);

    // Reads config.ini and layout.ini and applies them (called once while loading).
    void loadSettings();
    // Writes config.ini and layout.ini; returns the texts of what could not be written.
    QStringList saveSettings();

    const MainSettings& settings() const { return settings_; }
    MainSettings& settings() { return settings_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void applyLayout();
    void captureLayout();
    QList<QWidget*> bars() const;

    Globals& g_;
    const SecretBox& secrets_;
    MainSettings settings_;
    QToolBar* tlbMain_ = nullptr;
    QToolBar* tlbMap_ = nullptr;
    QToolBar* tlbSpecialMap_ = nullptr;
    QToolBar* tlbGPS_ = nullptr;
    QDockWidget* dockRubrics_ = nullptr;
    QDockWidget* dockInfo_ = nullptr;
    QLabel* status_ = nullptr;
    bool saved_ = false;
};

} // namespace kalvor
