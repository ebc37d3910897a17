// SPDX-License-Identifier: MIT
// The main window's map commands and behaviour around its map: the main menu bar, the map's
// turn and filter commands, clicks on the map, the saved view, the page rules, the tray and
// the keys that switch pages. Map behaviour itself lives in the city map layer; this file
// only creates and wires.
#include "MainWindow.h"

#include "AboutCommand.h"
#include "MainMenu.h"
#include "MapClicks.h"
#include "MapPictureCommands.h"
#include "MapTools.h"
#include "OptionsCommands.h"
#include "WindowTray.h"

#include "banners/BannerLogos.h"
#include "banners/ui/BannerPlaces.h"
#include "citymap/ui/CityMap.h"
#include "directory/ui/DirectoryDesk.h"
#include "gazetteer/ui/AddressPage.h"
#include "gazetteer/ui/AddressSearch.h"
#include "gazetteer/ui/MapHint.h"
#include "marks/ui/MarksPage.h"
#include "online/ui/HelpPages.h"
#include "online/ui/OnlineCommands.h"

#include <QAction>
#include <QActionGroup>
#include <QLineEdit>
#include <QMenu>
#include <QShowEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>

namespace kalvor {

void TfrmMain::buildMainMenu() {
    menu_ = new TMainMenu(*this, tlbMain_);
    using M = TMainMenu::Menu;
    // Pages and keys of the window.
    const struct {
        QKeySequence key;
        int page;
    } pages[] = {{QKeySequence(Qt::CTRL | Qt::Key_F), 1}, {QKeySequence(Qt::CTRL | Qt::Key_B), 2}};
    for (const auto& p : pages) {
        auto* a = new QAction(this);
        a->setShortcut(p.key);
        connect(a, &QAction::triggered, this,
                [this, page = p.page] { infoPages_->setCurrentIndex(page); });
        addAction(a);
    }
    auto* fullScreen = new QAction(QStringLiteral("Во весь экран"), this);
    fullScreen->setShortcut(QKeySequence(Qt::Key_F11));
    connect(fullScreen, &QAction::triggered, this,
            [this] { setWindowState(windowState() ^ Qt::WindowFullScreen); });
    addAction(fullScreen);
    menu_->menu(M::View)->addAction(fullScreen);

    QMenu* panel = menu_->menu(M::View)->addMenu(QStringLiteral("Информационная панель"));
    connect(panel->addAction(QStringLiteral("Слева")), &QAction::triggered, this,
            [this] { placeInfoPanel(Qt::LeftDockWidgetArea); });
    connect(panel->addAction(QStringLiteral("Справа")), &QAction::triggered, this,
            [this] { placeInfoPanel(Qt::RightDockWidgetArea); });

    QMenu* directory = menu_->menu(M::Directory);
    directory->addActions({actBack_, actForward_});
    directory->addSeparator();
    directory->addAction(marks_->AddAction());

    // Map commands: turning and the class filter, also on the map tool bar.
    QMenu* map = menu_->menu(M::Map);
    const struct {
        const char* name;
        QString text;
        int direction;
    } turns[] = {{"btnTurnLeft", QStringLiteral("Повернуть влево"), 1},
                 {"btnTurnRight", QStringLiteral("Повернуть вправо"), -1},
                 {"btnTurnBack", QStringLiteral("Восстановить"), 0}};
    for (const auto& t : turns) {
        auto* a = new QAction(t.text, this);
        a->setObjectName(QString::fromLatin1(t.name));
        connect(a, &QAction::triggered, this, [this, d = t.direction] {
            if (map_) map_->Turn(d);
        });
        map->addAction(a);
        tlbMap_->addAction(a);
    }
    map->addSeparator();
    actMarkers_ = map->addAction(QStringLiteral("Подсветка рубрики"));
    actMarkers_->setObjectName(QStringLiteral("nMRubric"));
    actLogos_ = map->addAction(QStringLiteral("Логотипы на карте"));
    actLogos_->setObjectName(QStringLiteral("nMBanners"));
    for (QAction* a : {actMarkers_, actLogos_}) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    connect(actMarkers_, &QAction::toggled, this, [this](bool on) {
        if (map_) map_->Look().SetMarkersShown(on);
    });
    connect(actLogos_, &QAction::toggled, this, [this](bool on) {
        if (map_) map_->Look().SetLogosShown(on);
    });
    tlbMap_->addAction(actMarkers_);
    addViewOptionCommands(map);

    QMenu* tools = menu_->menu(M::Tools);
    for (int i :
         {instruments::iPick, instruments::iDragMap, instruments::iLinza, instruments::iMeasure})
        tools->addAction(mapTools_->action(i));
    menu_->menu(M::Help)->addAction(helpPages_->helpAction());
    about_ = new TAboutCommand(*this, g_);
    menu_->menu(M::Help)->addAction(about_->action());
    menu_->menu(M::File)->addSeparator();
    auto* close = menu_->menu(M::File)->addAction(QStringLiteral("Закрыть"));
    connect(close, &QAction::triggered, this, &QWidget::close);

    menu_->addPictureActions(mapPicture_->actions());

    // "Поиск по карте" puts the cursor in its street box.
    connect(infoPages_, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1 && address_ && address_->Page()) address_->Page()->StreetBox()->setFocus();
    });

    // Article tabs take the map tools and the mini-map away until the map tab returns.
    connect(mainPages_, &QTabWidget::currentChanged, this,
            [this](int index) { mapTools_->setMapShown(index == 0); });
}

