// SPDX-License-Identifier: MIT
#pragma once
// TTransportPage: the state of the transport page of "Поиск по карте" without a window: the
// stop box and list, the route box and list, their labels and which buttons are enabled.
// Typing in one box filters its list (the list-filter rule) and fills the other list with
// what the chosen entry relates to: a stop's routes (StationsSt.kdb) or a route's stops, in
// stop-list file order. "Все маршруты" and "Все остановки" bring back the full lists (routes
// in file order, stops sorted).
//
// The gazetteer must outlive the page; Fill() after it has loaded. Texts CP1251.
#include "gazetteer/Gazetteer.h"
#include "gazetteer/TextListStorage.h"

#include <string>
#include <string_view>

namespace kalvor::gazetteer {

class TTransportPage {
public:
    explicit TTransportPage(const TGazetteer& gazetteer) : gazetteer_(gazetteer) {}

    // Both lists full, nothing selected, the labels "Все остановки:" and "Все маршруты:",
    // every button disabled.
    void Fill();

    // The box was edited: its list is filtered and the other list follows its selection; the
    // other box is emptied.
    void StopTyped(std::string_view text);
    void RouteTyped(std::string_view text);
    // An entry chosen by a click or by Up/Down: selected, copied into the box, and the other
    // list follows as when typing. A row outside the list is clamped (nothing for an empty
    // list).
    void StopChosen(int row);
    void RouteChosen(int row);
    // Up (-1) and Down (+1) in a box: the next entry, or the first when none is selected.
    void StopMoved(int step);
    void RouteMoved(int step);
    // "Все маршруты", "Все остановки".
    void AllRoutes();
    void AllStops();

    // The selected entries (empty when none).
    std::string SelectedStop() const;
    std::string SelectedRoute() const;

    // --- State (read by the widget and the tests) ---
    std::string stopBox, routeBox;
    StringList stops, routes; // the lists as shown
    int stopRow = -1, routeRow = -1;
    bool routesFiltered = false; // the route list's full content is routesOfStop
    bool stopsFiltered = false;  // the stop list's full content is stopsOfRoute
    StringList routesOfStop, stopsOfRoute;
    std::string stopLabel, routeLabel;
    bool showStopEnabled = false, showRouteEnabled = false;
    bool allStopsEnabled = false, allRoutesEnabled = false;

private:
    void stopSelected();
    void routeSelected();

    const TGazetteer& gazetteer_;
};

} // namespace kalvor::gazetteer
