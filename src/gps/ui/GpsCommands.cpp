// SPDX-License-Identifier: MIT
#include "gps/ui/GpsCommands.h"

#include "citymap/ui/CityMap.h"
#include "gps/ComPort.h"
#include "gps/GpsModule.h"
#include "gps/ui/ModuleGPS.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

namespace kalvor::gpsui {
namespace {

// The power button's pictures: grey off, amber waiting, green receiving.
QIcon indicatorIcon(int state) {
    // The state is clamped to 0..2, so a value below 0 draws grey and one above 2 draws green.
    static const QColor colours[] = {QColor(150, 150, 150), QColor(230, 170, 0),
                                     QColor(40, 170, 60)};
    QPixmap picture(16, 16);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(colours[std::clamp(state, 0, 2)]);
    p.drawEllipse(QRectF(2.5, 2.5, 11, 11));
    return QIcon(picture);
}

// The label is parented to the bar and added as a toolbar widget. Its object name lets it be found
// by name.
QLabel* barLabel(const char* name, const QString& text, const QString& hint, QToolBar* bar) {
    auto* label = new QLabel(text, bar);
    label->setObjectName(QString::fromLatin1(name));
    label->setToolTip(hint);
    label->setContentsMargins(6, 0, 6, 0);
    bar->addWidget(label);
    return label;
}

// Adds a named entry to `menu` that starts disabled and returns it.
QAction* disabledItem(QMenu* menu, const char* name, const QString& text) {
    QAction* a = menu->addAction(text);
    a->setObjectName(QString::fromLatin1(name));
    a->setEnabled(false);
    return a;
}

} // namespace

TGpsCommands::TGpsCommands(QMainWindow& main, QToolBar* bar, Globals& globals, MapSource map)
    : QObject(&main), main_(main), bar_(bar), g_(globals), map_(std::move(map)) {
    // The command is created even when GPS is off, so extensionActions() always has an action to
    // offer.
    mModuleGPS_ = new QAction(QStringLiteral("kGPS Модуль"), this);
    mModuleGPS_->setObjectName(QStringLiteral("mModuleGPS"));
    mModuleGPS_->setCheckable(true);
    const bool on = g_.edition->gpsSwitch != 0;
    // With the switch off or no bar, module_, window_ and the bar widgets stay null. showState,
    // power and saveSettings return early on a null module_ for this case.
    if (!on || !bar_) {
        mModuleGPS_->setEnabled(false);
        if (bar_) bar_->hide();
        return;
    }
    gps::TGpsPlacement placement;
    placement.Zone = g_.edition->utmZone;
    placement.OffsetX = g_.edition->gpsOffsetX;
    placement.OffsetY = g_.edition->gpsOffsetY;
    module_ = std::make_unique<gps::TGpsModule>(std::make_unique<gps::TkvComPort>(), placement);
    // Returns the core of the UI map, or null when no callback was given or no map is loaded.
    module_->MapSource = [this]() -> citymap::TtrCityMap* {
        citymapui::TtrCityMap* m = map_ ? map_() : nullptr;
        return m ? &m->Core() : nullptr;
    };
    main_.addToolBar(Qt::BottomToolBarArea, bar_); // a status bar (layout.ini may move it)
    buildBar();
    // The window's constructor installs the GPS log sink. Creating it before Start means lines
    // logged from then on reach its log pane.
    window_ = new TfrmModuleGPS(*module_, &main_);
    // Set before Start, so state changes during startup already refresh the bar and the window.
    module_->OnChanged = [this] { showState(); };
    (void)module_->Start(g_.folders.settingsFile("kgps.ini")); // a missing file: defaults
    // These values are read after Start, which loads them from kgps.ini; the lock check also
    // writes the same value back through its toggled connection.
    bar_->setVisible(module_->Visible);
    mGPSLock_->setChecked(module_->Lock);
    mModuleGPS_->setChecked(module_->Visible);
    showState();
    // Keeps the command and the bar in step in both directions. isVisibleTo(&main_) reflects the
    // bar's own visibility rather than whether the main window is on screen.
    connect(mModuleGPS_, &QAction::toggled, bar_, &QWidget::setVisible);
    connect(bar_, &QToolBar::visibilityChanged, mModuleGPS_,
            [this](bool) { mModuleGPS_->setChecked(bar_->isVisibleTo(&main_)); });
    // finished fires for accept and for reject, so settings are saved however the window closes.
    connect(window_, &QDialog::finished, this, [this] { saveSettings(); });
    // The filter catches the main window's Close event to save kgps.ini.
    main_.installEventFilter(this);
}

TGpsCommands::~TGpsCommands() {
    // Clears the callback so the module cannot call showState while this object's members are
    // being destroyed.
    if (module_) module_->OnChanged = nullptr;
    main_.removeEventFilter(this);
    // window_ is parented to the main window, not to this object, so it would otherwise outlive
    // module_. If it is already gone, the QPointer is null and delete does nothing.
    delete window_; // it shows the module, which goes with this object
}

void TGpsCommands::buildBar() {
    mGPSPower_ = new QToolButton(bar_);
    mGPSPower_->setObjectName(QStringLiteral("mGPSPower"));
    mGPSPower_->setCheckable(true);
    mGPSPower_->setToolTip(QStringLiteral("Выключено"));
    mGPSPower_->setIcon(indicatorIcon(0));
    bar_->addWidget(mGPSPower_);
    connect(mGPSPower_, &QToolButton::clicked, this, &TGpsCommands::power);
    lbLatitude_ = barLabel("lbLatitude", QStringLiteral("< широта >"),
                           QStringLiteral("Широта (WGS84)"), bar_);
    lbLongitude_ = barLabel("lbLongitude", QStringLiteral("< долгота >"),
                            QStringLiteral("Долгота (WGS84)"), bar_);
    lbSpeed_ = barLabel("lbSpeed", QStringLiteral("< скорость >"),
                        QStringLiteral("Скорость перемещения"), bar_);

    auto* menuButton = new QToolButton(bar_);
    menuButton->setObjectName(QStringLiteral("btnGPSMenu"));
    menuButton->setText(QStringLiteral("kGPS Модуль"));
    menuButton->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(menuButton);
    disabledItem(menu, "mGPSPoint", QStringLiteral("Установить точку..."));
    disabledItem(menu, "mGPSTrack", QStringLiteral("Записать трек..."));
    QMenu* view = menu->addMenu(QStringLiteral("Отображение"));
    view->setObjectName(QStringLiteral("mGPSView"));
    mGPSLock_ = view->addAction(QStringLiteral("Привязать камеру"));
    mGPSLock_->setObjectName(QStringLiteral("mGPSLock"));
    mGPSLock_->setCheckable(true);
    // The lock setting goes straight to the module on every toggle, whether the user or the code
    // changes it.
    connect(mGPSLock_, &QAction::toggled, this, [this](bool on) { module_->Lock = on; });
    disabledItem(view, "mGPSRotate", QStringLiteral("Повернуть карту"));
    menu->addSeparator();
    mGPSConfig_ = menu->addAction(QStringLiteral("Настроить модуль..."));
    mGPSConfig_->setObjectName(QStringLiteral("mGPSConfig"));
    connect(mGPSConfig_, &QAction::triggered, this, &TGpsCommands::configure);
    mGPSClose_ = menu->addAction(QStringLiteral("Закрыть модуль"));
    mGPSClose_->setObjectName(QStringLiteral("mGPSClose"));
    // Hiding the bar emits visibilityChanged, which unchecks mModuleGPS.
    connect(mGPSClose_, &QAction::triggered, this, [this] {
        module_->CloseModule();
        bar_->setVisible(false);
    });
    menuButton->setMenu(menu);
    bar_->addWidget(menuButton);
}

TfrmModuleGPS* TGpsCommands::window() const {
    return window_;
}

QList<QAction*> TGpsCommands::extensionActions() const {
    return {mModuleGPS_};
}

void TGpsCommands::showState() {
    if (!module_) return;
    // Every status-bar widget is refreshed from the module, then the window is refreshed too when
    // one exists.
    const int state = module_->Indicator();
    mGPSPower_->setIcon(indicatorIcon(state));
    mGPSPower_->setChecked(state != 0);
    mGPSPower_->setToolTip(QString::fromStdString(module_->IndicatorHint()));
    lbLatitude_->setText(QString::fromStdString(module_->LatitudeText()));
    lbLongitude_->setText(QString::fromStdString(module_->LongitudeText()));
    lbSpeed_->setText(QString::fromStdString(module_->SpeedText()));
    if (window_) window_->showState();
}

void TGpsCommands::power() {
    if (!module_) return;
    // An error goes to the window's ShowError when one is set. ShowWindow opens the configuration
    // window modally. The state is refreshed in every case.
    auto result = module_->Power();
    if (!result) {
        if (window_ && window_->ShowError)
            window_->ShowError(QString::fromStdString(result.error().message));
    } else if (*result == gps::TGpsModule::TPowerResult::ShowWindow) {
        configure();
    }
    showState();
}

void TGpsCommands::configure() {
    if (!window_) return;
    window_->showState();
    // exec blocks until the window closes; the finished connection made in the constructor then
    // saves kgps.ini.
    window_->exec();
}

void TGpsCommands::saveSettings() {
    if (!module_) return;
    // Without a bar, the bar's visibility is saved as false.
    module_->Visible = bar_ && bar_->isVisibleTo(&main_);
    module_->Lock = mGPSLock_->isChecked();
    // A failed save is only logged as a warning and does not stop the close.
    if (Status saved = module_->SaveSettings(g_.folders.settingsFile("kgps.ini")); !saved)
        qWarning("kalvor: %s", saved.error().message.c_str());
}

bool TGpsCommands::eventFilter(QObject* watched, QEvent* event) {
    // Returns the base class's answer, so the Close event still reaches the main window.
    if (watched == &main_ && event->type() == QEvent::Close) saveSettings();
    return QObject::eventFilter(watched, event);
}

} // namespace kalvor::gpsui