// The view commands ("3D вид" F8, the smoothing modes, "Показывать номера домов") and the
// options dialog's commands; the options keep the settings, the map, the commands and the
// dialog in step.
void TfrmMain::addViewOptionCommands(QMenu* map) {
    options_ =
        new TOptionsCommands(*this, settings_, g_.config, {tlbMain_, menu_->bar(), dockInfo_});
    options_->ApplyToMap = [this] {
        if (map_) map_->ApplySettings(mapSettings());
    };
    options_->PlaceInfoPanel = [this](bool left) {
        placeInfoPanel(left ? Qt::LeftDockWidgetArea : Qt::RightDockWidgetArea);
    };
    options_->PlaceMainBar = [this](bool top) { menu_->placeMainBar(top); };
    options_->MainBarMoved = [this] { menu_->mainBarMoved(); };
    options_->SetMinimizeToTray = [this](bool on) {
        if (tray_) tray_->Enabled = on;
    };
    map->addSeparator();
    map->addAction(options_->view3DAction());
    map->addAction(options_->numbersAction());
    QMenu* smoothing = map->addMenu(QStringLiteral("Сглаживание"));
    for (int mode = 0; mode < 3; ++mode)
        smoothing->addAction(options_->antiAliasingAction(mode));
    tlbMap_->addAction(options_->view3DAction());
    auto* smoothingButton = new QToolButton(tlbMap_);
    smoothingButton->setObjectName(QStringLiteral("btnAntiAliasing"));
    smoothingButton->setPopupMode(QToolButton::MenuButtonPopup);
    smoothingButton->setMenu(smoothing);
    tlbMap_->addWidget(smoothingButton);
    options_->setSmoothingButton(smoothingButton);
    QMenu* view = menu_->menu(TMainMenu::Menu::View);
    view->addSeparator();
    view->addActions({options_->themesAction(), options_->configAction()});
    QMenu* tools = menu_->menu(TMainMenu::Menu::Tools);
    tools->addSeparator();
    tools->addAction(options_->settingsAction());
}

// The online commands (update window, organisation form, mail) in the feedback menu.
void TfrmMain::addOnlineMenu() {
    QMenu* feedback = menu_->menu(TMainMenu::Menu::Feedback);
    feedback->addAction(online_->addFirmAction());
    feedback->addSeparator();
    feedback->addActions(online_->mailActions());
    feedback->addSeparator();
    feedback->addAction(online_->updateAction());
}

