// SPDX-License-Identifier: MIT
#include "MainWindow.h"

#include "AboutCommand.h"
#include "DockLayout.h"
#include "MainMenu.h"
#include "MapPictureCommands.h"
#include "MapTools.h"
#include "OptionsCommands.h"
#include "ThemeEngine.h"
#include "ToolBarLines.h"
#include "WindowTray.h"

#include "app/LayoutStore.h"
#include "citymap/ui/CityMap.h"
#include "directory/ui/FirmList.h"
#include "directory/ui/Rubricator.h"
#include "gazetteer/ui/AddressPage.h"
#include "gazetteer/ui/AddressSearch.h"
#include "gazetteer/ui/SelectionBar.h"
#include "gps/ui/GpsCommands.h"
#include "marks/ui/MarksPage.h"
#include "online/MailLinks.h"
#include "online/ui/MainPages.h"
#include "online/ui/OnlineCommands.h"
#include "platform/Cp1251Qt.h"
#include "platform/FileLookup.h"
#include "platform/SecretBox.h"
#include "unisearch/IndexCache.h"
#include "unisearch/ui/UniSearchBox.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDockWidget>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include <map>

namespace kalvor {
namespace {

// This is the section prefix of layout.ini, used for the tool bars' sections and the panels'
// sections alike. It is passed both to load and to save.
const std::string kLayoutPrefix = "TBS_";

// These are the side names written to "DockedTo" and lastDock. Any area other than the four sides,
// such as a missing one, gives "".
std::string sideName(Qt::ToolBarArea a) {
    switch (a) {
    case Qt::TopToolBarArea:
        return "Top";
    case Qt::BottomToolBarArea:
        return "Bottom";
    case Qt::LeftToolBarArea:
        return "Left";
    case Qt::RightToolBarArea:
        return "Right";
    default:
        return "";
    }
}

// This is the inverse of sideName. "Top" and any unknown text both map to the top area;
// applyLayout calls it only for a non-empty side.
Qt::ToolBarArea toolBarSide(const std::string& s) {
    if (s == "Bottom") return Qt::BottomToolBarArea;
    if (s == "Left") return Qt::LeftToolBarArea;
    if (s == "Right") return Qt::RightToolBarArea;
    return Qt::TopToolBarArea;
}

} // namespace

// The order of the steps matters. The tool bars and the docks come first. addAddressSearch needs
// infoPages_ and dockRubrics_, and addDockLayout needs the streets dock that addAddressSearch
// makes.
TfrmMain::TfrmMain(Globals& globals, const SecretBox& secrets, QWidget* parent)
    : QMainWindow(parent), g_(globals), secrets_(secrets) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(u8(g_.edition->title));
    auto makeBar = [this](const char* name, const QString& title) {
        auto* bar = new QToolBar(title, this);
        bar->setObjectName(QString::fromLatin1(name));
        // Each bar joins the top area in the order it is made, and applyLayout later moves them to
        // their stored lines.
        addToolBar(Qt::TopToolBarArea, bar);
        return bar;
    };
    tlbMain_ = makeBar("tlbMain", QStringLiteral("Главная"));
    tlbMap_ = makeBar("tlbMap", QStringLiteral("Карта"));
    tlbSpecialMap_ = makeBar("tlbSpecialMap", QStringLiteral("Инструменты карты"));
    tlbGPS_ = makeBar("tlbGPS", QStringLiteral("GPS"));
    // The getter reads map_ when it is called, so the commands see null until loadMap creates the
    // map, and see the map after that.
    gps_ = new gpsui::TGpsCommands(*this, tlbGPS_, g_, [this] { return map_; });
    mapTools_ = new TMapTools(tlbMap_, this);
    mapTools_->ShowStatus = [this](const QString& text) { showStatus(text); };
    mapPicture_ = new TMapPictureCommands(
        g_, [this] { return map_; }, this);
    tlbMap_->addActions(mapPicture_->actions());
    // Panels may stand only on the left or the right. Each starts with an empty placeholder
    // widget, which the real content replaces later.
    auto makeDock = [this](const char* name, const QString& title, Qt::DockWidgetArea area) {
        auto* dock = new QDockWidget(title, this);
        dock->setObjectName(QString::fromLatin1(name));
        dock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
        dock->setWidget(new QWidget(dock));
        addDockWidget(area, dock);
        return dock;
    };
    dockRubrics_ = makeDock("dockRubrics", QStringLiteral("Рубрикатор"), Qt::LeftDockWidgetArea);
    dockInfo_ = makeDock("dockInfo", QStringLiteral("Справочник"), Qt::LeftDockWidgetArea);
    // These three pages are placeholders at 0, 1 and 2. attachDirectory replaces page 0,
    // addAddressSearch replaces page 1, and the marks page is attached at 2. F2 to F4 switch
    // between them.
    infoPages_ = new QTabWidget(dockInfo_);
    infoPages_->setObjectName(QStringLiteral("InfoPages"));
    infoPages_->addTab(new QWidget(infoPages_), QStringLiteral("Справочник"));
    infoPages_->addTab(new QWidget(infoPages_), QStringLiteral("Поиск по карте"));
    infoPages_->addTab(new QWidget(infoPages_), QStringLiteral("Мой блокнот"));
    dockInfo_->setWidget(infoPages_);
    marks_ = new marksui::TMarksPage(g_.folders.settingsFile("marks.dat"), u8(g_.edition->cityName),
                                     this);
    marks_->SetMapSource([this] { return map_; });
    marks_->Attach(infoPages_, 2);
    tlbMap_->addAction(marks_->AddAction());
    addAction(marks_->AddAction()); // Ctrl+Alt+B also while the map tool bar is hidden
    // This puts the information panel beside the rubricator (not below it), so that they stand as
    // two lines of the left side.
    splitDockWidget(dockRubrics_, dockInfo_, Qt::Horizontal);

