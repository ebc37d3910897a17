// SPDX-License-Identifier: MIT
#pragma once
// TCrossroadsWindow: "Поиск перекрестков", a window that stays on top of the main window. The
// street box ("Улицы города:") filters the street list; choosing a street (typing, Up and
// Down, a click) lists its crossings, computed under the wait cursor. "Показать улицу" (or a
// double click or Enter on the street list) shows the street; "Показать перекресток" (or a
// double click or Enter on the crossing list) closes the window, centres the map on the
// crossing and shows its balloon.
//
// The gazetteer must outlive the window; the map's objects and the show operations come
// through the functions below, which may be left empty (nothing is computed or shown).
#include "gazetteer/Crossings.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QPushButton;

namespace kalvor::gazetteerui {

class TFilteredList;

class TCrossroadsWindow : public QWidget {
    Q_OBJECT
public:
    TCrossroadsWindow(const gazetteer::TGazetteer& gazetteer, QWidget* parent = nullptr);

    // The map's object list (null: no map); show a street; show a crossing of a street.
    std::function<const map::TOrxMapList*()> Objects;
    std::function<void(const std::string& street)> ShowStreet;
    std::function<void(const std::string& street, const gazetteer::TCrossing& crossing)>
        ShowCrossing;

    // Fills the street list, selects its first street and lists its crossings; the map's
    // street quads are gathered here once for the searches while the window is open.
    void Fill();
    TFilteredList* Streets() const { return streets_; }
    QListWidget* CrossingList() const { return crossingList_; }
    const std::vector<gazetteer::TCrossing>& Crossings() const { return crossings_; }
    QPushButton* ShowStreetButton() const { return showStreet_; }
    QPushButton* ShowCrossingButton() const { return showCrossing_; }

    void ShowSelectedStreet();
    void ShowSelectedCrossing();

private:
    void compute();

    const gazetteer::TGazetteer& gazetteer_;
    TFilteredList* streets_;
    QListWidget* crossingList_;
    QPushButton* showStreet_;
    QPushButton* showCrossing_;
    std::vector<gazetteer::TCrossing> crossings_;
    std::unique_ptr<gazetteer::TCrossingFilter> filter_; // the map's quads, built by Fill()
    std::string street_;                                 // the street whose crossings are listed
};

} // namespace kalvor::gazetteerui