const gazetteer::TSelection& TfrmMain::selection() const {
    return address_->Locator().Selection();
}

void TfrmMain::wireMapClicks() {
    if (!map_ || !desk_ || mapClicks_) return;
    // The selection, the balloon and the selection display are the address search's.
    gazetteer::TAddressLocator& locator = address_->Locator();
    mapClicks_ = new TMapClicks(*map_, gazetteer_, locator.Selection(), desk_, infoPages_, this);
    mapClicks_->ShowStatus = [this](const QString& text) { showStatus(text); };
    mapClicks_->Click().Balloons = locator.BalloonContext;
    mapClicks_->ShowBalloon = [this](const gazetteer::TBalloon& b, QPoint at) {
        if (gazetteerui::TMapHint* hint = address_->Hint()) hint->ShowAt(b, at.x(), at.y());
    };
    mapClicks_->HideBalloon = [this] { address_->HideBalloon(); };
    mapClicks_->BalloonVisible = [this] {
        return address_->Hint() != nullptr && address_->Hint()->isVisible();
    };
    mapClicks_->Click().ShowTransportPage = [this](const std::string& stop) {
        address_->ShowTransportPage(stop);
    };
    mapClicks_->SelectionChanged = [&locator] {
        if (locator.Events.SelectionChanged) locator.Events.SelectionChanged();
    };
    menu_->HideBalloons = [this] { mapClicks_->hideBalloon(); };
    citymap::TCityMapLook& look = map_->Look();
    directory::TOrgSearch& search = desk_->search();
    look.MarkedContacts = [&search] {
        return std::span<const std::int64_t>(search.markedContacts());
    };
    look.CurrentRubric = [&search] { return search.currentRubricId(); };
    citymap::TRubricMarkers& markers = map_->Core().Markers();
    markers.OnHighlightChanged = [this](bool on) { actMarkers_->setChecked(on); };
    markers.OnBannersShownChanged = [this](bool shown) { actLogos_->setChecked(shown); };
    // Logos are the banner places' records, found by their map object.
    auto logoOf = [this](std::int32_t objectId) -> std::optional<citymap::TLogoInfo> {
        const banners::TBannerLogos* logos = banners_ ? banners_->logos() : nullptr;
        const banners::TLogoRecord* r =
            logos ? logos->FindByObjectId(static_cast<std::uint32_t>(objectId)) : nullptr;
        if (!r) return std::nullopt;
        return citymap::TLogoInfo{r->Organisation, r->Address, r->WithOrganisation, r->Rubrics,
                                  r->MinScale};
    };
    mapClicks_->Click().LogoOf = logoOf;
    look.LogoOf = logoOf;
}

// The view saved at the end of the last run comes back at the first showing; a scale outside
// the edition's range goes to the nearer bound.
void TfrmMain::restoreSavedView() {
    if (viewRestored_ || !map_) return;
    viewRestored_ = true;
    if (!settings_.restoreView()) return;
    const double scale = std::clamp(settings_.scale, static_cast<double>(g_.edition->minScale),
                                    static_cast<double>(g_.edition->maxScale));
    map_->Core().RestoreView(map_->Core().Angle(), scale, static_cast<float>(settings_.xWind),
                             static_cast<float>(settings_.yWind));
}

// The view shown at the end of the run, or the values read when no map is shown.
void TfrmMain::captureView() {
    if (!map_) return;
    const map::TViewGeometry& v = map_->MapView().View();
    settings_.xWind = v.XWind();
    settings_.yWind = v.YWind();
    settings_.scale = v.Scale();
}

void TfrmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) restoreSavedView();
}

void TfrmMain::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized) &&
        tray_)
        tray_->Minimised();
}

void TfrmMain::createTray() {
    if (tray_) return;
    tray_ = new TWindowTray(*this, settings_.startCount);
    tray_->Enabled = settings_.trayIcon;
}

} // namespace kalvor
