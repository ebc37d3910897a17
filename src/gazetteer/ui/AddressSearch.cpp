// SPDX-License-Identifier: MIT
#include "gazetteer/ui/AddressSearch.h"

#include "app/EditionInfo.h"
#include "citymap/LocateMapAdapter.h"
#include "citymap/ui/CityMap.h"
#include "directory/ui/CriteriaBar.h"
#include "directory/ui/DirectoryDesk.h"
#include "gazetteer/ui/AddressPage.h"
#include "gazetteer/ui/CityStreets.h"
#include "gazetteer/ui/CrossroadsWindow.h"
#include "gazetteer/ui/MapHint.h"
#include "gazetteer/ui/SelectionBar.h"
#include "gazetteer/ui/TransportTab.h"
#include "platform/Cp1251.h"
#include "platform/Cp1251Qt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLineEdit>
#include <QTabWidget>

namespace kalvor::gazetteerui {

// Before a map is loaded nothing is found and nothing moves.
class TAddressSearch::TNoMap final : public gazetteer::TLocateMap {
public:
    // Lookups answer -1 for an index and null for an object, so callers that test the result see
    // nothing found; every show, blink and light call does nothing.
    int findHouse(std::string_view, std::string_view) override { return -1; }
    const map::TORXMapObjectMem* object(int) const override { return nullptr; }
    map::TAdres objectAddress(int) const override { return {}; }
    void selectObject(int) override {}
    void blink(std::span<const int>) override {}
    void stopBlinking() override {}
    void showObjects(std::span<const int>) override {}
    void showObjectsKeepScale(std::span<const int>) override {}
    void clearHouseLights() override {}
    void addHouseLight(std::string_view, std::string_view, int) override {}
    void showBalloon(const gazetteer::TBalloon&, int) override {}
    void showBalloonAt(const gazetteer::TBalloon&, float, float) override {}
    void hideBalloon() override {}
    int objectCount() const override { return 0; }
    int findById(std::uint32_t) const override { return -1; }
    void setObjectStyles(std::span<const TObjectStyle>) override {}
    void redraw() override {}
    void showPoint(float, float) override {}
};

namespace {

// Converts the edition's UTF-8 texts to CP1251 for the locator's balloons: the building prefix,
// each advertiser's code and name as a pair, and the reserved house texts.
gazetteer::TBalloonContext balloonContext(const EditionInfo& edition) {
    gazetteer::TBalloonContext c;
    c.buildingPrefix = cp1251::fromUtf8(edition.buildingPrefix);
    for (const auto& a : edition.advertisers)
        c.advertisers.push_back({cp1251::fromUtf8(a.code), cp1251::fromUtf8(a.name)});
    // Empty reserved texts are skipped, so reservedHouses holds only non-empty entries.
    for (auto house : edition.reservedHouseTexts)
        if (!house.empty()) c.reservedHouses.push_back(cp1251::fromUtf8(house));
    return c;
}

} // namespace

// Members are built in declaration order. noMap_ comes before locator_ and transport_, so both can
// bind to *noMap_. locator_ comes before transport_, so its Selection() exists. page_ comes before
// transportTab_, which is its child. The street list is passed by reference, so the gazetteer must
// outlive the streets panel.
TAddressSearch::TAddressSearch(gazetteer::TGazetteer& gazetteer, const EditionInfo& edition,
                               QWidget* window)
    : QObject(window), gazetteer_(gazetteer), noMap_(std::make_unique<TNoMap>()),
      locator_(gazetteer, *noMap_), transport_(gazetteer, *noMap_, locator_.Selection()),
      transportOn_(edition.transportSwitch != 0),
      page_(new TAddressPage(gazetteer, locator_, window)),
      transportTab_(new TTransportTab(gazetteer, transport_, page_)),
      crossroads_(new TCrossroadsWindow(gazetteer, window)),
      streets_(new TCityStreets(gazetteer.streetList(), window)), bar_(new TSelectionBar(window)) {
    // The areas pointer is set here because balloonContext() only reads the edition; it points
    // into the gazetteer.
    locator_.BalloonContext = balloonContext(edition);
    locator_.BalloonContext.areas = &gazetteer.areaList();
    locator_.Events.SelectionChanged = [this] { RefreshSelection(); };
    locator_.Events.ShowMapTab = [this] {
        if (ShowMapTab) ShowMapTab();
    };
    locator_.Events.Message = [this](const std::string& text) {
        if (ShowMessage) ShowMessage(QString::fromStdString(text));
    };
    // Every show operation first takes a shown route off the map.
    locator_.Events.RemoveRouteHighlight = [this] { transport_.RemoveRouteHighlight(); };
    // These are copies of the std::function objects. They must be made after the locator's
    // handlers are assigned; copying earlier would give the transport locator empty handlers.
    transport_.Events.SelectionChanged = locator_.Events.SelectionChanged;
    transport_.Events.ShowMapTab = locator_.Events.ShowMapTab;
    transport_.Events.Message = locator_.Events.Message;
    // The "Транспорт" page is always added but stays disabled when the edition's transportSwitch
    // is 0.
    const int tab = page_->SearchPages()->addTab(transportTab_, QStringLiteral("Транспорт"));
    page_->SearchPages()->setTabEnabled(tab, transportOn_);
    crossroads_->ShowStreet = [this](const std::string& street) { locator_.ShowStreet(street); };
    crossroads_->ShowCrossing = [this](const std::string& street, const gazetteer::TCrossing& c) {
        // As with the locator's show operations, a shown route is taken off the map before the
        // crossing is shown.
        transport_.RemoveRouteHighlight();
        // The cast gives both branches of the conditional the common type TLocateMap. Without an
        // attached map the crossing goes to noMap_ and nothing happens.
        gazetteer::showCrossing(adapter_ ? static_cast<gazetteer::TLocateMap&>(*adapter_) : *noMap_,
                                street, c);
        if (ShowMapTab) ShowMapTab();
    };
    // map_ is a QPointer, so this returns null once the map is destroyed; the crossroads window
    // then computes no crossings.
    crossroads_->Objects = [this]() -> const map::TOrxMapList* {
        return map_ ? &map_->Core().MapView().Map().Objects : nullptr;
    };
    connect(streets_, &TCityStreets::crossroadsAsked, this, &TAddressSearch::OpenCrossroads);
    connect(bar_, &TSelectionBar::valueClicked, this, [this](gazetteer::SelectionKind kind) {
        const auto& s = locator_.Selection();
        // A stop shows the stop; a building or a street shows its street.
        if (kind == gazetteer::SelectionKind::Stop)
            transport_.ShowStop(std::string(s.stop));
        else if (kind == gazetteer::SelectionKind::Building ||
                 kind == gazetteer::SelectionKind::Street)
            locator_.ShowStreet(std::string(s.street));
    });
    // The selection is copied, not referenced, so the street and house passed on stay fixed even
    // if ShowHouse changes the selection. The flags are false, false here, while the public
    // ShowHouse passes true, true.
    connect(bar_, &TSelectionBar::infoClicked, this, [this] {
        const auto s = locator_.Selection();
        locator_.ShowHouse(s.street, s.house, false, false);
    });
    connect(streets_, &TCityStreets::streetClicked, this, &TAddressSearch::searchStreet);
}

TAddressSearch::~TAddressSearch() {
    // noMap_ is declared first and so is destroyed after both locators; neither is left pointing
    // at the adapter.
    locator_.SetMap(*noMap_);
    transport_.SetMap(*noMap_);
}

TMapHint* TAddressSearch::Hint() const {
    return hint_;
}

QDockWidget* TAddressSearch::StreetsDock() const {
    return streets_->Dock();
}

void TAddressSearch::AttachMap(citymapui::TtrCityMap* map) {
    // The page, the transport tab and the streets panel (all streets, empty filter) are filled
    // even when no map is given.
    page_->Fill();
    transportTab_->Fill();
    streets_->Fill({});
    if (!map) return;
    map_ = map;
    adapter_ = std::make_unique<citymap::TLocateMapAdapter>(map->Core());
    // The hint is a child of the map and dies with it; hint_ is a QPointer, which is why the
    // balloon handlers test it first.
    hint_ = new TMapHint(map);
    adapter_->OnShowBalloon = [this](const gazetteer::TBalloon& b, int x, int y) {
        if (hint_) hint_->ShowAt(b, x, y);
    };
    adapter_->OnHideBalloon = [this] { HideBalloon(); };
    locator_.SetMap(*adapter_);
    transport_.SetMap(*adapter_);
    // When the map draws, it asks the transport locator which object ids belong to the highlighted
    // route.
    map->Look().InShownRoute = [this](std::uint32_t id) { return transport_.Highlighted(id); };
    // Destroying the map detaches it, so the locators never keep using an adapter over a dead map.
    connect(map, &QObject::destroyed, this, &TAddressSearch::detachMap);
}

// The map is going away: nothing is shown on it any more.
void TAddressSearch::detachMap() {
    locator_.SetMap(*noMap_);
    transport_.SetMap(*noMap_);
    // The adapter is reset only after both locators have moved to noMap_, so neither holds a
    // dangling reference.
    adapter_.reset();
}

void TAddressSearch::AttachDirectory(directoryui::TDirectoryDesk* desk) {
    // desk_ is stored even when it is null; searchStreet then does nothing.
    desk_ = desk;
    if (!desk) return;
    using Box = directory::TCriteriaPanel::Box;
    directoryui::TCriteriaBar* criteria = desk->criteriaBar();
    QComboBox* box = criteria->combo(Box::Street);
    streets_->AttachBox(box);
    // The criteria's street and house lists are the gazetteer's: streets as the streets panel
    // lists them, a street's houses in the house file's order.
    directoryui::PlaceLists places;
    // These lambdas query the gazetteer on each call, so the criteria lists follow its current
    // contents.
    places.streets = [this] { return gazetteer_.streetList(); };
    places.housesOf = [this](const std::string& street) {
        gazetteer::StringList houses;
        gazetteer_.houses().housesOf(street, houses);
        return houses;
    };
    desk->setPlaceLists(std::move(places));
    // The criteria's drop-down key toggles the list. An open list is closed and true is returned.
    // Otherwise the result of OpenDropDown() is returned, which is false when no box is attached.
    criteria->streetDropDown = [this](QComboBox*) {
        if (streets_->DropDownOpen()) {
            streets_->CloseDropDown();
            return true;
        }
        return streets_->OpenDropDown();
    };
    // A street taken from the drop-down is shown on the map, chosen in the criteria street combo,
    // and its edit text is selected so typing replaces it.
    connect(streets_, &TCityStreets::streetTaken, this, [this, criteria](const QByteArray& s) {
        const std::string street = s.toStdString();
        locator_.ShowStreet(street);
        criteria->chooseItem(Box::Street, cp1251::toQString(street));
        criteria->edit(Box::Street)->selectAll();
    });
}

// A street clicked in the panel: the criteria are emptied and the organisations on the
// street are listed.
void TAddressSearch::searchStreet(const QByteArray& street) {
    // With no desk, or once the desk has been destroyed (desk_ is a QPointer), a panel click does
    // nothing.
    if (!desk_) return;
    desk_->panel().resetCriteria();
    desk_->criteriaBar()->showPanelTexts();
    desk_->search().searchByAddress(street.toStdString(), {}, directory::MatchMode::Exact);
}

void TAddressSearch::ShowStreet(const std::string& street) {
    locator_.ShowStreet(street);
}

void TAddressSearch::ShowHouse(const std::string& street, const std::string& house) {
    // Card links and the universal search pass true, true; the bar's info click passes false,
    // false.
    locator_.ShowHouse(street, house, true, true);
}

void TAddressSearch::ShowBalloon(const gazetteer::TBalloon& balloon, int objectIndex) {
    // Without an adapter, that is before a map is attached or after it is gone, the balloon is
    // ignored.
    if (adapter_) adapter_->showBalloon(balloon, objectIndex);
}

void TAddressSearch::HideBalloon() {
    if (hint_) hint_->hide();
}

void TAddressSearch::RefreshSelection() {
    bar_->Show(locator_.Selection());
}

void TAddressSearch::ShowStop(const std::string& stop) {
    transport_.ShowStop(stop);
}

void TAddressSearch::ShowNearestStop(const std::string& street, const std::string& house) {
    transport_.ShowNearestStop(street, house, true);
}

void TAddressSearch::ShowTransportPage(const std::string& stop) {
    // QTabWidget keeps its pages inside an inner stacked widget, so page_'s direct parent is not
    // the tab widget. The loop walks up the parents until it finds one whose indexOf(page_)
    // confirms that it holds the page.
    if (!transportOn_) return;
    // "Поиск по карте" comes forward wherever the window put it, then its "Транспорт" page.
    for (QWidget* w = page_->parentWidget(); w; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w); tabs && tabs->indexOf(page_) >= 0) {
            tabs->setCurrentWidget(page_);
            break;
        }
    page_->SearchPages()->setCurrentWidget(transportTab_);
    transportTab_->ShowStopOnPage(stop);
}

void TAddressSearch::OpenCrossroads() {
    // Each opening calls Fill() again, which rebuilds the crossing filter from the current map
    // objects and re-selects the first street.
    crossroads_->Fill();
    crossroads_->show();
    crossroads_->raise();
}

} // namespace kalvor::gazetteerui
