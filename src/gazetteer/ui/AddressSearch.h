// SPDX-License-Identifier: MIT
#pragma once
// TAddressSearch: the address and transport searches in the main window. It owns the address
// and transport locators and the city map's side of them, and creates the widgets the window
// places: the "Поиск по карте" page (with its "Транспорт" page, enabled by the edition's
// transport switch), the "Улицы города" panel (also the criteria street box's drop-down, whose
// "Поиск перекрестков..." opens the crossroads window), the status bar's selection display
// and the map balloon. The window creates it, puts the widgets where they belong, and hands
// it the map and the directory once they exist.
//
// The gazetteer must outlive it; the map and the desk are followed by QPointer.
#include "gazetteer/AddressLocator.h"
#include "gazetteer/TransportLocator.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QDockWidget;

namespace kalvor {
struct EditionInfo;
namespace citymap {
class TLocateMapAdapter;
}
namespace citymapui {
class TtrCityMap;
}
namespace directoryui {
class TDirectoryDesk;
}
} // namespace kalvor

namespace kalvor::gazetteerui {

class TAddressPage;
class TCityStreets;
class TCrossroadsWindow;
class TTransportTab;
class TMapHint;
class TSelectionBar;

class TAddressSearch : public QObject {
    Q_OBJECT
public:
    // The widgets are created as children of `window`.
    TAddressSearch(gazetteer::TGazetteer& gazetteer, const EditionInfo& edition, QWidget* window);
    ~TAddressSearch() override;

    TAddressPage* Page() const { return page_; }
    TCityStreets* Streets() const { return streets_; }
    QDockWidget* StreetsDock() const;
    TSelectionBar* SelectionBar() const { return bar_; }
    TMapHint* Hint() const; // null until a map is attached
    gazetteer::TAddressLocator& Locator() { return locator_; }
    gazetteer::TTransportLocator& Transport() { return transport_; }
    TTransportTab* TransportTab() const { return transportTab_; }
    TCrossroadsWindow* Crossroads() const { return crossroads_; }

    // The loaded map: the locator shows on it, the balloon floats over it, and the page's
    // lists are filled from the gazetteer.
    void AttachMap(citymapui::TtrCityMap* map);
    // The directory: panel clicks search organisations on the street; the criteria street
    // box gets the city-streets drop-down.
    void AttachDirectory(directoryui::TDirectoryDesk* desk);

    // From card links and the universal search: the street blinks; the house blinks with its
    // balloon and gets a light.
    void ShowStreet(const std::string& street);
    void ShowHouse(const std::string& street, const std::string& house);
    // The balloon with its pointer at the object (a map click's building, street or area);
    // hides the balloon, if any.
    void ShowBalloon(const gazetteer::TBalloon& balloon, int objectIndex);
    void HideBalloon();
    // Shows the locator's selection in the selection display (after a map click changed it).
    void RefreshSelection();

    // From the universal search: the stop blinks and is centred. From a card link: the stop
    // nearest to the address, with its balloon.
    void ShowStop(const std::string& stop);
    void ShowNearestStop(const std::string& street, const std::string& house);
    // A stop clicked on the map: with the transport switch on, the "Транспорт" page comes
    // forward with the stop in its box.
    void ShowTransportPage(const std::string& stop);
    // "Поиск перекрестков": filled, shown and raised.
    void OpenCrossroads();

    // The window's map tab is to be shown; the window's message box (UTF-8).
    std::function<void()> ShowMapTab;
    std::function<void(const QString& text)> ShowMessage;

private:
    void detachMap();
    void searchStreet(const QByteArray& street);

    gazetteer::TGazetteer& gazetteer_;
    class TNoMap;
    std::unique_ptr<gazetteer::TLocateMap> noMap_;
    std::unique_ptr<citymap::TLocateMapAdapter> adapter_;
    gazetteer::TAddressLocator locator_;
    gazetteer::TTransportLocator transport_;
    bool transportOn_;
    TAddressPage* page_;
    TTransportTab* transportTab_;
    TCrossroadsWindow* crossroads_;
    TCityStreets* streets_;
    TSelectionBar* bar_;
    QPointer<TMapHint> hint_;
    QPointer<citymapui::TtrCityMap> map_;
    QPointer<directoryui::TDirectoryDesk> desk_;
};

} // namespace kalvor::gazetteerui
