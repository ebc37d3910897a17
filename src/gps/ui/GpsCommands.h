// SPDX-License-Identifier: MIT
#pragma once
// TGpsCommands: the GPS module in the main window. It fills the window's GPS status bar (the
// power button mGPSPower, the latitude, longitude and speed labels, the "kGPS Модуль" menu)
// and offers the "kGPS Модуль" command of the "Расширения" menu (mModuleGPS: shows or hides
// the status bar). With the edition's GPS switch at 1 it owns the module (TGpsModule, kgps.ini
// in the settings folder) and its window, made at once; at 0 the command is disabled, the
// bar stays hidden and nothing else exists.
//
// kgps.ini is saved when the module window closes and when the main window closes.
#include "app/Globals.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMainWindow;
class QMenu;
class QToolBar;
class QToolButton;

namespace kalvor::citymapui {
class TtrCityMap;
}
namespace kalvor::gps {
class TGpsModule;
}

namespace kalvor::gpsui {

class TfrmModuleGPS;

class TGpsCommands : public QObject {
    Q_OBJECT
public:
    using MapSource = std::function<citymapui::TtrCityMap*()>;
    // `bar` is the window's GPS status bar; `map` gives the city map at each fix (null while
    // none is loaded). `globals` must outlive this object.
    TGpsCommands(QMainWindow& main, QToolBar* bar, Globals& globals, MapSource map);
    ~TGpsCommands() override;

    // mModuleGPS ("kGPS Модуль", checkable) for the "Расширения" menu and its tool button.
    QList<QAction*> extensionActions() const;
    QAction* moduleAction() const { return mModuleGPS_; }

    gps::TGpsModule* module() const { return module_.get(); }
    TfrmModuleGPS* window() const;
    QToolButton* powerButton() const { return mGPSPower_; }
    QLabel* latitudeLabel() const { return lbLatitude_; }
    QLabel* longitudeLabel() const { return lbLongitude_; }
    QLabel* speedLabel() const { return lbSpeed_; }
    QAction* lockAction() const { return mGPSLock_; }
    QAction* configAction() const { return mGPSConfig_; }
    QAction* closeAction() const { return mGPSClose_; }

    // The power button's click: off, on, or the module window when no port can be opened.
    void power();
    // "Настроить модуль...": the module window, modally; saves kgps.ini when it closes.
    void configure();
    // Writes kgps.ini (the speed, "Привязать камеру", the bar's visibility).
    void saveSettings();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBar();
    void showState();
    void syncMap();

    QMainWindow& main_;
    QPointer<QToolBar> bar_;
    Globals& g_;
    MapSource map_;
    std::unique_ptr<gps::TGpsModule> module_;
    QPointer<TfrmModuleGPS> window_;
    QAction* mModuleGPS_ = nullptr;
    QToolButton* mGPSPower_ = nullptr;
    QLabel* lbLatitude_ = nullptr;
    QLabel* lbLongitude_ = nullptr;
    QLabel* lbSpeed_ = nullptr;
    QAction* mGPSLock_ = nullptr;
    QAction* mGPSConfig_ = nullptr;
    QAction* mGPSClose_ = nullptr;
    citymapui::TtrCityMap* attached_ = nullptr;
};

} // namespace kalvor::gpsui
