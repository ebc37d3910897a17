// SPDX-License-Identifier: MIT
#include "gazetteer/ui/AddressPage.h"

#include "gazetteer/ui/FilteredList.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kalvor::gazetteerui {
namespace {

// Builds the search sheet: an address tab with street and house lists and an area tab. Each list
// is a TFilteredList pairing a box with a list widget. Selecting a street reloads the house list
// from the gazetteer. Enter, list activation or a button sends the selection to the address
// locator. Widgets get a tab as Qt parent, and the lists stay empty until Fill copies in the
// street and sorted area lists.
QLineEdit* box(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    // Qt object names let QObject::findChild locate the widget by name.
    e->setObjectName(QString::fromLatin1(name));
    e->setClearButtonEnabled(true);
    return e;
}

QListWidget* list(QWidget* parent, const char* name) {
    auto* l = new QListWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

TAddressPage::TAddressPage(const gazetteer::TGazetteer& gazetteer,
                           gazetteer::TAddressLocator& locator, QWidget* parent)
    : QWidget(parent), gazetteer_(gazetteer), locator_(locator), pages_(new QTabWidget(this)) {
    setObjectName(QStringLiteral("SearchSheet"));
    pages_->setObjectName(QStringLiteral("SearchPages"));
    pages_->addTab(addressTab(), QStringLiteral("Адрес"));
    pages_->addTab(areaTab(), QStringLiteral("Район"));
    auto* column = new QVBoxLayout(this);
    // Zero margins let the tab widget fill the whole page.
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(pages_);
}

QWidget* TAddressPage::addressTab() {
    auto* tab = new QWidget(pages_);
    auto* street = box(tab, "edStreet");
    auto* streetList = list(tab, "lbStreets");
    auto* house = box(tab, "edHouse");
    auto* houseList = list(tab, "lbHouses");
    // streets_ and houses_ exist only after addressTab runs, so Fill and the box accessors depend
    // on the constructor having called it.
    streets_ = new TFilteredList(street, streetList, this);
    houses_ = new TFilteredList(house, houseList, this);
    showStreet_ = button(tab, "btnShowStreet", QStringLiteral("Показать улицу"));
    showHouse_ = button(tab, "btnShowHouse", QStringLiteral("Показать дом"));
    auto* column = new QVBoxLayout(tab);
    column->addWidget(new QLabel(QStringLiteral("Улица:"), tab));
    column->addWidget(street);
    // Stretch factors give the street list three parts of spare height to the house list's two.
    column->addWidget(streetList, 3);
    column->addWidget(showStreet_);
    column->addWidget(new QLabel(QStringLiteral("Дом:"), tab));
    column->addWidget(house);
    column->addWidget(houseList, 2);
    column->addWidget(showHouse_);

    connect(streets_, &TFilteredList::filtered, this, [this] {
        // A filter that leaves no street empties the house list and box, since no street is left
        // to supply houses.
        if (streets_->Count() == 0) {
            houses_->SetContent({});
            houses_->SetBoxText({});
            return;
        }
        // Otherwise the first street is selected when the filter left none, and its houses are
        // loaded.
        if (!streets_->HasSelection()) streets_->Select(0);
        loadHouses();
    });
    // Moving through the street list reloads the houses for each street passed.
    connect(streets_, &TFilteredList::moved, this, &TAddressPage::loadHouses);
    // Enter in the street box moves focus on to the house box.
    connect(streets_, &TFilteredList::boxEntered, house, [house] { house->setFocus(); });
    connect(streets_, &TFilteredList::listActivated, this, &TAddressPage::ShowSelectedStreet);
    connect(houses_, &TFilteredList::filtered, this, [this] {
        if (!houses_->HasSelection()) houses_->Select(0);
    });
    // Enter in an empty house box shows the street; with text, the selected house.
    connect(houses_, &TFilteredList::boxEntered, this, [this] {
        if (houses_->Box()->text().isEmpty())
            ShowSelectedStreet();
        else
            ShowSelectedHouse();
    });
    connect(houses_, &TFilteredList::listActivated, this, &TAddressPage::ShowSelectedHouse);
    // A street chosen in its list with the mouse gets its houses too.
    connect(streetList, &QListWidget::itemClicked, this, &TAddressPage::loadHouses);
    connect(showStreet_, &QPushButton::clicked, this, &TAddressPage::ShowSelectedStreet);
    connect(showHouse_, &QPushButton::clicked, this, &TAddressPage::ShowSelectedHouse);
    return tab;
}

QWidget* TAddressPage::areaTab() {
    auto* tab = new QWidget(pages_);
    auto* area = box(tab, "edArea");
    auto* areaList = list(tab, "lbAreas");
    areas_ = new TFilteredList(area, areaList, this);
    showArea_ = button(tab, "btnShowArea", QStringLiteral("Показать"));
    auto* column = new QVBoxLayout(tab);
    column->addWidget(new QLabel(QStringLiteral("Район:"), tab));
    column->addWidget(area);
    // The area list takes all spare height of its tab.
    column->addWidget(areaList, 1);
    column->addWidget(showArea_);
    connect(areas_, &TFilteredList::filtered, this, [this] {
        // The first area is selected when the filter left none, so Enter always has an area to
        // show when the list is not empty.
        if (!areas_->HasSelection()) areas_->Select(0);
    });
    connect(areas_, &TFilteredList::boxEntered, this, &TAddressPage::ShowSelectedArea);
    connect(areas_, &TFilteredList::listActivated, this, &TAddressPage::ShowSelectedArea);
    connect(showArea_, &QPushButton::clicked, this, &TAddressPage::ShowSelectedArea);
    return tab;
}

void TAddressPage::Fill() {
    streets_->SetContent(gazetteer_.streetList());
    // The house list starts empty until a street is selected.
    houses_->SetContent({});
    areas_->SetContent(gazetteer_.sortedAreas());
}

QLineEdit* TAddressPage::StreetBox() const {
    return streets_->Box();
}

QLineEdit* TAddressPage::HouseBox() const {
    return houses_->Box();
}

QLineEdit* TAddressPage::AreaBox() const {
    return areas_->Box();
}

// The houses of the selected street, the first selected, the house box emptied.
void TAddressPage::loadHouses() {
    gazetteer::StringList houses;
    gazetteer_.houses().housesOf(streets_->Selected(), houses);
    houses_->SetContent(std::move(houses));
    houses_->Select(0);
    houses_->SetBoxText({});
}

void TAddressPage::ShowSelectedStreet() {
    // Without a selected street nothing is shown.
    if (streets_->HasSelection()) locator_.ShowStreet(streets_->Selected());
}

void TAddressPage::ShowSelectedHouse() {
    // Both a street and a house must be selected, else nothing happens.
    if (streets_->HasSelection() && houses_->HasSelection())
        locator_.ShowHouse(streets_->Selected(), houses_->Selected(), false, false);
}

void TAddressPage::ShowSelectedArea() {
    if (areas_->HasSelection()) locator_.ShowArea(areas_->Selected());
}

} // namespace kalvor::gazetteerui
