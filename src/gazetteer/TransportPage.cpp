// SPDX-License-Identifier: MIT
#include "gazetteer/TransportPage.h"

#include "gazetteer/ListFilter.h"
#include "platform/Cp1251.h"

#include <algorithm>

namespace kalvor::gazetteer {
namespace {

// Keeps the page's two lists linked. Typing or choosing in one list sets its row, then
// stopSelected or routeSelected empties the other box and refills the other list with the related
// entries. These are kept in routesOfStop or stopsOfRoute so later typing filters only them.
// AllRoutes and AllStops break that link and restore a full list. A row of -1 means no selection,
// and entry turns any out-of-range row into an empty string.
std::string cp(std::string_view utf8) {
    return cp1251::fromUtf8(utf8);
}

std::string entry(const StringList& list, int row) {
    return row >= 0 && row < static_cast<int>(list.size()) ? list[static_cast<std::size_t>(row)]
                                                           : std::string();
}

// The filter's choice, else the first entry of a list that is not empty.
int chosenRow(const TFilteredList& f) {
    if (f.selected >= 0) return f.selected;
    return f.entries.empty() ? -1 : 0;
}

int moved(int row, int step, int count) {
    // With no row selected any step gives the first entry; otherwise the result is clamped: 5
    // entries, row 4, step +1 gives 4.
    return row < 0 ? 0 : std::clamp(row + step, 0, count - 1);
}

} // namespace

void TTransportPage::Fill() {
    stopBox.clear();
    routeBox.clear();
    stops = gazetteer_.sortedStops();
    routes = gazetteer_.routeList();
    stopRow = routeRow = -1;
    routesFiltered = stopsFiltered = false;
    routesOfStop.clear();
    stopsOfRoute.clear();
    stopLabel = cp("Все остановки:");
    routeLabel = cp("Все маршруты:");
    showStopEnabled = showRouteEnabled = allStopsEnabled = allRoutesEnabled = false;
}

std::string TTransportPage::SelectedStop() const {
    return entry(stops, stopRow);
}

std::string TTransportPage::SelectedRoute() const {
    return entry(routes, routeRow);
}

// The route list follows the stop list's selection (or its emptiness).
void TTransportPage::stopSelected() {
    routesFiltered = true;
    allRoutesEnabled = true;
    // The other list loses its row and box text whenever this list's selection changes.
    routeRow = -1;
    routeBox.clear();
    // An empty filtered stop list also empties the route list and disables both show buttons.
    if (stopRow < 0) {
        routesOfStop.clear();
        routes.clear();
        routeLabel = cp("Маршруты отсутствуют");
        showStopEnabled = showRouteEnabled = false;
        return;
    }
    const std::string stop = SelectedStop();
    // An unknown stop leaves routesOfStop empty.
    gazetteer_.stations().routesOf(stop, routesOfStop);
    routes = routesOfStop;
    routeLabel = cp("Маршруты (ост. \"") + stop + "\"):";
    showStopEnabled = true;
    // Show route stays off because the route row was just cleared.
    showRouteEnabled = false;
}

void TTransportPage::routeSelected() {
    stopsFiltered = true;
    allStopsEnabled = true;
    stopRow = -1;
    stopBox.clear();
    if (routeRow < 0) {
        stopsOfRoute.clear();
        stops.clear();
        stopLabel = cp("Остановки отсутствуют");
        showStopEnabled = showRouteEnabled = false;
        return;
    }
    const std::string route = SelectedRoute();
    // stopsOf scans every stop record, one pass per selected route.
    gazetteer_.stations().stopsOf(route, stopsOfRoute);
    stops = stopsOfRoute;
    stopLabel = cp("Остановки (маршрут №") + route + "):";
    showRouteEnabled = true;
    showStopEnabled = false;
}

void TTransportPage::StopTyped(std::string_view text) {
    stopBox = std::string(text);
    const TFilteredList f =
        filterList(text, stopsFiltered ? stopsOfRoute : gazetteer_.sortedStops());
    stops = f.entries;
    // No match gives -1, which empties the route list in stopSelected.
    stopRow = chosenRow(f);
    stopSelected();
}

void TTransportPage::RouteTyped(std::string_view text) {
    routeBox = std::string(text);
    const TFilteredList f =
        filterList(text, routesFiltered ? routesOfStop : gazetteer_.routeList());
    routes = f.entries;
    routeRow = chosenRow(f);
    routeSelected();
}

void TTransportPage::StopChosen(int row) {
    if (stops.empty()) return;
    // Out-of-range rows are clamped: -3 becomes 0, 99 becomes the last row.
    stopRow = std::clamp(row, 0, static_cast<int>(stops.size()) - 1);
    stopBox = SelectedStop();
    stopSelected();
}

void TTransportPage::RouteChosen(int row) {
    if (routes.empty()) return;
    routeRow = std::clamp(row, 0, static_cast<int>(routes.size()) - 1);
    routeBox = SelectedRoute();
    routeSelected();
}

void TTransportPage::StopMoved(int step) {
    if (!stops.empty()) StopChosen(moved(stopRow, step, static_cast<int>(stops.size())));
}

void TTransportPage::RouteMoved(int step) {
    if (!routes.empty()) RouteChosen(moved(routeRow, step, static_cast<int>(routes.size())));
}

void TTransportPage::AllRoutes() {
    routeLabel = cp("Все маршруты:");
    routes = gazetteer_.routeList();
    routeRow = -1;
    routesFiltered = false;
    allRoutesEnabled = false;
    // routeRow was just cleared, so Show route is always off here; Show stop stays on only while a
    // stop is selected.
    showStopEnabled = stopRow >= 0;
    showRouteEnabled = routeRow >= 0;
    routeBox.clear();
}

void TTransportPage::AllStops() {
    stopLabel = cp("Все остановки:");
    stops = gazetteer_.sortedStops();
    stopRow = -1;
    stopsFiltered = false;
    allStopsEnabled = false;
    // stopRow was just cleared, so Show stop is always off here; Show route follows the route row.
    showStopEnabled = stopRow >= 0;
    showRouteEnabled = routeRow >= 0;
    stopBox.clear();
}

} // namespace kalvor::gazetteer