    mainPages_ = new onlineui::TMainPages(this);
    mainPages_->setObjectName(QStringLiteral("MainPages"));
    // This label holds tab 0 until loadMap puts the map widget in its place.
    auto* mapTab = new QLabel(u8(g_.edition->mapTabTitle), mainPages_);
    mapTab->setObjectName(QStringLiteral("tabMap"));
    mapTab->setAlignment(Qt::AlignCenter);
    mainPages_->addTab(mapTab, u8(g_.edition->mapTabTitle));
    setCentralWidget(mainPages_);

    count_ = new QLabel(this);
    count_->setObjectName(QStringLiteral("lbCount"));
    rubric_ = new QLabel(this);
    rubric_->setObjectName(QStringLiteral("lbRubric"));
    status_ = new QLabel(this);
    for (QLabel* l : {count_, rubric_, status_})
        l->setTextFormat(Qt::PlainText); // they show directory and map texts
    addAddressSearch();
    addDockLayout();
    statusBar()->addWidget(count_);
    statusBar()->addWidget(rubric_);
    statusBar()->addWidget(status_, 1);
    buildCommands();
    wireHelpPages();
    buildMainMenu();
    // The filter handles ShortcutOverride for Ctrl+Z and Ctrl+R (see eventFilter), and the
    // destructor removes it.
    qApp->installEventFilter(this);
}

TfrmMain::~TfrmMain() {
    qApp->removeEventFilter(this);
    delete options_; // it follows the bars, which the window is about to take down
    if (map_) map_->Core().SetGazetteer(nullptr); // the map's widget outlives gazetteer_
}

