// SPDX-License-Identifier: MIT
#pragma once
// TTransportTab: the "Транспорт" search page of "Поиск по карте": the stop box and list with
// "Показать" and "Все остановки", the route box and list with "Показать" and "Все
// маршруты". The widgets only forward: the page's state is gazetteer::TTransportPage, and
// showing goes through the transport locator.
//
// Keys in a box: typing filters, Up and Down move in the list, Enter presses the box's
// "Показать" when it is enabled. A click on a list copies the entry into its box; a double
// click or Enter on a list shows the entry.
//
// The gazetteer and the locator must outlive the tab; Fill() once the gazetteer has loaded.
#include "gazetteer/TransportLocator.h"
#include "gazetteer/TransportPage.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace kalvor::gazetteerui {

class TTransportTab : public QWidget {
    Q_OBJECT
public:
    TTransportTab(const gazetteer::TGazetteer& gazetteer, gazetteer::TTransportLocator& locator,
                  QWidget* parent = nullptr);

    void Fill();
    // A stop chosen elsewhere (a click on the map): both full lists come back where they
    // were filtered, and the stop goes into the stop box unless it holds it already.
    void ShowStopOnPage(const std::string& stop);

    const gazetteer::TTransportPage& Page() const { return page_; }
    QLineEdit* StopBox() const { return stopBox_; }
    QLineEdit* RouteBox() const { return routeBox_; }
    QListWidget* Stops() const { return stops_; }
    QListWidget* Routes() const { return routes_; }
    QPushButton* ShowStopButton() const { return showStop_; }
    QPushButton* ShowRouteButton() const { return showRoute_; }
    QPushButton* AllStopsButton() const { return allStops_; }
    QPushButton* AllRoutesButton() const { return allRoutes_; }
    QLabel* StopLabel() const { return stopLabel_; }
    QLabel* RouteLabel() const { return routeLabel_; }

    void ShowSelectedStop();
    void ShowSelectedRoute();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sync();

    gazetteer::TTransportPage page_;
    gazetteer::TTransportLocator& locator_;
    QLabel* stopLabel_;
    QLineEdit* stopBox_;
    QListWidget* stops_;
    QPushButton* showStop_;
    QPushButton* allStops_;
    QLabel* routeLabel_;
    QLineEdit* routeBox_;
    QListWidget* routes_;
    QPushButton* showRoute_;
    QPushButton* allRoutes_;
};

} // namespace kalvor::gazetteerui
