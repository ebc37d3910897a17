// SPDX-License-Identifier: MIT
#pragma once
// TfrmMain: the program's main window. It owns its tool bars and panels, the map tab and the
// directory (rubricator, information pages with the criteria panel and the firm list, the
// status bar's count and rubric labels, back and forward); closing it writes config.ini and
// layout.ini.
#include "app/Globals.h"
#include "app/MainSettings.h"
#include "citymap/CityMapSetup.h"
#include "directory/ui/DirectoryDesk.h"
#include "gazetteer/Gazetteer.h"
#include "gazetteer/Selection.h"
#include "unisearch/ui/UniSearchTarget.h"

#include <QMainWindow>

class QAction;
class QDockWidget;
class QLabel;
class QMenu;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace kalvor {

class SecretBox;
class TAboutCommand;
class TDockLayout;
class TMainMenu;
class TMapClicks;
class TMapTools;
class TWindowTray;
class TOptionsCommands;
class TMapPictureCommands;
namespace directory {
class TDataBase;
}
namespace citymapui {
class TtrCityMap;
}
namespace unisearchui {
class TUniSearchBox;
}
namespace onlineui {
class TOnlineCommands;
class THelpPages;
} // namespace onlineui
namespace marksui {
class TMarksPage;
}
namespace bannersui {
class TBannerPlaces;
}
namespace gazetteerui {
class TAddressSearch;
}
namespace gpsui {
class TGpsCommands;
}

class TfrmMain : public QMainWindow,
                 private directoryui::CardLinkTarget,
                 private unisearchui::UniSearchTarget {
    Q_OBJECT
public:
    TfrmMain(Globals& globals, const SecretBox& secrets, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // Puts the directory into the window (after loadSettings): the rubricator in its saved
    // form, the rubric and street lists, then the start list; after loadMap, rubric searches
    // mark their buildings on the map. `db` must outlive the window. Problems are shown in
    // the status bar.
    void attachDirectory(directory::TDataBase& db);
    directoryui::TDirectoryDesk* desk() const { return desk_; }
    // The universal search box of the main tool bar (created by attachDirectory).
    unisearchui::TUniSearchBox* uniSearch() const { return uniSearch_; }

    // Loads the gazetteer side files and the edition's map into the map tab and ties them
    // together; returns the problems met ("; " between them, empty when all loaded).
    QString loadMap();
    const gazetteer::TGazetteer& gazetteer() const { return gazetteer_; }
    citymapui::TtrCityMap* map() const { return map_; }
    TMapTools* mapTools() const { return mapTools_; }
    // Save, copy, mail and print a picture of the map.
    TMapPictureCommands* mapPicture() const { return mapPicture_; }

    QTabWidget* infoPages() const { return infoPages_; }
    QTabWidget* mainPages() const { return mainPages_; }
    // Help and article tabs, and the help command (MainWindowHelp.cpp).
    onlineui::THelpPages* helpPages() const { return helpPages_; }
    // The "Мой блокнот" page with the marks.
    marksui::TMarksPage* marks() const { return marks_; }
    // The address search: "Поиск по карте", "Улицы города", the balloon, the selection display.
    gazetteerui::TAddressSearch* addressSearch() const { return address_; }
    QAction* backAction() const { return actBack_; }
    QAction* forwardAction() const { return actForward_; }
    QLabel* countLabel() const { return count_; }
    QLabel* statusLabel() const { return status_; }

    // Reads config.ini and layout.ini and applies them (called once while loading).
    void loadSettings();
    // Writes config.ini and layout.ini; returns the texts of what could not be written.
    QStringList saveSettings();

    // A splash banner's organisation as the only entry of the list ("Маркер/баннер фирмы").
    void showBannerOrganisation(std::int64_t contactId) { showOrganisation(contactId); }

    onlineui::TOnlineCommands* online() const { return online_; }
    // The banner places and the map logos (MainWindowBanners.cpp; null before
    // attachDirectory).
    bannersui::TBannerPlaces* banners() const { return banners_; }
    // The main menu bar, clicks on the map, the tray (MainWindowMap.cpp).
    TMainMenu* mainMenu() const { return menu_; }
    TMapClicks* mapClicks() const { return mapClicks_; }
    TWindowTray* tray() const { return tray_; }
    // "О программе" in "Справка".
    TAboutCommand* about() const { return about_; }
    // The options dialog, the themes and the view commands (MainWindowMap.cpp).
    TOptionsCommands* options() const { return options_; }
    const gazetteer::TSelection& selection() const;
    gpsui::TGpsCommands* gps() const { return gps_; }
    const MainSettings& settings() const { return settings_; }
    MainSettings& settings() { return settings_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyLayout();
    Status captureLayout(); // writes layout.ini
    QList<QWidget*> bars() const;
    void buildCommands();
    void updateHistoryButtons();
    void showStatus(const QString& text);
    void placeInfoPanel(Qt::DockWidgetArea area);
    void addOnlineCommands();
    void wireHelpPages();
    void attachBanners(directory::TDataBase& db);
    void buildMainMenu();
    void addOnlineMenu();
    void wireMapClicks();
    void restoreSavedView();
    void addViewOptionCommands(QMenu* map);
    // The map options the settings keep (3D, smoothing, numbers, zoom steps, scale range).
    citymap::TMapSettings mapSettings() const;
    void captureView();
    void createTray();
    void addAddressSearch();
    void addDockLayout();

    // Card links that leave the directory.
    void showAddress(const std::string& street, const std::string& house) override;
    void showNearestStop(const std::string& street, const std::string& house) override;
    void openArticle(const std::string& link, bool activate, bool announce) override;
    void openUrl(const QUrl& url) override;

    // The universal search box and where its hits go.
    void attachUniSearch();
    void showOrganisation(std::int64_t contactId) override;
    void showRubric(const std::string& rubric) override;
    void showStreet(const std::string& street) override;
    void showHouse(const std::string& street, const std::string& house) override;
    void showStop(const std::string& stop) override;

    Globals& g_;
    const SecretBox& secrets_;
    MainSettings settings_;
    QToolBar* tlbMain_ = nullptr;
    QToolBar* tlbMap_ = nullptr;
    QToolBar* tlbSpecialMap_ = nullptr;
    QToolBar* tlbGPS_ = nullptr;
    QDockWidget* dockRubrics_ = nullptr;
    QDockWidget* dockInfo_ = nullptr;
    TDockLayout* docks_ = nullptr; // the panels' arrangement in layout.ini
    QLabel* status_ = nullptr;
    QLabel* count_ = nullptr;
    QLabel* rubric_ = nullptr;
    QTabWidget* mainPages_ = nullptr;
    QTabWidget* infoPages_ = nullptr;
    citymapui::TtrCityMap* map_ = nullptr;
    TMapTools* mapTools_ = nullptr; // tool buttons, mini-map, measuring status
    TMapPictureCommands* mapPicture_ = nullptr;
    gazetteer::TGazetteer gazetteer_; // side files, completed by the pass over the loaded map
    directoryui::TDirectoryDesk* desk_ = nullptr;
    unisearchui::TUniSearchBox* uniSearch_ = nullptr;
    onlineui::THelpPages* helpPages_ = nullptr;
    marksui::TMarksPage* marks_ = nullptr;
    gazetteerui::TAddressSearch* address_ = nullptr;
    QAction* actBack_ = nullptr;
    QAction* actForward_ = nullptr;
    QMenu* addFavourites_ = nullptr;
    QMenu* removeFavourites_ = nullptr;
    onlineui::TOnlineCommands* online_ = nullptr;
    bannersui::TBannerPlaces* banners_ = nullptr;
    TMainMenu* menu_ = nullptr;
    TMapClicks* mapClicks_ = nullptr;
    TWindowTray* tray_ = nullptr;
    TAboutCommand* about_ = nullptr;
    TOptionsCommands* options_ = nullptr;
    QAction* actMarkers_ = nullptr; // "Подсветка рубрики"
    QAction* actLogos_ = nullptr;   // "Логотипы на карте"
    bool viewRestored_ = false;
    gpsui::TGpsCommands* gps_ = nullptr; // the GPS status bar and the module
    bool saved_ = false;
};

} // namespace kalvor