void TfrmMain::buildCommands() {
    actBack_ = tlbMain_->addAction(QStringLiteral("Назад"));
    actBack_->setObjectName(QStringLiteral("btnBack"));
    actBack_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    actForward_ = tlbMain_->addAction(QStringLiteral("Вперед"));
    actForward_->setObjectName(QStringLiteral("btnForward"));
    actForward_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    // As window shortcuts they fire from any widget of the window; eventFilter keeps text boxes
    // from claiming them first.
    for (QAction* a : {actBack_, actForward_})
        a->setShortcutContext(Qt::WindowShortcut);
    // desk_ is null until attachDirectory runs, so each command checks it; updateHistoryButtons
    // also keeps the buttons disabled while it is null.
    connect(actBack_, &QAction::triggered, this, [this] {
        if (desk_) desk_->back();
    });
    connect(actForward_, &QAction::triggered, this, [this] {
        if (desk_) desk_->forward();
    });
    updateHistoryButtons();

    auto* favourites = new QToolButton(tlbMain_);
    favourites->setObjectName(QStringLiteral("btnFavourites"));
    favourites->setText(QStringLiteral("Показать Избранное"));
    favourites->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(favourites);
    addFavourites_ = menu->addMenu(QStringLiteral("Добавить в Избранное"));
    removeFavourites_ = menu->addMenu(QStringLiteral("Удалить из Избранного"));
    for (QMenu* sub : {addFavourites_, removeFavourites_}) {
        // `add` is true only for the first submenu. The second argument picks "Только открытые"
        // (true) or "Все карточки" (false). Both submenus stay disabled until listChanged reports
        // rows.
        bool add = sub == addFavourites_;
        auto* open = sub->addAction(QStringLiteral("Только открытые"));
        auto* all = sub->addAction(QStringLiteral("Все карточки"));
        connect(open, &QAction::triggered, this, [this, add] {
            if (desk_) desk_->setFavouriteForCards(add, true);
        });
        connect(all, &QAction::triggered, this, [this, add] {
            if (desk_) desk_->setFavouriteForCards(add, false);
        });
        sub->setEnabled(false);
    }
    auto* clear = menu->addAction(QStringLiteral("Очистить Избранное"));
    clear->setObjectName(QStringLiteral("nClearFavourites"));
    connect(clear, &QAction::triggered, this, [this] {
        if (desk_) desk_->clearFavourites();
    });
    favourites->setMenu(menu);
    connect(favourites, &QToolButton::clicked, this, [this] {
        if (desk_) desk_->showFavourites();
    });
    tlbMain_->addWidget(favourites);

    auto* expand = tlbMain_->addAction(QStringLiteral("Развернуть карточки"));
    expand->setObjectName(QStringLiteral("btnExpandCards"));
    connect(expand, &QAction::triggered, this, [this] {
        if (desk_) desk_->expandCards(true);
    });
    auto* collapse = tlbMain_->addAction(QStringLiteral("Свернуть карточки"));
    collapse->setObjectName(QStringLiteral("btnCollapseCards"));
    connect(collapse, &QAction::triggered, this, [this] {
        if (desk_) desk_->expandCards(false);
    });

    auto* panel = new QToolButton(tlbMain_);
    panel->setText(QStringLiteral("Информационная панель"));
    panel->setPopupMode(QToolButton::InstantPopup);
    auto* panelMenu = new QMenu(panel);
    connect(panelMenu->addAction(QStringLiteral("Слева")), &QAction::triggered, this,
            [this] { placeInfoPanel(Qt::LeftDockWidgetArea); });
    connect(panelMenu->addAction(QStringLiteral("Справа")), &QAction::triggered, this,
            [this] { placeInfoPanel(Qt::RightDockWidgetArea); });
    panel->setMenu(panelMenu);
    tlbMain_->addWidget(panel);

    // F2, F3 and F4 open pages 0, 1 and 2. As actions of the window they work whichever widget has
    // focus.
    const std::pair<Qt::Key, int> pages[] = {{Qt::Key_F2, 0}, {Qt::Key_F3, 1}, {Qt::Key_F4, 2}};
    for (auto [key, page] : pages) {
        auto* a = new QAction(this);
        a->setShortcut(QKeySequence(key));
        connect(a, &QAction::triggered, this, [this, page] { infoPages_->setCurrentIndex(page); });
        addAction(a);
    }
}

// This docks the panel on the chosen side, docking it also if it was floating, and gives it 283
// pixels, the same width as its first-start place in addDockLayout.
void TfrmMain::placeInfoPanel(Qt::DockWidgetArea area) {
    addDockWidget(area, dockInfo_);
    dockInfo_->setFloating(false);
    resizeDocks({dockInfo_}, {283}, Qt::Horizontal);
}

