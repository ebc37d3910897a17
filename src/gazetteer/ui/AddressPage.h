// SPDX-License-Identifier: MIT
#pragma once
// TAddressPage: the "Поиск по карте" page (SearchSheet) with its search pages (SearchPages):
// "Адрес" (street box and list, house box and list, "Показать улицу", "Показать дом") and
// "Район" (area box and list, "Показать"). Typing filters the lists; the buttons, Enter and
// double clicks show what is selected through the address locator. Further search pages
// (transport) can be added to SearchPages.
//
// The gazetteer and the locator must outlive the page; the lists are filled once by Fill().
#include "gazetteer/AddressLocator.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace kalvor::gazetteerui {

class TFilteredList;

class TAddressPage : public QWidget {
    Q_OBJECT
public:
    TAddressPage(const gazetteer::TGazetteer& gazetteer, gazetteer::TAddressLocator& locator,
                 QWidget* parent = nullptr);

    // Fills the street and area lists from the gazetteer (after it has loaded).
    void Fill();

    QTabWidget* SearchPages() const { return pages_; }
    QLineEdit* StreetBox() const;
    QLineEdit* HouseBox() const;
    QLineEdit* AreaBox() const;
    TFilteredList* Streets() const { return streets_; }
    TFilteredList* Houses() const { return houses_; }
    TFilteredList* Areas() const { return areas_; }
    QPushButton* ShowStreetButton() const { return showStreet_; }
    QPushButton* ShowHouseButton() const { return showHouse_; }
    QPushButton* ShowAreaButton() const { return showArea_; }

    // What the buttons do; nothing when the list has no selection.
    void ShowSelectedStreet();
    void ShowSelectedHouse();
    void ShowSelectedArea();

private:
    QWidget* addressTab();
    QWidget* areaTab();
    void loadHouses();

    const gazetteer::TGazetteer& gazetteer_;
    gazetteer::TAddressLocator& locator_;
    QTabWidget* pages_;
    TFilteredList* streets_ = nullptr;
    TFilteredList* houses_ = nullptr;
    TFilteredList* areas_ = nullptr;
    QPushButton* showStreet_ = nullptr;
    QPushButton* showHouse_ = nullptr;
    QPushButton* showArea_ = nullptr;
};

} // namespace kalvor::gazetteerui
