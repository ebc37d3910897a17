// SPDX-License-Identifier: MIT
// The main window's banner places and map logos (banners/ui/BannerPlaces.h).
#include "MainWindow.h"

#include "banners/BannerFile.h"
#include "banners/ui/BannerPlaces.h"
#include "citymap/ui/CityMap.h"
#include "platform/FileLookup.h"

#include <QTabWidget>

namespace kalvor {

// Gathers everything the banner places call back into (the window, both tool bars, the info pages,
// organisation and status hooks) and hands it over with the database. The banners load at once,
// while logos go onto the map core and so need loadMap to have run first.
void TfrmMain::attachBanners(directory::TDataBase& db) {
    bannersui::TBannerHost host;
    host.window = this;
    host.mainBar = tlbMain_;
    host.mapBar = tlbSpecialMap_;
    host.infoPages = infoPages_;
    host.showOrganisation = [this](std::int64_t contactId) { showOrganisation(contactId); };
    host.showStatus = [this](const QString& text) { showStatus(text); };
    banners_ = new bannersui::TBannerPlaces(std::move(host), db);
    banners_->loadBanners();
    // Without a map no logos are loaded; the two files are looked up in the data set folder
    // ignoring case.
    if (map_)
        banners_->loadLogos(map_->Core(), resolveNoCase(g_.folders.dataSet, "Banners.kimg"),
                            resolveNoCase(g_.folders.dataSet, "Banners.kban"),
                            banners::editionLogoOrder(*g_.edition));
    // start() is called here only when the window is already active.
    if (isActiveWindow()) banners_->start();
}

} // namespace kalvor