void TfrmMain::updateHistoryButtons() {
    // With no directory attached, both buttons are disabled and both tooltips show this text.
    const QString limit = QStringLiteral("Достигнут предел");
    actBack_->setEnabled(desk_ && desk_->canBack());
    actForward_->setEnabled(desk_ && desk_->canForward());
    actBack_->setToolTip(desk_ ? desk_->backHint() : limit);
    actForward_->setToolTip(desk_ ? desk_->forwardHint() : limit);
}

void TfrmMain::showStatus(const QString& text) {
    status_->setText(text);
}

void TfrmMain::attachDirectory(directory::TDataBase& db) {
    directoryui::DeskOptions options;
    options.transportSwitch = g_.edition->transportSwitch != 0;
    options.errorMailLink =
        online::feedbackShortcutLink(online::FeedbackShortcut::Organisation, *g_.edition);
    desk_ = new directoryui::TDirectoryDesk(db, options, this,
                                            map_ ? &map_->Core().Markers() : nullptr);
    desk_->setLinkTarget(this);
    if (about_) about_->setDirectory(&db);
    address_->AttachDirectory(desk_);
    // The rubricator takes the place of the constructor's placeholder widget, which is then
    // deleted.
    QWidget* old = dockRubrics_->widget();
    dockRubrics_->setWidget(desk_->rubricator());
    delete old;
    // removeTab does not delete the page, so the placeholder is deleted by hand before the firm
    // sheet goes in at the same index.
    QWidget* placeholder = infoPages_->widget(0);
    infoPages_->removeTab(0);
    delete placeholder;
    infoPages_->insertTab(0, desk_->firmSheet(), QStringLiteral("Справочник"));
    infoPages_->setCurrentIndex(0);

    connect(desk_, &directoryui::TDirectoryDesk::countCaptionChanged, count_, &QLabel::setText);
    connect(desk_, &directoryui::TDirectoryDesk::currentRubricChanged, rubric_, &QLabel::setText);
    connect(desk_, &directoryui::TDirectoryDesk::statusMessage, this, &TfrmMain::showStatus);
    connect(desk_, &directoryui::TDirectoryDesk::historyChanged, this,
            &TfrmMain::updateHistoryButtons);
    // Adding or removing favourites needs cards to act on, so both submenus follow whether the
    // list has any rows.
    connect(desk_, &directoryui::TDirectoryDesk::listChanged, this, [this](int rows) {
        addFavourites_->setEnabled(rows > 0);
        removeFavourites_->setEnabled(rows > 0);
    });
    // The chosen form is only stored here; it reaches the config when the settings are saved at
    // close.
    connect(desk_->rubricator(), &directoryui::TRubricator::formSwitched, this,
            [this](rubrics::RubricForm form) { settings_.rubricsStyle = static_cast<int>(form); });

    QStringList problems;
    // Loading happens only when the stored style is 0 or 1, the two values cast to RubricForm;
    // with any other value, problems stays empty.
    if (settings_.rubricsStyle == 0 || settings_.rubricsStyle == 1)
        problems = desk_->load(static_cast<rubrics::RubricForm>(settings_.rubricsStyle),
                               g_.folders.database);
    desk_->showStartList();
    updateHistoryButtons();
    // Load problems go to the status bar, joined with "; ".
    if (!problems.isEmpty()) showStatus(problems.join(QStringLiteral("; ")));
    attachUniSearch();
    attachBanners(db);
    // This also runs from loadMap, so it runs again after each of the directory and the map
    // arrives.
    wireMapClicks();
}

void TfrmMain::attachUniSearch() {
    uniSearch_ = new unisearchui::TUniSearchBox(*this, tlbMain_);
    tlbMain_->addWidget(uniSearch_);
    connect(uniSearch_, &unisearchui::TUniSearchBox::statusMessage, this, &TfrmMain::showStatus);
    unisearch::PrepareOptions options;
    options.editionVersion = std::string(g_.edition->version);
    // Without a settings folder, no cache file is set in the options.
    if (!g_.folders.settings.empty())
        options.cacheFile = g_.folders.settings / std::string(unisearch::kCacheFileName);
    // The index sources are looked up in the data folders by name, ignoring case.
    const auto resolve = [](const std::filesystem::path& folder, std::string_view name) {
        return resolveNoCase(folder, name);
    };
    uniSearch_->prepare(unisearch::indexSources(g_.folders.dataSet, g_.folders.database, resolve),
                        options);
}

void TfrmMain::showOrganisation(std::int64_t contactId) {
    if (!desk_) return;
    // The directory page is brought to the front first. If the contact cannot be shown, the
    // error's message goes to the status bar.
    infoPages_->setCurrentIndex(0);
    if (auto shown = desk_->search().showOrganisation(contactId); !shown)
        showStatus(QString::fromStdString(shown.error().message));
}

void TfrmMain::showRubric(const std::string& rubric) {
    if (!desk_) return;
    infoPages_->setCurrentIndex(0);
    desk_->rubricSearch(rubric);
}

void TfrmMain::showStreet(const std::string& street) {
    address_->ShowStreet(street);
}

void TfrmMain::showHouse(const std::string& street, const std::string& house) {
    address_->ShowHouse(street, house);
}

void TfrmMain::showStop(const std::string& stop) {
    address_->ShowStop(stop);
}

// The view flags come from the start settings, the zoom factors from the config (one each for
// mouse zoom in, mouse zoom out and keyboard), and the scale limits from the edition.
citymap::TMapSettings TfrmMain::mapSettings() const {
    citymap::TMapSettings s;
    s.View3D = settings_.view3d;
    s.AntiAliasing = settings_.antiAliasing;
    s.ShowNumbers = settings_.showNumbers;
    s.DetailLevel = settings_.detailLevel;
    s.ScrollSkip = settings_.scrollSkip;
    s.ScrollInvert = settings_.scrollInvert;
    s.MouseZoom = mouseZoomFactor(g_.config, true);
    s.MouseZoomOut = mouseZoomFactor(g_.config, false);
    s.KeyboardZoom = keyboardZoomFactor(g_.config);
    s.MinScale = g_.edition->minScale;
    s.MaxScale = g_.edition->maxScale;
    return s;
}

QString TfrmMain::loadMap() {
    // The map widget is made only once and kept for later calls.
    if (!map_) {
        map_ = new citymapui::TtrCityMap(mainPages_);
        map_->setObjectName(QStringLiteral("CityMap"));
    }
    const citymap::TMapSettings s = mapSettings();
    const auto loaded = map_->Load(
        gazetteer_, {g_.folders.database, g_.folders.programData, g_.edition->mapScrambleKey}, s);
    QStringList problems;
    for (const auto& p : loaded.problems)
        problems << QString::fromStdString(p);
    // If the map fails to load, the widget is deleted, the address search is told there is no map,
    // and only the problems are returned; the tab keeps its label.
    if (!loaded.mapLoaded) {
        delete map_;
        map_ = nullptr;
        address_->AttachMap(nullptr);
        return problems.join(QStringLiteral("; "));
    }
    QWidget* placeholder = mainPages_->widget(0);
    mainPages_->removeTab(0);
    delete placeholder;
    mainPages_->insertTab(0, map_, u8(g_.edition->mapTabTitle));
    mainPages_->setCurrentIndex(0);
    mapTools_->attach(map_);
    wireMapClicks();
    address_->AttachMap(map_);
    return problems.join(QStringLiteral("; "));
}

void TfrmMain::showAddress(const std::string& street, const std::string& house) {
    address_->ShowHouse(street, house);
}

// The address search's page, panel and selection display, tied to the map and the directory
// as they arrive (loadMap, attachDirectory).
void TfrmMain::addAddressSearch() {
    address_ = new gazetteerui::TAddressSearch(gazetteer_, *g_.edition, this);
    address_->ShowMapTab = [this] { mainPages_->setCurrentIndex(0); };
    address_->ShowMessage = [this](const QString& text) {
        QMessageBox::information(this, QApplication::applicationName(), text);
    };
    // Page 1 holds the constructor's placeholder. It is removed, deleted, and replaced by the
    // search page under the same title.
    QWidget* placeholder = infoPages_->widget(1);
    infoPages_->removeTab(1);
    delete placeholder;
    infoPages_->insertTab(1, address_->Page(), QStringLiteral("Поиск по карте"));
    addDockWidget(Qt::LeftDockWidgetArea, address_->StreetsDock());
    // The streets panel goes on a tab behind the rubricator, and raise() brings the rubricator to
    // the front of that group.
    tabifyDockWidget(dockRubrics_, address_->StreetsDock());
    dockRubrics_->raise();
    statusBar()->addWidget(address_->SelectionBar());
}

// The panels' arrangement of a first start: the rubricator (with the streets panel on a tab
// behind it) and the information panel side by side on the left, the map filling the rest.
// Each panel stays wide enough for a rubric name or a card title.
void TfrmMain::addDockLayout() {
    // The least widths are given both in pixels and in average characters, and the larger one
    // wins. For example, with em = 7, 20 × 7 = 140, so the rubricator gets 160; with em = 9 it
    // gets 180.
    const int em = fontMetrics().averageCharWidth();
    const int rubricsLeast = std::max(160, 20 * em);
    const int infoLeast = std::max(220, 28 * em);
    docks_ = new TDockLayout(*this, {leftDockHome(dockRubrics_, 0, 0, 230, rubricsLeast),
                                     leftDockHome(address_->StreetsDock(), 0, 1, 230, rubricsLeast),
                                     leftDockHome(dockInfo_, 1, 0, 283, infoLeast)});
}

void TfrmMain::showNearestStop(const std::string& street, const std::string& house) {
    address_->ShowNearestStop(street, house);
}

void TfrmMain::openUrl(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
    // The window sees Ctrl+Z and Ctrl+R before its boxes do (they would take them as undo
    // and redo of the typed text).
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        bool ours = widget && widget->window() == this;
        if (ours && key->modifiers() == Qt::ControlModifier &&
            (key->key() == Qt::Key_Z || key->key() == Qt::Key_R)) {
            // Ignoring the override leaves the key to the shortcut, so the window's action fires.
            // Returning true keeps the focused box from seeing the override at all, so it cannot
            // accept it.
            event->ignore();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

QList<QWidget*> TfrmMain::bars() const {
    // These five bars are the ones applyLayout restores and captureLayout writes, menu bar first;
    // menu_ must exist when this is called.
    return {menu_->bar(), tlbMain_, tlbMap_, tlbSpecialMap_, tlbGPS_};
}

void TfrmMain::loadSettings() {
    auto loaded = g_.config.load(g_.folders.settingsFile("config.ini"));
    // A config that fails to load is reported in the status bar, and the start settings are still
    // read from whatever the config holds.
    if (!loaded) status_->setText(QString::fromStdString(loaded.error().message));
    settings_ = readStartSettings(g_.config, secrets_);
    applyLayout();
    // The GPS bar shows only if the edition enables GPS and the restored layout left it visible.
    // The map tools bar is always shown.
    tlbGPS_->setVisible(g_.edition->gpsSwitch != 0 && tlbGPS_->isVisibleTo(this));
    tlbSpecialMap_->setVisible(true);
    addOnlineCommands();
    createTray();
    options_->settingsLoaded(g_.folders.programData);
}

// The update window with its background check, the organisation form and the mail
// shortcuts, on the main tool bar and in the main menu.
void TfrmMain::addOnlineCommands() {
    // Later calls do nothing, so the commands and their buttons are added only once.
    if (online_) return;
    online_ = new onlineui::TOnlineCommands(*this, g_, settings_, gazetteer_, this);
    auto* feedback = new QToolButton(tlbMain_);
    feedback->setObjectName(QStringLiteral("btnFeedback"));
    feedback->setText(QStringLiteral("Обратная связь"));
    feedback->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(feedback);
    menu->addAction(online_->addFirmAction());
    menu->addSeparator();
    menu->addActions(online_->mailActions());
    feedback->setMenu(menu);
    tlbMain_->addWidget(feedback);
    tlbMain_->addAction(online_->updateAction());
    addOnlineMenu();
    tlbMain_->addActions(gps_->extensionActions());
    // The same GPS extension actions go both on the main tool bar and into the Tools menu.
    menu_->menu(TMainMenu::Menu::Tools)->addActions(gps_->extensionActions());
    online_->startBackgroundCheck();
}

void TfrmMain::applyLayout() {
    auto store = LayoutStore::load(g_.folders.settingsFile("layout.ini"), kLayoutPrefix);
    if (!store) {
        // With no readable file, the panels take their first-start places and the tool bars stay
        // where they are.
        docks_->restoreDefault(); // an unreadable file: the arrangement of a first start
        return;
    }
    docks_->restore(*store);
    // Tool bars go back into their docks line by line (from the window edge), each line in
    // the order of the bars' offsets along it.
    std::map<Qt::ToolBarArea, std::map<int, std::multimap<int, QToolBar*>>> lines;
    for (QWidget* w : bars()) {
        auto it = store->bars.find(w->objectName().toStdString());
        // A bar with no section in the file keeps its place and its visibility.
        if (it == store->bars.end()) continue;
        const BarPlacement& b = it->second;
        if (auto* bar = qobject_cast<QToolBar*>(w)) {
            // A floating bar (empty side) joins no line; only its visibility is applied. Example:
            // two Top bars in row 0 at offsets 300 and 10 form one line in the order 10, 300. Rows
            // 0 and 2 become the first and second lines, because the map sorts them and gaps
            // between them vanish. Bars with equal offsets both stay, in the order of bars().
            if (!b.dockedTo.empty())
                lines[toolBarSide(b.dockedTo)][b.dockRow].emplace(b.dockPos, bar);
        }
        w->setVisible(b.visible);
    }
    for (const auto& [area, rows] : lines) {
        ToolBarLineList list;
        for (const auto& [row, line] : rows) {
            list.emplace_back();
            for (const auto& [pos, bar] : line)
                list.back().push_back(bar);
        }
        setToolBarLines(*this, area, list);
    }
    // The tool bars may have moved, so the placement ticks are read again; menu_ may still be null
    // here.
    if (menu_) menu_->mainBarMoved();
}

Status TfrmMain::captureLayout() {
    LayoutStore store;
    // Without this, positions changed since the last layout pass would be written stale.
    layout()->activate(); // the bars' lines are read from where they stand
    for (QWidget* w : bars()) {
        BarPlacement b;
        // isVisibleTo gives the bar's own state, which holds even while the window itself is
        // hidden.
        b.visible = w->isVisibleTo(this);
        b.dockPos = w->x();
        if (auto* bar = qobject_cast<QToolBar*>(w)) {
            // A floating bar is written with an empty side, while lastDock keeps the side it
            // belongs to.
            b.dockedTo = bar->isFloating() ? "" : sideName(toolBarArea(bar));
            b.lastDock = sideName(toolBarArea(bar));
            // A line that cannot be found (negative) is written as 0.
            b.dockRow = std::max(0, toolBarLine(*this, bar));
            b.dockPos = toolBarPosition(*this, bar);
        }
        b.floatLeft = w->x();
        b.floatTop = w->y();
        store.bars[w->objectName().toStdString()] = b;
    }
    // The panels' sections go into the same store, so the whole file is written in one save.
    docks_->capture(store);
    return store.save(g_.folders.settingsFile("layout.ini"), kLayoutPrefix);
}

// Each step runs even if an earlier one fails, and their problems are collected. saved_ then keeps
// closeEvent from saving a second time.
QStringList TfrmMain::saveSettings() {
    QStringList problems;
    captureView();
    if (tray_) settings_.trayIcon = tray_->Enabled;
    settings_.theme = cp1251::fromQString(options_->themes().active());
    auto problem = writeEndSettings(g_.config, settings_, secrets_);
    if (!problem.empty()) problems << QString::fromStdString(problem);
    auto saved = g_.config.save(g_.folders.settingsFile("config.ini"));
    if (!saved) problems << QString::fromStdString(saved.error().message);
    if (auto laid = captureLayout(); !laid)
        problems << QString::fromStdString(laid.error().message);
    saved_ = true;
    return problems;
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // Settings are saved only if nothing saved them before. Their problems go to the log, and the
    // close goes ahead in every case.
    if (!saved_) {
        auto problems = saveSettings();
        for (const auto& p : problems)
            qWarning("kalvor: %s", qPrintable(p));
    }
    event->accept();
}

} // namespace kalvor
